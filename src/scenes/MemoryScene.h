#pragma once
#include <memory>

#include "scenes/ScenarioScene.h"

namespace Scenes {

// A scene of the story replayed from the extras: the play screen with the recollection's
// own message windows, which take the ordinary box names, and its own way back.
class MemoryScene : public ScenarioScene {
public:
  static std::unique_ptr<Scene> Create();

  // The jump button is free again for the story.
  void Release() override;
  // "memory_dialogue" and "memory_monologue" become "dialogue" and "monologue"; the
  // story's own "dialogue" and "monologue" are not made.
  void CreateTextBoxes() override;
  // To the opener, or to the recollection list.
  void LeaveScenario() override;
};

}  // namespace Scenes
