#pragma once
#include <string>

#include "util/Singleton.h"

namespace Objects {

class ObjectManager;

// What objects need of the scene manager's current scene. The scene manager keeps the
// one instance for its lifetime.
class ICurrentScene : public Utility::Singleton<ICurrentScene> {
public:
  ~ICurrentScene() override = default;

  // The current scene's stage; null without a current scene.
  virtual ObjectManager* GetObjectManager() = 0;
  // The play screen's stage: the current scene's when it is a play screen, else its
  // parent's when that one is; null otherwise.
  virtual ObjectManager* GetPlayScreenStage() { return nullptr; }
  // The menu button the play screen handles in its next update; null when the current
  // scene is no play screen.
  virtual std::string* GetPendingMenuButton() = 0;
};

}  // namespace Objects
