/*
 * Unlocks an event picture's flag when the picture is shown: for a name ending in ".png" whose
 * base is registered, the flag moves from locked to new.
 */
#include "gamedata/EventGraphicManager.h"

#include "variables/SystemVariableManager.h"
#include "variables/UnlockState.h"

namespace GameData {

void EventGraphicManager::OnImageShown(const std::string& name) {
  static const std::string extension = ".png";
  // The name must be longer than ".png" and end with it exactly in that case, so "a.png" gives
  // base "a" while ".png" and "a.PNG" are ignored.
  if (name.size() <= extension.size() || name.compare(name.size() - extension.size(), extension.size(), extension) != 0)
    return;
  std::string base = name.substr(0, name.size() - extension.size());
  if (entries.find(base) == entries.end()) return;
  auto* system = Variable::SystemVariableManager::GetInstance();
  // Only a locked flag changes; any later state is kept.
  if (system && system->GetValue(base) == Variable::Locked) system->SetValue(base, Variable::New);
}

}  // namespace GameData
