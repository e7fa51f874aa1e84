/*
 * Registers "vspoint". On the battle scene it checks "target" and "value", adds or takes away
 * points on one side of the gauge, and copies both scores into play variables. Each bad attribute
 * is logged and ends the command with the gauge unchanged.
 */
#include "game/commands/VSPointCommand.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "debug/DebugManager.h"
#include "game/scenes/VSScene.h"
#include "scenario/CommandRegistrar.h"
#include "variables/VariableManager.h"

namespace Scenario {
namespace {

ORVANE_REGISTER(CommandRegistrar, "vspoint", &MakeCommand<VSPointCommand>);

constexpr const char* kProtagonistTarget = "主人公";
constexpr const char* kPartnerTarget = "相手";

void Report(const std::string& message) { Debug::DebugManager::Log("<vspoint>:" + message); }

// A play variable the script reads back; made when the game database did not list it.
void Store(const char* variableName, int value) {
  auto* variables = Variable::VariableManager::GetInstance();
  if (!variables) return;
  if (!variables->variables.Exists(variableName)) variables->Add(variableName);
  variables->SetValue(variableName, value);
}

}  // namespace

int VSPointCommand::ReadAmount(const std::string& afterSign) {
  // strtoll gives 0 when no digits start the text and stops at the first other character, so "3x"
  // gives 3. Out of range it returns the long long limits, which the clamp holds to int, so
  // "99999999999" gives INT_MAX.
  errno = 0;
  const long long read = std::strtoll(afterSign.c_str(), nullptr, 10);
  return static_cast<int>(std::clamp<long long>(read, INT_MIN, INT_MAX));
}

StateId VSPointCommand::Execute(Scenes::Scene* scene, const Element& element) {
  auto* battle = dynamic_cast<Scenes::VSScene*>(scene);
  if (!battle) return StateId::Playing;
  const std::string target = element.GetAttribute("target");
  if (target.empty()) {
    Report("targetの指定が必要です");
    return StateId::Playing;
  }
  // Side 0 is the protagonist's. Only the two target words are accepted.
  int side = 0;
  if (target == kPartnerTarget) {
    side = Objects::VSBar::PartnerSide;
  } else if (target != kProtagonistTarget) {
    Report("指定のtargetは無効です(" + target + ")");
    return StateId::Playing;
  }
  const std::string value = element.GetAttribute("value");
  if (value.empty()) {
    Report("valueの指定が必要です");
    return StateId::Playing;
  }
  // Each sign is looked for anywhere in the value, and exactly one kind must appear. "+2" finds
  // plus at 0, reads "2" and adds 2; "-1" takes away 1; "3" and "+-1" are rejected.
  const std::size_t plus = value.find('+');
  const std::size_t minus = value.find('-');
  if (plus == std::string::npos && minus == std::string::npos) {
    Report(" 符号がありません。(" + value + ")");
    return StateId::Playing;
  }
  if (plus != std::string::npos && minus != std::string::npos) {
    Report(" 符号に誤りがあります。(" + value + ")");
    return StateId::Playing;
  }
  const bool adding = plus != std::string::npos;
  const int amount = ReadAmount(value.substr((adding ? plus : minus) + 1));
  Objects::VSBar& gauge = battle->vsBar;
  gauge.AddPoints(amount, adding, side);
  // Both scores are stored each time, not only the side that changed.
  Store(kProtagonistVariable, gauge.protagonistPoints);
  Store(kPartnerVariable, gauge.partnerPoints);
  return StateId::Playing;
}

}  // namespace Scenario
