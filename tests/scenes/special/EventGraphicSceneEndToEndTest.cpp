#include <gtest/gtest.h>

#include <string>

#include "audio/Sound.h"
#include "audio/SoundManager.h"
#include "harness/ScreenGameTest.h"
#include "scenes/special/EventGraphicScene.h"

namespace {

using Scenes::EventGraphicScene;
using ScreensTest::Rgb;

// tools/orvtools/samplescreens.py: the event "ev01"; page 0 one screen-sized piece with a
// region, page 1 two pieces 1600 wide that pan left-right; the layout "SP_Graphic_click",
// its buttons by their middles, their words 14 pixels high in the middle of 32.
constexpr Rgb kPageZero{180, 120, 60}, kLeftPiece{180, 60, 60}, kRightPiece{60, 60, 180};
constexpr Rgb kButton{200, 200, 200};
constexpr Input::Point kClose{984, 44}, kIcon{984, 524}, kLeft{34, 288}, kRight{990, 288}, kUp{512, 34};
constexpr int kAboveWord = 12;

class EventGraphicSceneEndToEndTest : public ScreensTest::ScreenTest<EventGraphicScene> {
protected:
  static void SetUpTestSuite() { BuildGame("event-viewer-game", ScreensTest::kBuildGame); }

  // Opens the viewer on "ev01" as the gallery (view mode) or the play screen (click mode) does.
  void OpenEvent(bool fromPlayScreen) {
    StartEngine(2);
    ShowEvent(fromPlayScreen);
  }
  void ShowEvent(bool fromPlayScreen) {
    auto* viewer = dynamic_cast<EventGraphicScene*>(Manager().CreateScene("EventGraphicScene"));
    ASSERT_NE(viewer, nullptr);
    viewer->Open("ev01", 0);
    viewer->openedFromPlayScreen = fromPlayScreen ? 1 : 0;
    if (fromPlayScreen) viewer->SetMode(EventGraphicScene::Click);
    Manager().PushScene(viewer, scene);
    screen = viewer;
    Frames(20);
  }
  void Press(const Input::Point& at) {
    ClickAt(at.x, at.y);
    MoveTo(512, 560);
  }
  void PressAndSettle(const Input::Point& at) {
    Press(at);
    Frames(20);
  }
  void RightClick() {
    harness->input->PressButton(1);
    Frames(1);
    harness->input->ReleaseButton(1);
    Frames(2);
  }
  bool Shown(const Input::Point& at) { return At(at.x, at.y - kAboveWord) == kButton; }
  static int StateOf(const std::string& name) {
    const auto sound = Audio::SoundManager::GetInstance()->GetSoundStatus(name);
    return sound ? sound->state : -1;
  }
  // Presses the arrow and waits for its click, after the button's zoom.
  void StartPan(const Input::Point& arrow) {
    Press(arrow);
    ASSERT_TRUE(harness->RunUntil([this] { return screen->mode == EventGraphicScene::Panning; }, 30));
  }
  // A whole pan: 31 updates.
  void Pan(const Input::Point& arrow) {
    StartPan(arrow);
    ASSERT_TRUE(harness->RunUntil([this] { return screen->mode != EventGraphicScene::Panning; }, 60));
    Frames(2);
  }
};

TEST_F(EventGraphicSceneEndToEndTest, FromTheGalleryRegionsPlayTheirVoicesInClickMode) {
  OpenEvent(false);
  EXPECT_EQ(screen->pageCount, 2);
  EXPECT_EQ(At(200, 300), kPageZero);
  EXPECT_TRUE(Shown(kIcon)) << "the page has a region";
  EXPECT_FALSE(Shown(kClose));
  EXPECT_FALSE(Shown(kLeft));

  PressAndSettle(kIcon);
  EXPECT_EQ(screen->mode, EventGraphicScene::Click);
  EXPECT_TRUE(Shown(kClose));
  EXPECT_FALSE(Shown(kIcon));
  Press({300, 300});  // outside the region
  EXPECT_EQ(StateOf("ev01_v1"), -1);
  Press({450, 250});
  EXPECT_EQ(StateOf("ev01_v1"), Audio::Sound::Playing);

  RightClick();  // opened from the gallery: back to view mode, the voice stops
  EXPECT_EQ(screen->mode, EventGraphicScene::View);
  EXPECT_NE(StateOf("ev01_v1"), Audio::Sound::Playing);
  EXPECT_TRUE(Current());
}

TEST_F(EventGraphicSceneEndToEndTest, AWidePagePansBetweenItsThreeRestingPositions) {
  OpenEvent(false);
  Press({300, 300});  // turns the page
  ASSERT_EQ(screen->currentPage, 1);
  EXPECT_EQ(screen->panMode, EventGraphicScene::PanLeftRight);
  EXPECT_EQ(screen->offsetX, -288);
  EXPECT_EQ(At(500, 300), kLeftPiece);
  EXPECT_EQ(At(520, 300), kRightPiece);
  EXPECT_TRUE(Shown(kLeft));
  EXPECT_TRUE(Shown(kRight));
  EXPECT_FALSE(Shown(kUp));

  StartPan(kRight);
  Frames(3);  // the first update of a pan stays at its start
  const int moving = screen->offsetX;
  EXPECT_LT(moving, -288);
  EXPECT_GT(moving, -576);
  Press({300, 300});  // ignored while panning
  EXPECT_EQ(screen->currentPage, 1);
  ASSERT_TRUE(harness->RunUntil([this] { return screen->mode != EventGraphicScene::Panning; }, 60));
  Frames(2);
  EXPECT_EQ(screen->offsetX, -576);
  EXPECT_EQ(screen->panIndex, 2);
  EXPECT_EQ(At(230, 300), kRightPiece);
  EXPECT_EQ(At(220, 300), kLeftPiece);

  PressAndSettle(kRight);  // past position 2: nothing
  EXPECT_EQ(screen->panIndex, 2);
  Pan(kLeft);
  Pan(kLeft);
  EXPECT_EQ(screen->offsetX, 0);
  EXPECT_EQ(At(790, 300), kLeftPiece);
  EXPECT_EQ(At(810, 300), kRightPiece);
  EXPECT_TRUE(Shown(kLeft)) << "the arrow stays at the end of the range";
  PressAndSettle(kLeft);
  EXPECT_EQ(screen->panIndex, 0);
  EXPECT_EQ(screen->offsetY, 0);
}

// The boards the viewer sets up again at each page are the engine's own business: the
// note reaches the debug window's log, never the terminal.
TEST_F(EventGraphicSceneEndToEndTest, OpeningAndTurningAPageKeepTheBoardNoteOffTheTerminal) {
  testing::internal::CaptureStderr();
  OpenEvent(false);
  Press({300, 300});  // turns the page
  Frames(2);
  const std::string terminal = testing::internal::GetCapturedStderr();
  ASSERT_EQ(screen->currentPage, 1);
  EXPECT_NE(Log().find("TextureBoard: exists vertex."), std::string::npos) << Log();
  EXPECT_EQ(terminal.find("exists vertex"), std::string::npos) << terminal;
}

TEST_F(EventGraphicSceneEndToEndTest, RegionsFollowThePanAndTheLastPageGoesBack) {
  OpenEvent(false);
  Press({300, 300});
  PressAndSettle(kIcon);
  ASSERT_EQ(screen->mode, EventGraphicScene::Click);
  Press({750, 150});  // the region where it lies on the unpanned picture
  EXPECT_EQ(StateOf("ev01_v2"), -1);
  Press({450, 150});  // the region at the centre position, 288 to the left
  EXPECT_EQ(StateOf("ev01_v2"), Audio::Sound::Playing);

  RightClick();
  Press({300, 300});  // past the last page
  Frames(20);
  EXPECT_TRUE(Manager().currentScene == scene);
}

TEST_F(EventGraphicSceneEndToEndTest, FromThePlayScreenItStartsInClickModeAndItsCloseButtonGoesBack) {
  OpenEvent(true);
  EXPECT_TRUE(Shown(kClose));
  EXPECT_FALSE(Shown(kIcon));
  EXPECT_FALSE(Shown(kLeft));
  PressAndSettle(kClose);
  EXPECT_TRUE(Manager().currentScene == scene);
}

TEST_F(EventGraphicSceneEndToEndTest, NamesLeavingTheirFoldersAndPiecesWithoutSizeAreRefusedWithALogLine) {
  StartEngine(2);
  EditGameData(
      "update eventgraphicclick_info set image = '../Event/ev01_a.png' where id = 1;"
      "update eventgraphicclick_info set height = 0 where id = 3;"
      "update eventgraphicclick_rect set voice = '../Voice/ev01_v1' where id = 1;");
  testing::internal::CaptureStderr();
  ShowEvent(false);
  EXPECT_NE(At(200, 300), kPageZero) << "no picture from outside its folder";
  PressAndSettle(kIcon);
  Press({450, 250});
  EXPECT_EQ(StateOf("../Voice/ev01_v1"), -1);
  EXPECT_EQ(StateOf("ev01_v1"), -1) << "the region plays nothing";
  RightClick();
  Press({300, 300});
  ASSERT_EQ(screen->currentPage, 1);
  int rightPiece = 0;
  for (int x = 0; x < 1024; x += 4) rightPiece += At(x, 300) == kRightPiece ? 1 : 0;
  EXPECT_EQ(rightPiece, 0) << "a piece without size is not shown";
  EXPECT_TRUE(At(100, 300) == kLeftPiece || At(500, 300) == kLeftPiece) << "the piece beside it is";
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("leaves the content folders.(Event\\../Event/ev01_a.png)"), std::string::npos) << log;
  EXPECT_NE(log.find("eventgraphicclick_rect: refused voice name (../Voice/ev01_v1)"), std::string::npos) << log;
  EXPECT_NE(log.find("eventgraphicclick_info: a piece without size is not shown (ev01_c.png)"), std::string::npos)
      << log;
}

}  // namespace
