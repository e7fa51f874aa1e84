#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "controls/Button.h"
#include "controls/Scrollbar.h"
#include "controls/VolumeSlider.h"
#include "graphics/TextureBoardManager.h"
#include "harness/SceneGameTest.h"
#include "io/FileManager.h"
#include "objects/Background.h"
#include "objects/StopMotionAnimation.h"
#include "platform/system/Clock.h"
#include "scenes/Scene.h"
#include "scenes/SceneManager.h"
#include "support/ScreenPixels.h"
#include "support/TestFolder.h"

namespace {

// A game folder whose first scene is the stage below, with its pictures:
//   Background/stage.png  256 x 144, texel (x, y) = (x, y, 200)
//   UI/ok.png             a 40 x 20 button: normal red, hover green, pressed blue, disabled grey
//   UI/scroll.png         track 10 x 100 dark grey, thumb 10 x 20 yellow, dragged magenta
//   UI/volume.png         a 16 x 16 step: normal grey, hover cyan
//   Animation/blink.frm   two 16 x 16 cells of blink.png, orange then sky blue, 100 ms each
const char* const kStageGame = R"(
import os, sys
sys.path.insert(0, sys.argv[1])
from orvtools import frm, png, samplegame
texture = samplegame.build_for_scene(sys.argv[2], "StageTestScene")
for folder in ("UI", "Background", "Animation"):
    os.makedirs(os.path.join(texture, folder), exist_ok=True)
def strip(colours, width):
    return lambda x, y: colours[x // width] + (255,)
png.write_rgba(os.path.join(texture, "Background", "stage.png"), 256, 144, lambda x, y: (x, y, 200, 255))
png.write_rgba(os.path.join(texture, "UI", "ok.png"), 160, 20, strip([(200, 0, 0), (0, 200, 0), (0, 0, 200), (100, 100, 100)], 40))
png.write_rgba(os.path.join(texture, "UI", "scroll.png"), 30, 100, strip([(50, 50, 50), (250, 250, 0), (250, 0, 250)], 10))
png.write_rgba(os.path.join(texture, "UI", "volume.png"), 32, 16, strip([(90, 90, 90), (0, 255, 255)], 16))
png.write_rgba(os.path.join(texture, "Animation", "blink.png"), 32, 16, strip([(255, 128, 0), (0, 128, 255)], 16))
frm.write(os.path.join(texture, "Animation", "blink.frm"), "blink.png", (32, 16), (16, 16), [(100, 0), (100, 1)])
)";

constexpr int kVolumeLeft = 500;

// A stage as a screen would build it: a background, a button, a scroll bar, a volume
// slider over seven buttons and a looping animation. The controls sit in the UI layer,
// where the stage hands them presses; the scene passes them every other mouse event, as
// a layout would.
class StageTestScene : public Scenes::Scene {
public:
  void Initialize() override {
    Scene::Initialize();
    auto background = std::make_unique<Objects::Background>();
    background->board = Drawing::TextureBoardManager::GetInstance()->CreateBoardFromImage(
        IO::FileManager::GetInstance()->GetPath(IO::Texture) + "Background\\stage.png");
    background->alpha = 255;
    objectManager.Add(std::move(background), Objects::BackgroundLower);

    auto* ok = MakeButton("ok", "ok.png", 300, {40, 20});
    ok->AddHandler(Controls::Click, new Utility::Delegate<StageTestScene, Controls::Control>(this, &StageTestScene::OnOk));

    auto bar = std::make_unique<Controls::Scrollbar>();
    bar->name = "bar";
    bar->imageFile = "scroll.png";
    bar->vertical = 1;
    bar->maximum = 80;
    bar->trackRect = {0, 0, 10, 100};
    bar->thumbRect = {10, 0, 10, 20};
    bar->thumbPressedRect = {20, 0, 0, 0};
    bar->x = 400;
    bar->y = 200;
    bar->alpha = 255;
    bar->Initialize();
    objectManager.Add(std::move(bar), Objects::UI);

    std::array<std::string, Controls::VolumeSlider::kLevels> steps;
    for (int i = 0; i < Controls::VolumeSlider::kLevels; ++i) {
      steps[static_cast<std::size_t>(i)] = "vol" + std::to_string(i);
      MakeButton(steps[static_cast<std::size_t>(i)], "volume.png", kVolumeLeft + 20 * i, {16, 16});
    }
    auto ownedSlider = std::make_unique<Controls::VolumeSlider>();
    slider = ownedSlider.get();
    slider->Bind(objectManager, steps);
    slider->SetLevel(2);
    slider->AddHandler(Controls::Changed,
                       new Utility::Delegate<StageTestScene, Controls::Control>(this, &StageTestScene::OnVolume));
    objectManager.Add(std::move(ownedSlider), Objects::UI);

    auto blink = std::make_unique<Objects::StopMotionAnimation>();
    blink->Load("blink");
    blink->x = 700;
    blink->y = 200;
    blink->playMode = Objects::StopMotionAnimation::Loop;
    blink->lastChange = Platform::TimeGetTime();
    objectManager.Add(std::move(blink), Objects::EffectUpper);
  }
  void Update() override { objectManager.UpdateAll(); }
  void Render() override { objectManager.DrawAll(); }

