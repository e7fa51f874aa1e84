#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/OrvaneApp.h"
#include "harness/Harness.h"
#include "harness/SampleGame.h"
#include "harness/ToolRunner.h"
#include "scenes/FictionScene.h"
#include "scenes/LogoScene.h"
#include "scenes/MovieScene.h"
#include "scenes/SceneManager.h"
#include "scenes/SceneProbes.h"
#include "support/MovieFixtures.h"
#include "support/ScreenPixels.h"
#include "support/TestFolder.h"

namespace {

using TestSupport::Rgb;

bool Near(const Rgb& shown, const Rgb& expected, int tolerance) {
  return std::abs(shown.r - expected.r) <= tolerance && std::abs(shown.g - expected.g) <= tolerance &&
         std::abs(shown.b - expected.b) <= tolerance;
}

// The colour at that opacity over the white of an empty screen.
Rgb OverWhite(const Rgb& colour, int alpha) {
  auto over = [alpha](int c) { return (c * alpha + 255 * (255 - alpha)) / 255; };
  return {over(colour.r), over(colour.g), over(colour.b)};
}

// The sample game as the README's run command starts it, headless.
class IntroEndToEndTest : public testing::Test {
protected:
  void SetUp() override {
    folder = scratch.Path() + "intro-game";
    ASSERT_TRUE(BuildSampleGame(folder));
    // The movies play on the wall clock: long ones keep each on screen however slowly the
    // frames of a loaded machine come, until the test skips it.
    for (const char* kind : {"logo", "opening"})
      ASSERT_TRUE(RunTool("make_movie.py", {kind, MoviePath(kind), "--seconds", "30"}));
    harness = std::make_unique<Harness>(folder + "/Program");
    ASSERT_TRUE(harness->Start());
    scenes = Scenes::SceneManager::GetInstance();
  }
  void TearDown() override { harness.reset(); }

  std::string MoviePath(const std::string& kind) const {
    return folder + "/Resource/Movie/" + (kind == "logo" ? "Morvel_logo" : "opening") + ".dat";
  }

  Rgb ScreenAt(int x, int y) {
    std::vector<std::uint8_t> screen;
    int width = 0, height = 0;
    EXPECT_TRUE(harness->ReadScreen(screen, width, height));
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return Rgb{screen[i + 2], screen[i + 1], screen[i]};
  }
  void Click() {
    harness->input->PressButton(0);
    harness->RunFrames(1);
    harness->input->ReleaseButton(0);
    harness->RunFrames(1);
  }
  template <class SceneClass>
  SceneClass* Current() const {
    return dynamic_cast<SceneClass*>(scenes->currentScene);
  }
  // Pushes or replaces with a new screen of one colour.
  Scenes::Scene* Open(std::uint32_t colour, bool push) {
    auto* next = dynamic_cast<SceneProbes::ColourScene*>(scenes->CreateScene("ColourScene"));
    next->colour = colour;
    if (push)
      scenes->PushScene(next, scenes->currentScene);
    else
      scenes->ReplaceScene(next, scenes->currentScene);
    return next;
  }

  const TestSupport::TestFolder scratch{"intro"};
  std::string folder;
  std::unique_ptr<Harness> harness;
  Scenes::SceneManager* scenes = nullptr;
};

constexpr Rgb kBackground{16, 16, 40};
constexpr Rgb kPanel{230, 230, 240};
constexpr Rgb kBlack{0, 0, 0};

}  // namespace

