#pragma once
#include <memory>

#include "game/objects/VSBar.h"
#include "game/WVTScenarioScene.h"

namespace Scenes {

// The points battle: the product's play screen with the battle's own message windows and
// the score gauge drawn over everything it shows. Only the battle list opens it, and
// leaving it returns to the list.
class VSScene : public WVTScenarioScene {
public:
  static constexpr const char* kSceneName = "VSScene";
  static constexpr const char* kListSceneName = "SpecialVSScene";

  static std::unique_ptr<Scene> Create();

  ~VSScene() override;

  void Release() override;
  void Update() override;
  void Render() override;
  // The windows of the "vs_" text-box settings, under the names the script uses.
  void CreateTextBoxes() override;
  // Back to the list, which then starts the menu music.
  void LeaveScenario() override;

  // Outside every layer: the scene updates and draws it itself, while its `visible` is 1.
  Objects::VSBar vsBar;
};

}  // namespace Scenes
