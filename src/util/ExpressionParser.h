#pragma once
#include <array>
#include <string>

namespace Utility {

// One comparison of two integers, "left op right", with the operators of `Operators`.
class ExpressionParser {
public:
  // How a decimal text read.
  enum class NumberRead { Read, NoNumber, Saturated };

  // Two-character operators come first, so that "<=" is not taken for "<".
  static constexpr std::array<const char*, 6> Operators = {"==", "!=", "<=", ">=", "<", ">"};

  virtual ~ExpressionParser() = default;

  // The position of the first operator of the table, in table order, that occurs after
  // the first character (at a character boundary); -1 when none does.
  int FindOperator(const std::string& text, std::string& operatorText) const;
  // Left and right operand, trimmed, and the operator; false for a malformed comparison:
  // too short, no operator, nothing on the right, or an operator inside an operand.
  bool Split(const std::string& text, std::string& left, std::string& operatorText, std::string& right) const;
  // Both sides read as decimal integers.
  bool Compare(const std::string& left, int code, const std::string& right) const;
  static bool Compare(int left, int code, int right);
  // False also for a malformed comparison; `wellFormed` tells which.
  bool Evaluate(const std::string& text, bool& wellFormed) const;

  // Without blanks at either end.
  static std::string Trim(const std::string& text);
  // The operator's code, its place in the table; -1 for none.
  static int OperatorCode(const std::string& operatorText);
  // Reads like "%d": leading blanks, a sign and digits, what follows ignored; a text
  // without a number gives 0. A number outside the int range is saturated to its end.
  static NumberRead ReadInt(const std::string& text, int& value);
};

}  // namespace Utility