TEST_F(IntroEndToEndTest, TheIntroPlaysAndScenesSwitchWithTheFadeUntilTheQuitDialogIsAnswered) {
  // The logo movie: its white panel appears at the centre of the screen.
  ASSERT_NE(Current<Scenes::LogoScene>(), nullptr);
  ASSERT_TRUE(TestSupport::WaitUntil([&] {
    harness->RunFrames(1);
    return Near(ScreenAt(512, 288), {255, 255, 255}, 40);
  }));
  // A press alone does nothing; its release skips the logo.
  harness->input->PressButton(0);
  harness->RunFrames(1);
  ASSERT_NE(Current<Scenes::LogoScene>(), nullptr);
  harness->input->ReleaseButton(0);
  harness->RunFrames(1);
  auto* card = Current<Scenes::FictionScene>();
  ASSERT_NE(card, nullptr);

  // The card fades in by 10 a frame over the white screen, under the logo's last picture,
  // which fades out by 16 a frame; both are over after 26 frames.
  harness->RunFrames(19);
  EXPECT_TRUE(Near(ScreenAt(512, 288), OverWhite(kPanel, 200), 2)) << ScreenAt(512, 288);
  harness->RunFrames(7);
  EXPECT_TRUE(Near(ScreenAt(512, 288), kPanel, 1)) << ScreenAt(512, 288);
  EXPECT_TRUE(Near(ScreenAt(100, 100), kBackground, 1)) << ScreenAt(100, 100);
  // The hold: two seconds of the engine clock at 17 ms a frame.
  harness->RunFrames(116);
  EXPECT_EQ(card->phase, Scenes::FictionScene::Hold);
  harness->RunFrames(1);
  EXPECT_EQ(card->phase, Scenes::FictionScene::FadeOut);
  harness->RunFrames(25);
  EXPECT_TRUE(Near(ScreenAt(512, 288), OverWhite(kPanel, 5), 2)) << ScreenAt(512, 288);
  harness->RunFrames(1);

  // The opening movie; Enter ends it, and the test screen that stands in for the title
  // screen opens the play screen on the sample script.
  auto* movie = Current<Scenes::MovieScene>();
  ASSERT_NE(movie, nullptr);
  EXPECT_EQ(movie->movieName, "opening");
  ASSERT_TRUE(TestSupport::WaitUntil([&] {
    harness->RunFrames(1);
    return !Near(ScreenAt(512, 288), kBlack, 8);
  }));
  harness->RunFrames(16);
  harness->input->PressKey(28);
  harness->RunFrames(1);
  harness->input->ReleaseKey(28);
  Scenes::Scene* title = nullptr;
  ASSERT_TRUE(harness->RunUntil([&] {
    title = scenes->currentScene;
    return title && title != movie && title->name == "TitleScene";
  }));
  EXPECT_EQ(title->parent, nullptr);
  // The movie gave way to the title screen.
  ASSERT_TRUE(harness->RunUntil([&] {
    return !scenes->overlayObjects.FindInLayer(Objects::Mostfront, Scenes::SceneManager::kSnapshotName);
  }));

  // Push, replace and back, each through the fade of the last picture.
  Scenes::Scene* red = Open(0xFFFF0000u, true);
  EXPECT_EQ(red->parent, title);
  harness->RunFrames(15);
  EXPECT_NE(scenes->overlayObjects.FindInLayer(Objects::Mostfront, Scenes::SceneManager::kSnapshotName), nullptr);
  harness->RunFrames(2);
  EXPECT_TRUE(Near(ScreenAt(512, 288), {255, 0, 0}, 0)) << ScreenAt(512, 288);
  Scenes::Scene* blue = Open(0xFF0000FFu, false);
  harness->RunFrames(17);
  EXPECT_TRUE(Near(ScreenAt(512, 288), {0, 0, 255}, 0)) << ScreenAt(512, 288);
  ASSERT_EQ(scenes->scenes.size(), 1u);
  EXPECT_EQ(scenes->scenes.front().get(), blue);
  Scenes::Scene* green = Open(0xFF00FF00u, true);
  harness->RunFrames(17);
  EXPECT_TRUE(Near(ScreenAt(512, 288), {0, 255, 0}, 0)) << ScreenAt(512, 288);
  scenes->BackScene(green);
  harness->RunFrames(17);
  EXPECT_TRUE(Near(ScreenAt(512, 288), {0, 0, 255}, 0)) << ScreenAt(512, 288);
  ASSERT_EQ(scenes->scenes.size(), 1u);
  EXPECT_EQ(scenes->scenes.front().get(), blue);

  // Closing the window asks first, with the sample game's dialog over the blue screen;
  // "adv_no" keeps the game, "adv_yes" closes the window.
  for (const auto& [button, closes] : {std::pair{Input::Point{612, 354}, false}, {Input::Point{412, 354}, true}}) {
    theApp.GetMainWnd()->PostCloseMessage();
    harness->RunFrames(3);
    EXPECT_TRUE(harness->Running());
    ASSERT_NE(scenes->dialog, nullptr);
    EXPECT_EQ(scenes->dialog->GetName(), "GameEnd");
    EXPECT_TRUE(Near(ScreenAt(100, 100), {0, 0, 127}, 2)) << ScreenAt(100, 100);  // the veil
    EXPECT_TRUE(Near(ScreenAt(300, 190), {40, 40, 90}, 1)) << ScreenAt(300, 190);  // the base
    harness->input->MoveCursor(button.x, button.y);
    Click();
    harness->RunFrames(20);
    EXPECT_EQ(harness->Running(), !closes);
    if (!closes) {
      EXPECT_EQ(scenes->dialog, nullptr);
    }
  }
}
