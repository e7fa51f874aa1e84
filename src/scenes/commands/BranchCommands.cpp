#include "scenes/commands/BranchCommands.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include "debug/DebugManager.h"
#include "effects/Random.h"
#include "gamedata/AchievementManager.h"
#include "io/StdioFileMediator.h"
#include "scenario/BlockSearcher.h"
#include "scenario/CommandRegistrar.h"
#include "scenario/ScriptFile.h"
#include "scenes/ScenarioScene.h"
#include "util/ExpressionParser.h"
#include "util/TextUtility.h"
#include "variables/PlayData.h"
#include "variables/SystemVariableManager.h"
#include "variables/VariableManager.h"

namespace Scenario {
namespace {

ORVANE_REGISTER(CommandRegistrar, "if", &MakeCommand<IfCommand>);
ORVANE_REGISTER(CommandRegistrar, "else", &MakeCommand<ElseCommand>);
ORVANE_REGISTER(CommandRegistrar, "/if", &MakeCommand<EndIfCommand>);
ORVANE_REGISTER(CommandRegistrar, "jump", &MakeCommand<JumpCommand>);
ORVANE_REGISTER(CommandRegistrar, "random", &MakeCommand<RandomCommand>);
ORVANE_REGISTER(CommandRegistrar, "value", &MakeCommand<ValueCommand>);
ORVANE_REGISTER(CommandRegistrar, "test", &MakeCommand<TestScriptCommand>);

using Utility::ExpressionParser;

// A variable a script names: the play variable of that name, else the system variable.
class NamedVariable {
public:
  explicit NamedVariable(const std::string& name) : name(name) {
    auto* play = Variable::VariableManager::GetInstance();
    auto* system = Variable::SystemVariableManager::GetInstance();
    if (play && play->variables.Exists(name))
      kind = Kind::Play;
    else if (system && system->Exists(name))
      kind = Kind::System;
  }
  bool Exists() const { return kind != Kind::None; }
  bool IsSystem() const { return kind == Kind::System; }
  int Get() const {
    if (kind == Kind::Play) return Variable::VariableManager::GetInstance()->GetValue(name);
    return kind == Kind::System ? Variable::SystemVariableManager::GetInstance()->GetValue(name) : 0;
  }
  void Set(int value) const {
    if (kind == Kind::Play) Variable::VariableManager::GetInstance()->SetValue(name, value);
    if (kind == Kind::System) Variable::SystemVariableManager::GetInstance()->SetValue(name, value);
  }

private:
  enum class Kind { None, Play, System };
  std::string name;
  Kind kind = Kind::None;
};

// A number read as "%d" reads it; one past the int range is saturated, with a log line.
int ReadTagNumber(const std::string& tag, const std::string& text) {
  int value = 0;
  if (ExpressionParser::ReadInt(text, value) == ExpressionParser::NumberRead::Saturated)
    Debug::DebugManager::Log("<" + tag + ">: number out of range, taken as " + std::to_string(value) + ". (" + text +
                             ")");
  return value;
}

// The sum kept inside the int range, with a log line when it had to be.
int SaturatedSum(const std::string& name, long long sum) {
  if (sum >= INT_MIN && sum <= INT_MAX) return static_cast<int>(sum);
  const int value = sum < 0 ? INT_MIN : INT_MAX;
  Debug::DebugManager::Log("<value>: result out of range, taken as " + std::to_string(value) + ". (" + name + ")");
  return value;
}

bool IsDelimiter(const std::string& text, std::size_t position) {
  return Utility::CharLength(text, position) == 1 && (text[position] == '&' || text[position] == '|');
}

bool ScriptOpens(const std::string& scriptName) {
  IO::StdioFileMediator reader;
  return OpenScript(reader, scriptName);
}

const char* const kEndIfNotFound = "</if> is not found.\n";

}  // namespace

void IfCommand::SplitCondition(const std::string& condition, std::vector<std::string>& comparisons,
                               std::vector<int>& connectors) {
  std::size_t position = 0;
  for (;;) {
    while (position < condition.size() && IsDelimiter(condition, position)) ++position;
    const std::size_t start = position;
    while (position < condition.size() && !IsDelimiter(condition, position))
      position += Utility::CharLength(condition, position);
    if (position == start) return;
    comparisons.push_back(ExpressionParser::Trim(condition.substr(start, position - start)));
    if (position < condition.size()) connectors.push_back(condition[position] == '|' ? 1 : 0);
  }
}

bool IfCommand::EvaluateComparison(const std::string& comparison, bool& wellFormed) {
  std::string left;
  std::string operatorText;
  std::string right;
  wellFormed = ExpressionParser().Split(comparison, left, operatorText, right);
  if (!wellFormed) return false;
  const NamedVariable leftVariable(left);
  const NamedVariable rightVariable(right);
  const int rightValue = rightVariable.Exists() ? rightVariable.Get() : ReadTagNumber("if", right);
  return ExpressionParser::Compare(leftVariable.Get(), ExpressionParser::OperatorCode(operatorText), rightValue);
}

bool IfCommand::EvaluateCondition(const std::string& condition, bool& wellFormed) {
  std::vector<std::string> comparisons;
  std::vector<int> connectors;
  SplitCondition(condition, comparisons, connectors);
  std::vector<bool> results;
  wellFormed = true;
  for (const std::string& comparison : comparisons) {
    bool formed = false;
    results.push_back(EvaluateComparison(comparison, formed));
    wellFormed = wellFormed && formed;
  }
  if (!wellFormed || results.empty()) return false;
  bool result = results.front();
  for (std::size_t i = 1; i < results.size(); ++i)
    result = connectors[i - 1] == 1 ? (result || results[i]) : (result && results[i]);
  return result;
}

void IfCommand::StoreResult(ScenarioConductor& conductor, int result) {
  conductor.ifResult = result;
  if (auto* play = Variable::PlayData::GetInstance()) play->ifResult = result;
}

void IfCommand::TakeNextBranch(Scenes::ScenarioScene& screen, std::int32_t line) {
  const std::string script = screen.conductor.scriptName;
  std::int32_t resumeLine = -1;
  BlockSearcher().Visit(script, line, [&](const Element& element, std::int32_t after) {
    if (element.name != "else" && element.name != "/if") return false;
    resumeLine = after;
    return true;
  });
  if (resumeLine < 0) {
    Debug::DebugManager::Log(kEndIfNotFound);
    return;
  }
  screen.conductor.JumpToLine(script, static_cast<std::uint32_t>(resumeLine));
}

void IfCommand::SkipToEndIf(Scenes::ScenarioScene& screen, std::int32_t line) {
  const std::string script = screen.conductor.scriptName;
  std::int32_t resumeLine = 0;
  if (BlockSearcher().Search(script, "", "/if", line, resumeLine))
    screen.conductor.JumpToLine(script, static_cast<std::uint32_t>(resumeLine));
  else
    Debug::DebugManager::Log(kEndIfNotFound);
}

void IfCommand::CheckOpenBlock(const Scenes::ScenarioScene& screen, const Element& element) {
  bool open = false;
  BlockSearcher().Visit(screen.conductor.scriptName, 0, [&](const Element& before, std::int32_t after) {
    if (after > element.line + 1 || (after == element.line + 1 && before.name == element.name)) return true;
    if (before.name == "if") open = true;
    if (before.name == "/if") open = false;
    return false;
  });
  if (!open) Debug::DebugManager::Log("<" + element.name + ">: no <if> before it.");
}

StateId IfCommand::Execute(Scenes::Scene* scene, const Element& element) {
  Scenes::ScenarioScene* screen = PlayScreen(scene);
  const std::string condition = element.GetAttribute("condition");
  if (!screen || condition.empty()) return StateId::Playing;
  bool wellFormed = false;
  const bool result = EvaluateCondition(condition, wellFormed);
  if (!wellFormed) return StateId::Playing;
  StoreResult(screen->conductor, result ? 1 : 0);
  if (!result) TakeNextBranch(*screen, element.line);
  return StateId::Playing;
}

StateId ElseCommand::Execute(Scenes::Scene* scene, const Element& element) {
  Scenes::ScenarioScene* screen = PlayScreen(scene);
  if (!screen) return StateId::Playing;
  if (screen->conductor.ifResult != 0)
    SkipToEndIf(*screen, element.line);
  else
    CheckOpenBlock(*screen, element);
  return StateId::Playing;
}

StateId EndIfCommand::Execute(Scenes::Scene* scene, const Element& element) {
  Scenes::ScenarioScene* screen = PlayScreen(scene);
  if (!screen) return StateId::Playing;
  CheckOpenBlock(*screen, element);
  StoreResult(screen->conductor, 0);
  return StateId::Playing;
}

// A script that cannot be opened would leave play stopped: the jump is not made.
StateId JumpCommand::Execute(Scenes::Scene* scene, const Element& element) {
  Scenes::ScenarioScene* screen = PlayScreen(scene);
  if (!screen) return StateId::Playing;
  std::string file = element.GetAttribute("file");
  if (file.empty()) file = screen->conductor.scriptName;
  if (!ScriptOpens(file)) {
    Debug::DebugManager::Log("<jump>: the script cannot be opened. (" + file + ")");
    return StateId::Playing;
  }
  std::int32_t line = 0;
  const std::string block = element.GetAttribute("block");
  // A missing block leaves the line at the end of the script, which ends the scenario.
  if (!block.empty() && !BlockSearcher().Search(file, block, "block", 0, line))
    Debug::DebugManager::Log("<jump>: no such block. (" + block + ")");
  screen->conductor.JumpToLine(file, static_cast<std::uint32_t>(line));
  screen->conductor.SetResumeLine(line);
  return StateId::Playing;
}

StateId RandomCommand::Execute(Scenes::Scene* scene, const Element& element) {
  if (!PlayScreen(scene)) return StateId::Playing;
  const std::string name = element.GetAttribute("value");
  const std::string upperText = element.GetAttribute("upper");
  if (name.empty()) {
    Debug::DebugManager::Log("<random>: valueの指定が必要です");
    return StateId::Playing;
  }
  if (upperText.empty()) {
    Debug::DebugManager::Log("<random>: upperの指定が必要です");
    return StateId::Playing;
  }
  const NamedVariable target(name);
  if (!target.Exists()) {
    Debug::DebugManager::Log("<random>：変数が見つかりません。(" + name + ")");
    return StateId::Playing;
  }
  const int upper = ReadTagNumber("random", upperText);
  if (upper < 1) {
    Debug::DebugManager::Log("<random>：upperは1以上を指定してください。(" + std::to_string(upper) + ")");
    target.Set(0);
    return StateId::Playing;
  }
  target.Set(Effects::Random::Next() % upper);
  return StateId::Playing;
}

StateId ValueCommand::Execute(Scenes::Scene*, const Element& element) {
  const std::string name = element.GetAttribute("name");
  const std::string text = element.GetAttribute("value");
  if (name.empty()) {
    Debug::DebugManager::Log("<value>：nameの指定が必要です。");
    return StateId::Playing;
  }
  if (text.empty()) {
    Debug::DebugManager::Log("<value>：valueの指定が必要です。");
    return StateId::Playing;
  }
  const NamedVariable target(name);
  if (!target.Exists()) {
    Debug::DebugManager::Log("<value>：変数が見つかりません。(" + name + ")");
    return StateId::Playing;
  }
  const std::size_t plus = text.find('+');
  const std::size_t minus = text.find('-');
  if (plus != std::string::npos && minus != std::string::npos) {
    Debug::DebugManager::Log("<value>: 符号に誤りがあります。(" + name + ")");
    return StateId::Playing;
  }
  const std::size_t sign = plus != std::string::npos ? plus : minus;
  const std::string number = sign == std::string::npos ? text : text.substr(sign + 1);
  const auto isDigit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  if (number.empty() || !std::all_of(number.begin(), number.end(), isDigit)) return StateId::Playing;
  const long long n = ReadTagNumber("value", number);
  const long long current = target.Get();
  const int value = SaturatedSum(name, plus != std::string::npos ? current + n : minus != std::string::npos ? current - n : n);
  if (target.IsSystem())
    if (auto* achievements = GameData::AchievementManager::GetInstance()) achievements->OnFlagSet(name, value);
  target.Set(value);
  return StateId::Playing;
}

StateId TestScriptCommand::Execute(Scenes::Scene*, const Element&) { return StateId::None; }

}  // namespace Scenario
