#include "controls/Button.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "audio/SoundManager.h"
#include "controls/ControlTestSupport.h"
#include "controls/RegionButton.h"
#include "graphics/GraphicsTestBase.h"
#include "input/MouseDecorater.h"
#include "io/FileManager.h"
#include "util/TextUtility.h"

using ControlTestSupport::EventLog;
using ControlTestSupport::NamedChildren;
using Events = std::vector<std::string>;

namespace {

// A button of 20 x 10 at (100, 50), without board: its mouse handling alone.
class ButtonMouseTest : public testing::Test {
protected:
  void SetUp() override {
    button.x = 100;
    button.y = 50;
    button.width = 20;
    button.height = 10;
    button.alpha = 255;
    events.Watch(button);
  }
  static constexpr Input::Point kOn{105, 55};
  static constexpr Input::Point kOff{90, 55};

  Controls::Button button;
  EventLog events;
};

}  // namespace

TEST_F(ButtonMouseTest, AClickNeedsAPressAndAReleaseOnTheButtonWhileItHovers) {
  button.OnLButtonDown(kOn);
  EXPECT_EQ(button.state, Controls::Hover);
  button.OnLButtonUp(kOn);
  EXPECT_EQ(events.Take(), Events{"Click"});
  EXPECT_EQ(button.state, Controls::Pressed);

  // Pressed until the next move; moving on it enters again.
  button.OnMouseMove(kOn);
  EXPECT_EQ(events.Take(), Events{"Enter"});

  button.OnLButtonDown(kOn);
  button.OnLButtonUp(kOff);
  EXPECT_EQ(events.Take(), Events{});
  EXPECT_EQ(button.state, Controls::Normal);

  // Off and back on between press and release still clicks.
  button.OnLButtonDown(kOn);
  button.OnMouseMove(kOff);
  button.OnMouseMove(kOn);
  button.OnLButtonUp(kOn);
  EXPECT_EQ(events.Take(), (Events{"Leave", "Enter", "Click"}));

  // A release on it without a press on it first does not.
  button.OnMouseMove(kOff);
  button.OnLButtonDown(kOff);
  button.OnLButtonUp(kOn);
  EXPECT_EQ(events.Take(), Events{});
  EXPECT_EQ(button.state, Controls::Normal);
}

TEST_F(ButtonMouseTest, OnlyAnOpaqueVisibleEnabledButtonListens) {
  struct Case {
    const char* what;
    void (*set)(Controls::Button&);
    bool clicks, hovers;
  };
  const Case cases[] = {
      {"alpha 254", [](Controls::Button& b) { b.alpha = 254; }, false, false},
      {"invisible", [](Controls::Button& b) { b.visible = 0; }, false, false},
      {"not enabled", [](Controls::Button& b) { b.enabled = 0; }, false, false},
      {"disabled", [](Controls::Button& b) { b.state = Controls::Disabled; }, false, false},
      {"display only", [](Controls::Button& b) { b.displayOnly = 1; }, false, true},
      {"as it is", [](Controls::Button&) {}, true, true},
  };
  for (const Case& c : cases) {
    Controls::Button probe;
    probe.width = probe.height = 10;
    probe.alpha = 255;
    EventLog log;
    log.Watch(probe);
    c.set(probe);
    probe.OnMouseMove({5, 5});
    probe.OnLButtonDown({5, 5});
    probe.OnLButtonUp({5, 5});
    probe.OnMouseMove({50, 5});
    // After a click the button shows its pressed image: moving off it leaves silently.
    Events expected;
    if (c.hovers) expected.push_back("Enter");
    if (c.clicks) expected.push_back("Click");
    if (c.hovers && !c.clicks) expected.push_back("Leave");
    EXPECT_EQ(log.Take(), expected) << c.what;
  }
}

TEST_F(ButtonMouseTest, ARegionReplacesTheRectangle) {
  button.region = std::make_unique<Controls::PolygonRegion>(std::vector<Input::Point>{{0, 0}, {10, 0}, {0, 10}});
  EXPECT_EQ(button.HitTest({1, 1}), 1);
  EXPECT_EQ(button.HitTest({8, 8}), 0);
  EXPECT_EQ(button.HitTest(kOn), 0);
  button.alpha = 200;
  EXPECT_EQ(button.HitTest({1, 1}), 0);
}

