#include "util/ExpressionParser.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "util/TextUtility.h"

namespace Utility {
namespace {

constexpr const char* kBlanks = " \t\r\n\f\v";

}  // namespace

std::string ExpressionParser::Trim(const std::string& text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

int ExpressionParser::FindOperator(const std::string& text, std::string& operatorText) const {
  for (const char* candidate : Operators) {
    const std::size_t position = FindMultiByte(text, candidate);
    if (position != std::string::npos && position > 0) {
      operatorText = candidate;
      return static_cast<int>(position);
    }
  }
  return -1;
}

bool ExpressionParser::Split(const std::string& text, std::string& left, std::string& operatorText,
                             std::string& right) const {
  if (text.size() < 3) return false;
  std::string found;
  const int position = FindOperator(text, found);
  if (position < 0) return false;
  const std::size_t rightStart = static_cast<std::size_t>(position) + found.size();
  if (rightStart >= text.size()) return false;
  std::string inner;
  std::string leftPart = Trim(text.substr(0, static_cast<std::size_t>(position)));
  std::string rightPart = Trim(text.substr(rightStart));
  if (FindOperator(leftPart, inner) >= 0 || FindOperator(rightPart, inner) >= 0) return false;
  left = std::move(leftPart);
  operatorText = std::move(found);
  right = std::move(rightPart);
  return true;
}

bool ExpressionParser::Compare(const std::string& left, int code, const std::string& right) const {
  int leftValue = 0;
  int rightValue = 0;
  ReadInt(left, leftValue);
  ReadInt(right, rightValue);
  return Compare(leftValue, code, rightValue);
}

bool ExpressionParser::Compare(int left, int code, int right) {
  switch (code) {
    case 0:
      return left == right;
    case 1:
      return left != right;
    case 2:
      return left <= right;
    case 3:
      return left >= right;
    case 4:
      return left < right;
    case 5:
      return left > right;
    default:
      return false;
  }
}

bool ExpressionParser::Evaluate(const std::string& text, bool& wellFormed) const {
  std::string left;
  std::string operatorText;
  std::string right;
  wellFormed = Split(text, left, operatorText, right);
  return wellFormed && Compare(left, OperatorCode(operatorText), right);
}

int ExpressionParser::OperatorCode(const std::string& operatorText) {
  for (std::size_t code = 0; code < Operators.size(); ++code)
    if (operatorText == Operators[code]) return static_cast<int>(code);
  return -1;
}

ExpressionParser::NumberRead ExpressionParser::ReadInt(const std::string& text, int& value) {
  const char* begin = text.c_str();
  char* end = nullptr;
  errno = 0;
  const long long read = std::strtoll(begin, &end, 10);
  if (end == begin) {
    value = 0;
    return NumberRead::NoNumber;
  }
  if (errno == ERANGE || read > INT_MAX || read < INT_MIN) {
    value = read < 0 ? INT_MIN : INT_MAX;
    return NumberRead::Saturated;
  }
  value = static_cast<int>(read);
  return NumberRead::Read;
}

}  // namespace Utility
