/*
 * Renders real frames into a 64 by 32 target to check the screen-change fade. With screenfade on,
 * a snapshot of the last frame sits in the front-most overlay and fades out over the newly pushed
 * colour scene, and input stays disabled meanwhile. SwitchTo pushes a ColourScene, and Frame
 * updates, draws and samples the centre pixel.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "graphics/GraphicsTestBase.h"
#include "input/InputManager.h"
#include "scenes/SceneProbes.h"
#include "variables/Preference.h"

namespace {

using SceneProbes::ColourScene;

class ScreenFadeTest : public GraphicsTestBase {
protected:
  void SetUp() override {
    Start(64, 32);
    scenes = Scenes::SceneManager::GetInstance();
  }
  // Pushes a new screen of the colour, the screen-change fade on or off.
  ColourScene* SwitchTo(std::uint32_t colour, int screenfade) {
    Variable::Preference::GetInstance()->screenfade = screenfade;
    auto* next = dynamic_cast<ColourScene*>(scenes->CreateScene("ColourScene"));
    next->colour = colour;
    scenes->PushScene(next, scenes->currentScene);
    return next;
  }
  // One frame, and the colour then shown in the middle of the screen.
  Rgba Frame() {
    scenes->Update();
    // An extra Draw runs when the device is not ready or a reset is pending, so the checked Draw
    // below returns 1.
    if (scenes->deviceReady != 1 || Drawing::DirectXGraphics::GetInstance()->resetPending) scenes->Draw();
    EXPECT_EQ(scenes->Draw(), 1);
    return TargetAt(ReadTarget(), 32, 16);
  }
  bool SnapshotShown() const {
    return scenes->overlayObjects.FindInLayer(Objects::Mostfront, Scenes::SceneManager::kSnapshotName) != nullptr;
  }

  Input::InputManager input;
  Scenes::SceneManager* scenes = nullptr;
};

}  // namespace

TEST_F(ScreenFadeTest, TheLastFrameFadesOutOverTheNewSceneInSixteenFramesWithoutInput) {
  SwitchTo(0xFFFF0000u, 0);
  EXPECT_FALSE(SnapshotShown());
  EXPECT_EQ(Frame().r, 255);

  SwitchTo(0xFF0000FFu, 1);
  ASSERT_TRUE(SnapshotShown());
  for (int frame = 1; frame <= 15; ++frame) {
    const Rgba shown = Frame();
    // Alpha drops by 16 each frame: frame 1 shows 239 red over 16 blue, and frame 15 shows 15 over
    // 240. Two levels of slack allow for rounding.
    const int alpha = 255 - 16 * frame;
    EXPECT_LE(std::abs(shown.r - alpha), 2) << frame;
    EXPECT_LE(std::abs(shown.b - (255 - alpha)), 2) << frame;
    EXPECT_EQ(input.inputEnabled, 0) << frame;
  }
  const Rgba last = Frame();
  EXPECT_EQ(last.r, 0);
  EXPECT_EQ(last.b, 255);
  EXPECT_FALSE(SnapshotShown());
  Frame();
  EXPECT_EQ(input.inputEnabled, 1);
}