TEST(RegionButton, TheCursorEntersByTheBaseAreaAndMayLeaveItWithinTheActiveOne) {
  Controls::RegionButton button;
  button.alpha = 0;  // region buttons test no opacity
  button.baseRegion = Controls::PolygonRegion({{10, 10}, {20, 10}, {20, 20}, {10, 20}});
  button.activeRegion =
      std::make_unique<Controls::PolygonRegion>(std::vector<Input::Point>{{0, 0}, {30, 0}, {30, 30}, {0, 30}});
  EXPECT_EQ(button.HitTest({5, 5}), 0);
  EXPECT_EQ(button.HitTest({10, 10}), 1);
  EXPECT_EQ(button.HitTest({19, 19}), 1);
  EXPECT_EQ(button.HitTest({20, 15}), 0);
  button.state = Controls::Hover;
  EXPECT_EQ(button.HitTest({5, 5}), 1);
  EXPECT_EQ(button.HitTest({29, 29}), 1);
  EXPECT_EQ(button.HitTest({30, 29}), 0);

  // Through the mouse: moving within the active area keeps it hovering.
  button.state = Controls::Normal;
  button.alpha = 255;
  EventLog events;
  events.Watch(button);
  button.OnMouseMove({5, 5});
  button.OnMouseMove({12, 12});
  button.OnMouseMove({5, 5});
  button.OnMouseMove({40, 40});
  EXPECT_EQ(events.Take(), (Events{"Enter", "Leave"}));
}

TEST(PolygonRegion, AlternateFillOfAConcaveOutline) {
  // A square with a square notch cut from its top edge, and a bow tie of two triangles.
  const Controls::PolygonRegion notched({{0, 0}, {4, 0}, {4, 2}, {6, 2}, {6, 0}, {10, 0}, {10, 10}, {0, 10}});
  EXPECT_TRUE(notched.Contains({1, 1}));
  EXPECT_FALSE(notched.Contains({5, 1}));
  EXPECT_TRUE(notched.Contains({5, 2}));
  EXPECT_FALSE(notched.Contains({10, 5}));
  EXPECT_FALSE(notched.Contains({5, 10}));
  EXPECT_FALSE(Controls::PolygonRegion({{0, 0}, {10, 0}}).Contains({1, 0}));
}

namespace {

// A button over sheet.png (texel (x, y) = (x % 256, y, x / 256 * 100 + 7)): normal image
// at x 0, hover at 20, pressed at 40, disabled at 60, so the red of a drawn pixel tells
// the image. The click sound "click" is a short tone in the sound folder.
class ButtonDrawTest : public GraphicsTestBase {
protected:
  void SetUp() override {
    Start(128, 64);
    InstallTexture(Image("sheet.png"), "UI/buttons.png");
    const std::filesystem::path sound =
        Utility::ToUtf8(IO::FileManager::GetInstance()->GetPath(IO::Sound)) + "SE/click.ogg";
    std::filesystem::create_directories(sound.parent_path());
    std::filesystem::copy_file(std::string(ORVANE_FIXTURES) + "/sound/tone440_stereo_half_second.ogg", sound);
    button.imageFile = "buttons.png";
    button.normalRect = {0, 0, 20, 10};
    button.hoverRect = {20, 0, 0, 0};
    button.pressedRect = {40, 0, 0, 0};
    button.disabledRect = {60, 0, 0, 0};
    button.x = 30;
    button.y = 20;
    button.alpha = 255;
    button.Initialize();
    ASSERT_NE(button.board, nullptr);
    events.Watch(button);
  }

  // The red of the button's top-left pixel after an update and a draw.
  int Shown() {
    button.Update();
    return TargetAt(Drawn([this] { button.Draw(); }), 30, 20).r;
  }
  static std::uint32_t Cursor() { return Input::MouseDecorater::GetInstance()->state; }
  static void ResetCursor() { Input::MouseDecorater::GetInstance()->state = Input::Arrow; }

  static constexpr Input::Point kOn{35, 25};
  static constexpr Input::Point kOff{5, 5};
  Controls::Button button;
  EventLog events;
};

}  // namespace

TEST_F(ButtonDrawTest, EachStateShowsItsImageAndHoveringAsksForTheHand) {
  EXPECT_EQ(button.width, 20);
  EXPECT_EQ(button.height, 10);
  EXPECT_EQ(Shown(), 0);
  button.OnMouseMove(kOn);
  EXPECT_EQ(Cursor(), Input::Hand);
  ResetCursor();
  EXPECT_EQ(Shown(), 20);
  EXPECT_EQ(Cursor(), Input::Hand);  // asked again by every draw
  button.OnLButtonDown(kOn);
  button.OnLButtonUp(kOn);
  EXPECT_EQ(Shown(), 40);
  button.fixedSourceRect = {80, 0};
  EXPECT_EQ(Shown(), 80);
  button.fixedSourceRect = {-1, -1};

  button.enabled = 0;
  button.selected = 1;
  ResetCursor();
  EXPECT_EQ(Shown(), 60);
  EXPECT_EQ(Cursor(), Input::Arrow);
  button.OnMouseMove(kOn);
  EXPECT_EQ(Cursor(), Input::Arrow);
}

