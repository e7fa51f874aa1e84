#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "input/CursorImage.h"
#include "input/CursorState.h"
#include "platform/InputDevice.h"
#include "util/Singleton.h"

namespace Input {

// Decides what the pointer looks like: the shape asked for in the current frame, shown as
// the system cursor or, with the player's `designcursor` option, as one of three images
// drawn over the finished frame.
class MouseDecorater : public Utility::Singleton<MouseDecorater> {
public:
  // The player's options the cursor reads.
  struct Options {
    int designcursor = 0;
    int fullscreen = 0;
  };
  using OptionSource = std::function<Options()>;
  // Makes the picture of a cursor image file (a full path).
  using ImageFactory = std::function<std::unique_ptr<CursorImage>(const std::string& path)>;

  // The preferences install the option source, the board objects the image factory;
  // without them the options are off and there are no images.
  static void SetOptionSource(OptionSource source);
  static void SetImageFactory(ImageFactory factory);

  MouseDecorater();
  ~MouseDecorater() override;

  int Initialize();
  void SetCursorState(std::uint32_t newState);
  // End of every frame: back to `Arrow`, images to the pointer.
  void Update();
  void Release();

  std::uint32_t state = Arrow;
  std::vector<std::unique_ptr<CursorImage>> images;
  // The image drawn this frame; null while the system cursor shows.
  CursorImage* current = nullptr;

private:
  CursorImage* ImageOf(std::uint32_t shape) const;
  void HideSystemCursor();
  void ShowSystemCursor(std::uint32_t shape);

  std::shared_ptr<Platform::InputDevice> device;
};

}  // namespace Input
