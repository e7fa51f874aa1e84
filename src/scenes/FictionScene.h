#pragma once
#include <cstdint>

#include "scenes/Scene.h"

namespace Drawing {
class TextureBoard;
}

namespace Scenes {

// The fiction card: a full-screen picture that fades in, holds for two seconds and fades
// out, then makes way for the opening movie and, after it, the title screen. A click or
// Enter starts the fade-out at once.
class FictionScene : public Scene {
public:
  enum Phase { FadeIn = 0, Hold = 1, FadeOut = 2 };
  static constexpr std::uint32_t kHoldMilliseconds = 2000;

  static std::unique_ptr<Scene> Create();

  void Initialize() override;
  void Release() override;
  // The card's opacity is the scene's `alpha`.
  void Update() override;
  void Render() override;
  void OnKeyUp(std::int32_t key) override;
  void OnLButtonUp(const Input::Point& position) override;

  int phase = FadeIn;
  std::uint32_t holdStart = 0;
  // Null when the picture cannot be read: the phases run over an empty screen.
  Drawing::TextureBoard* card = nullptr;

private:
  void GoToOpening();
};

}  // namespace Scenes