// A display-only button (an option's label, a declined choice) hovers but never shows the
// hand, neither when the mouse moves onto it nor when it is drawn hovering.
TEST_F(ButtonDrawTest, ADisplayOnlyButtonHoversWithoutTheHand) {
  button.displayOnly = 1;
  ResetCursor();
  button.OnMouseMove(kOn);
  EXPECT_EQ(events.Take(), Events{"Enter"});
  EXPECT_EQ(Cursor(), Input::Arrow);
  EXPECT_EQ(Shown(), 20);
  EXPECT_EQ(Cursor(), Input::Arrow);
  button.OnLButtonDown(kOn);
  button.OnLButtonUp(kOn);
  EXPECT_EQ(events.Take(), Events{}) << "no click";
}

TEST_F(ButtonDrawTest, ASelectedButtonHoversAtEveryUpdateSoEveryMoveOffItLeaves) {
  button.SetSelected(1);
  EXPECT_EQ(Shown(), 20);
  for (int i = 0; i < 2; ++i) {
    button.OnMouseMove(kOff);
    button.Update();
  }
  EXPECT_EQ(events.Take(), (Events{"Leave", "Leave"}));
  button.OnMouseMove(kOn);
  EXPECT_EQ(events.Take(), Events{});
  button.SetSelected(0);
  EXPECT_EQ(button.state, Controls::Normal);
  EXPECT_EQ(Shown(), 0);
}

TEST_F(ButtonDrawTest, TheZoomEffectFiresClickFifteenUpdatesAfterTheRelease) {
  button.clickEffect = "拡大";
  button.OnMouseMove(kOn);
  button.OnLButtonDown(kOn);
  button.OnLButtonUp(kOn);
  EXPECT_EQ(events.Take(), (Events{"Enter", "ClickAnimationStart"}));
  ASSERT_NE(button.zoomBoard, nullptr);
  // Centred on the button: (30 + 10 - 10, 20 + 5 - 5).
  EXPECT_EQ(button.zoomBoard->x, 30);
  EXPECT_EQ(button.zoomBoard->y, 20);
  for (int update = 1; update < Controls::Button::kZoomFrames; ++update) {
    button.Update();
    button.OnMouseMove(kOff);
    button.OnLButtonDown(kOn);
    button.OnLButtonUp(kOn);
  }
  EXPECT_EQ(events.Take(), Events{});
  EXPECT_FLOAT_EQ(button.zoomBoard->scale, 1.0f + 14.0f / 30.0f);
  EXPECT_EQ(button.state, Controls::ClickAnimation);
  // The enlarged pressed image, at alpha 255 - 14 x 17, reaches past the button's corner:
  // (27, 19) shows about texel (41, 1) of the sheet over white.
  EXPECT_NEAR(TargetAt(Drawn([this] { button.Draw(); }), 27, 19).r, 255 - (255 - 41) * 17 / 255.0, 2);
  button.Update();
  EXPECT_EQ(events.Take(), Events{"Click"});
  EXPECT_EQ(button.state, Controls::Normal);

  // A second click reuses the copy where it was made.
  button.x = 60;
  button.OnMouseMove({65, 25});
  button.OnLButtonDown({65, 25});
  button.OnLButtonUp({65, 25});
  EXPECT_EQ(button.zoomBoard->x, 30);
  EXPECT_EQ(button.zoomBoard->scale, 1.0f);
}

TEST_F(ButtonDrawTest, TheClickSoundPlaysUnlessAHandlerDisabledTheButton) {
  button.clickSound = "click";
  NamedChildren::Click(button);
  EXPECT_NE(Audio::SoundManager::GetInstance()->GetSound("click"), nullptr);
  Audio::SoundManager::GetInstance()->UnloadAll();

  class Disabler : public Controls::Control::Handler {
  public:
    void Invoke(Controls::Control* sender) override { static_cast<Controls::Button*>(sender)->state = Controls::Disabled; }
  };
  button.AddHandler(Controls::Click, new Disabler);
  button.state = Controls::Normal;
  NamedChildren::Click(button);
  EXPECT_EQ(Audio::SoundManager::GetInstance()->GetSound("click"), nullptr);
}

TEST_F(ButtonDrawTest, ReleasingGivesTheBoardsBackAndTheDestructorDoesTheSame) {
  const std::size_t before = Boards().boards.size();
  {
    Controls::Button removed;
    removed.imageFile = "buttons.png";
    removed.normalRect = {0, 0, 20, 10};
    removed.pressedRect = {40, 0, 0, 0};
    removed.alpha = 255;
    removed.clickEffect = "拡大";
    removed.Initialize();
    NamedChildren::Click(removed);
    EXPECT_EQ(Boards().boards.size(), before + 2);
  }
  EXPECT_EQ(Boards().boards.size(), before);
  button.Release();
  button.Release();
  EXPECT_EQ(button.board, nullptr);
  EXPECT_EQ(Boards().boards.size(), before - 1);
}
