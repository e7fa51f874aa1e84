#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "objects/ObjectManager.h"
#include "scenario/PlayMode.h"
#include "scenes/commands/PlayScreenCommand.h"

namespace Scenario {

// Base of the commands that put pictures on the play screen's stage and move them.
class StageCommand : public PlayScreenCommand {
public:
  // While jumping the stage changes only inside a choice's item; else only outside.
  static bool SelectItemGateOpen(const Scenes::ScenarioScene& screen);
  // The play screen when that gate is open; null otherwise and for any other scene.
  static Scenes::ScenarioScene* GatedPlayScreen(Scenes::Scene* scene);
  // The play mode of a play screen; `Normal` for any other scene.
  static PlayMode ModeOf(Scenes::Scene* scene);
  // New pictures show at once and old ones vanish at once while skipping or jumping.
  static bool ShowsAtOnce(PlayMode mode);
  // The stage of the scene manager's current scene when `stage` is null; null without one.
  static Objects::ObjectManager* StageOr(Objects::ObjectManager* stage);

  // A decimal integer as "%d" reads it (blanks, a sign, digits; what follows is ignored):
  // `fallback` for a text without a number; false, with `value` untouched, for one
  // outside the range of an int.
  static bool ReadInt(const std::string& text, int& value, int fallback = 0);
  // The same, any number brought into [low, high]; 0 for a text without a number.
  static int ReadClamped(const std::string& text, int low, int high);
  // A decimal number as "%f" reads it; `fallback` for a text without a number; false for
  // one that is not finite.
  static bool ReadFloat(const std::string& text, float& value, float fallback = 0.0f);

  // The words of a list separated by spaces and commas; empty words are skipped.
  static std::vector<std::string> SplitWords(const std::string& text);

  // Hands the object to the layer; deleted, and null, when the layer is none of the stage's.
  template <class Kind>
  static Kind* PutOnLayer(Objects::ObjectManager& stage, std::unique_ptr<Kind> object, int layer) {
    return static_cast<Kind*>(stage.Add(std::move(object), layer));
  }
};

}  // namespace Scenario