  void OnLButtonUp(const Input::Point& position) override {
    ForEachControl([&](Controls::Control& control) { control.OnLButtonUp(position); });
  }
  void OnMouseMove(const Input::Point& position) override {
    ForEachControl([&](Controls::Control& control) { control.OnMouseMove(position); });
  }

  void OnOk(Controls::Control*) { ++clicks; }
  void OnVolume(Controls::Control*) { levels.push_back(slider->level); }

  int clicks = 0;
  std::vector<int> levels;
  Controls::VolumeSlider* slider = nullptr;

private:
  Controls::Button* MakeButton(const std::string& buttonName, const std::string& image, int left,
                               std::pair<int, int> size) {
    auto owned = std::make_unique<Controls::Button>();
    Controls::Button* button = owned.get();
    button->name = buttonName;
    button->imageFile = image;
    button->normalRect = {0, 0, size.first, size.second};
    button->hoverRect = {size.first, 0, 0, 0};
    button->pressedRect = {size.first * 2, 0, 0, 0};
    button->disabledRect = {size.first * 3, 0, 0, 0};
    button->x = static_cast<float>(left);
    button->y = 200;
    button->alpha = 255;
    button->Initialize();
    objectManager.Add(std::move(owned), Objects::UI);
    return button;
  }
  template <class Call>
  void ForEachControl(Call call) {
    std::list<Objects::Object*> controls;
    objectManager.CollectLayer(Objects::UI, controls);
    for (Objects::Object* object : controls)
      if (auto* control = dynamic_cast<Controls::Control*>(object)) call(*control);
  }
};

ORVANE_REGISTER(Scenes::SceneRegistrar, "StageTestScene", &Scenes::MakeScene<StageTestScene>);

using TestSupport::Rgb;

constexpr Rgb kRed{200, 0, 0}, kGreen{0, 200, 0}, kBlue{0, 0, 200};
constexpr Rgb kTrack{50, 50, 50}, kThumb{250, 250, 0}, kDragged{250, 0, 250};
constexpr Rgb kStep{90, 90, 90}, kLit{0, 255, 255};
constexpr Rgb kOrange{255, 128, 0}, kSky{0, 128, 255};

class StageEndToEndTest : public SceneGameTest<StageTestScene> {
protected:
  static void SetUpTestSuite() { BuildGame("stage-game", kStageGame); }
  void SetUp() override { StartEngine(2); }

