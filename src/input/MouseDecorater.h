#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "input/CursorState.h"
#include "platform/InputDevice.h"
#include "util/Singleton.h"

namespace Drawing {
class TextureBoard;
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
  // End of every frame: back to `Arrow`, images to the pointer.
  void Update();
  void Release();

  std::uint32_t state = Arrow;
  // The boards of the cursor images in shape order, kept by the board manager; null for a
  // shape whose image could not be loaded.
  std::vector<Drawing::TextureBoard*> images;
  // The image drawn this frame; null while the system cursor shows.
  Drawing::TextureBoard* current = nullptr;

private:
  Drawing::TextureBoard* ImageOf(std::uint32_t shape) const;
  void HideSystemCursor();
  void ShowSystemCursor(std::uint32_t shape);

  std::shared_ptr<Platform::InputDevice> device;
};

}  // namespace Input
