#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "scenes/commands/PlayScreenCommand.h"

namespace Scenario {

class ScenarioConductor;

// Conditional blocks, jumps and the commands that change integer variables. A variable
// named in a script is a play variable, else a system variable of that name; no command
// here creates one.

// "if": a condition of comparisons joined by "&" and "|", combined strictly from left to
// right. False goes on after the block's "else", else after its "/if"; blocks do not nest.
class IfCommand : public PlayScreenCommand {
public:
  StateId Execute(Scenes::Scene* scene, const Element& element) override;

  // The comparisons, trimmed, and after each but the last its connector (0 and, 1 or).
  static void SplitCondition(const std::string& condition, std::vector<std::string>& comparisons,
                             std::vector<int>& connectors);
  // The operands' values compared; a left operand that names no variable is 0, a right
  // one is read as a number. False in `wellFormed` for a malformed comparison.
  static bool EvaluateComparison(const std::string& comparison, bool& wellFormed);
  // False in `wellFormed` when any comparison is malformed; no comparison at all is false.
  static bool EvaluateCondition(const std::string& condition, bool& wellFormed);

protected:
  static void StoreResult(ScenarioConductor& conductor, int result);
  // After a false condition: on after the block's "else" or "/if" from `line`, or on after
  // the "if" with a log line when the block has no end.
  static void TakeNextBranch(Scenes::ScenarioScene& screen, std::int32_t line);
  // After a branch that ran: on after the block's "/if".
  static void SkipToEndIf(Scenes::ScenarioScene& screen, std::int32_t line);
  // Logs an "else" or "/if" that no "if" before it in the script opens.
  static void CheckOpenBlock(const Scenes::ScenarioScene& screen, const Element& element);
};

// "else": after the if branch ran, on after the "/if"; otherwise the else block runs.
class ElseCommand : public IfCommand {
public:
  StateId Execute(Scenes::Scene* scene, const Element& element) override;
};

// "/if": the block's result is cleared.
class EndIfCommand : public IfCommand {
public:
  StateId Execute(Scenes::Scene* scene, const Element& element) override;
};

// "jump": on at a named block of this script or another, or at another script's start.
class JumpCommand : public PlayScreenCommand {
public:
  StateId Execute(Scenes::Scene* scene, const Element& element) override;
};

// "random": a number below "upper" drawn into a variable.
class RandomCommand : public PlayScreenCommand {
public:
  StateId Execute(Scenes::Scene* scene, const Element& element) override;
};

// "value": a variable set to a number, or the number added ("+n") or taken away ("-n").
class ValueCommand : public ScriptCommand {
public:
  StateId Execute(Scenes::Scene* scene, const Element& element) override;
};

// "test": halts the script.
class TestScriptCommand : public ScriptCommand {
public:
  StateId Execute(Scenes::Scene* scene, const Element& element) override;
};

}  // namespace Scenario