  Rgb At(int x, int y) const {
    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;
    EXPECT_TRUE(harness->ReadScreen(pixels, width, height));
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return i + 3 < pixels.size() ? Rgb{pixels[i + 2], pixels[i + 1], pixels[i]} : Rgb{-1, -1, -1};
  }
  // Moves, presses or releases, then runs a frame.
  void MoveTo(int x, int y) {
    harness->input->MoveCursor(x, y);
    harness->RunFrames(1);
  }
  void Press() {
    harness->input->PressButton(0);
    harness->RunFrames(1);
  }
  void Release() {
    harness->input->ReleaseButton(0);
    harness->RunFrames(1);
  }
  std::string Steps() const {
    std::string lit;
    for (int i = 0; i < Controls::VolumeSlider::kLevels; ++i) lit += At(kVolumeLeft + 20 * i + 8, 208) == kLit ? '1' : '0';
    return lit;
  }
};

}  // namespace

TEST_F(StageEndToEndTest, TheStageAnswersTheMouseOnScreen) {
  EXPECT_EQ(At(10, 20), (Rgb{10, 20, 200}));
  EXPECT_EQ(At(256, 20), (Rgb{255, 255, 255}));
  EXPECT_EQ(At(310, 210), kRed);
  EXPECT_EQ(At(405, 205), kThumb);
  EXPECT_EQ(At(405, 250), kTrack);
  EXPECT_EQ(Steps(), "1110000");

  // The button: hover, pressed while hovering, and a click on release.
  MoveTo(310, 210);
  EXPECT_EQ(At(310, 210), kGreen);
  EXPECT_EQ(harness->input->shape, Platform::PointerShape::Hand);
  Press();
  EXPECT_EQ(At(310, 210), kGreen);
  EXPECT_EQ(scene->clicks, 0);
  Release();
  EXPECT_EQ(scene->clicks, 1);
  EXPECT_EQ(At(310, 210), kBlue);
  MoveTo(250, 300);
  EXPECT_EQ(At(310, 210), kRed);
  // A press on it and a release beside it is no click.
  MoveTo(310, 210);
  Press();
  MoveTo(250, 300);
  Release();
  EXPECT_EQ(scene->clicks, 1);
  EXPECT_EQ(At(310, 210), kRed);

  // The scroll bar's thumb, taken 5 pixels below its top and dragged down 40.
  MoveTo(405, 205);
  Press();
  MoveTo(405, 245);
  auto* bar = static_cast<Controls::Scrollbar*>(scene->objectManager.Find("bar"));
  EXPECT_EQ(bar->thumbY, 40);
  EXPECT_EQ(At(405, 241), kDragged);
  EXPECT_EQ(At(405, 239), kTrack);
  MoveTo(405, 900);
  EXPECT_EQ(bar->thumbY, 80);
  Release();
  EXPECT_EQ(At(405, 281), kThumb);
  EXPECT_EQ(At(405, 279), kTrack);

  // The volume slider: a click on the sixth step lights the first six.
  MoveTo(kVolumeLeft + 20 * 5 + 4, 204);
  Press();
  Release();
  MoveTo(kVolumeLeft - 50, 300);
  EXPECT_EQ(scene->levels, std::vector<int>{5});
  EXPECT_EQ(Steps(), "1111110");
}

TEST_F(StageEndToEndTest, TheAnimationLoopsOnTheEngineClock) {
  // 17 ms a frame from the start at 1000 ms, two frames run, the scene initialized in the
  // first (1017): each cell changes in the first frame at least 100 ms after the last
  // change (1119, 1221).
  std::vector<Rgb> cells;
  for (int frame = 0; frame < 14; ++frame) {
    cells.push_back(At(708, 208));
    harness->RunFrames(1);
  }
  const std::vector<Rgb> expected = {kOrange, kOrange, kOrange, kOrange, kOrange, kSky,    kSky,
                                     kSky,    kSky,    kSky,    kSky,    kOrange, kOrange, kOrange};
  EXPECT_EQ(cells, expected);
}
