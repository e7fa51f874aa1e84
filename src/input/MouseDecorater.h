#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "input/CursorState.h"
#include "platform/window/InputDevice.h"
#include "util/Singleton.h"

namespace Objects {
class BoardObject;
}

namespace Input {

// Decides what the pointer looks like: the shape asked for in the current frame, shown as
// the system cursor or, with the player's `designcursor` option, as one of three images
// drawn over the finished frame.
class MouseDecorater : public Utility::Singleton<MouseDecorater> {
public:
  MouseDecorater();
  ~MouseDecorater() override;

  int Initialize();
  void SetCursorState(std::uint32_t newState);
  // End of every frame: shows the shape last taken in the frame, then back to `Arrow`;
  // images to the pointer.
  void Update();
  void Release();

  std::uint32_t state = Arrow;
  // The cursor images in shape order, each the whole picture of its file; one whose file
  // could not be loaded has no board and draws nothing.
  std::vector<std::unique_ptr<Objects::BoardObject>> images;
  // The image drawn this frame; null while the system cursor shows.
  Objects::BoardObject* current = nullptr;

private:
  Objects::BoardObject* ImageOf(std::uint32_t shape) const;
  void HideSystemCursor();
  void ShowSystemCursor(std::uint32_t shape);

  std::shared_ptr<Platform::InputDevice> device;
};

}  // namespace Input
