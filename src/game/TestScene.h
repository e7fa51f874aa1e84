#pragma once
#include "scenes/Scene.h"

namespace Scenes {

// A start scene without a screen of its own: in its first frame it opens the play screen
// on the settings' start script, skipping the title.
class TestScene : public Scene {
public:
  static std::unique_ptr<Scene> Create();

  void Initialize() override;
  void Release() override;
  void Update() override;
  void Render() override;
};

}  // namespace Scenes
