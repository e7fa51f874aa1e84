#pragma once
#include <memory>

namespace Objects {
class BoardObject;
}

namespace Scenes {

// What the play screen's menu prepares on screens that live in other files or on the game
// layer: such a screen implements the side it needs, and the menu finds it by its kind.

// The save and load screen, opened in one of its two modes.
class ISaveLoadScreen {
public:
  enum Mode { Save = 0, Load = 1 };
  virtual ~ISaveLoadScreen() = default;
  virtual void SetMode(int mode) = 0;
};

// The backlog and the quick-load screen: they own a capture of the play screen as it was
// last drawn and draw it behind their own layout.
class IBackdropScreen {
public:
  virtual ~IBackdropScreen() = default;
  virtual void SetBackground(std::unique_ptr<Objects::BoardObject> capture) = 0;
};

}  // namespace Scenes
