#include "controls/Scrollbar.h"

#include "controls/ControlTestSupport.h"
#include "graphics/GraphicsTestBase.h"
#include "input/MouseDecorater.h"

using ControlTestSupport::EventLog;
using Events = std::vector<std::string>;

namespace {

// A vertical scroll bar at (20, 10) over sheet.png (texel (x, y) = (x % 256, y, ...)): the
// track is the sheet's 10 x 100 at x 0, the thumb 10 x 20 at x 20, pressed at x 40; the
// thumb travels 0 to 60.
class ScrollbarTest : public GraphicsTestBase {
protected:
  void SetUp() override {
    Start(64, 128);
    InstallTexture(Image("sheet.png"), "UI/scroll.png");
    bar.imageFile = "scroll.png";
    bar.vertical = 1;
    bar.maximum = 60;
    bar.trackRect = {0, 0, 10, 100};
    bar.thumbRect = {20, 0, 10, 20};
    bar.thumbPressedRect = {40, 0, 0, 0};
    bar.x = 20;
    bar.y = 10;
    bar.Initialize();
    ASSERT_NE(bar.thumbBoard, nullptr);
    events.Watch(bar);
  }
  int RedAt(int x, int y) {
    return TargetAt(Drawn([this] { bar.Draw(); }), x, y).r;
  }

  Controls::Scrollbar bar;
  EventLog events;
};

}  // namespace

TEST_F(ScrollbarTest, TheThumbFollowsTheCursorFromWhereItWasTakenWithinItsTravel) {
  EXPECT_EQ(bar.GetHeight(), 100);
  bar.OnLButtonDown({25, 15});
  EXPECT_EQ(bar.grabOffset, 5);
  const struct {
    int cursorY, thumbY;
    Events events;
  } moves[] = {
      {45, 30, {"Changed"}}, {900, 60, {"Changed"}}, {950, 60, {}}, {0, 0, {"Changed"}}, {14, 0, {}},
  };
  for (const auto& move : moves) {
    bar.OnMouseMove({200, move.cursorY});
    EXPECT_EQ(bar.thumbY, move.thumbY) << move.cursorY;
    EXPECT_EQ(bar.thumbX, 0);
    EXPECT_EQ(events.Take(), move.events) << move.cursorY;
  }
  // A second press while dragging changes nothing; any release ends the drag.
  bar.OnMouseMove({25, 45});
  bar.OnLButtonDown({25, 50});
  EXPECT_EQ(bar.grabOffset, 5);
  bar.OnWheel(-120);
  bar.OnLButtonUp({0, 0});
  EXPECT_EQ(bar.dragging, 0);
  bar.OnMouseMove({25, 90});
  EXPECT_EQ(bar.thumbY, 30);

  // A press on the track beside the thumb does not take it.
  bar.OnLButtonDown({25, 85});
  EXPECT_EQ(bar.dragging, 0);
}

TEST_F(ScrollbarTest, AHorizontalBarFollowsXAndAnInvertedTravelEndsAtItsMaximum) {
  bar.vertical = 0;
  bar.thumbY = 7;
  bar.OnLButtonDown({22, 20});
  EXPECT_EQ(bar.grabOffset, 2);
  bar.OnMouseMove({52, 300});
  EXPECT_EQ(bar.thumbX, 30);
  EXPECT_EQ(bar.thumbY, 7);
  bar.minimum = 50;
  bar.maximum = 40;
  bar.OnMouseMove({0, 0});
  EXPECT_EQ(bar.thumbX, 40);
  EXPECT_EQ(events.Take(), (Events{"Changed", "Changed"}));
}

TEST_F(ScrollbarTest, DrawsTheTrackAndTheThumbPressedWhileDragged) {
  bar.thumbY = 30;
  EXPECT_EQ(RedAt(20, 10), 0);
  EXPECT_EQ(RedAt(20, 40), 20);
  EXPECT_EQ(RedAt(20, 39), 0);
  bar.OnLButtonDown({21, 41});
  Input::MouseDecorater::GetInstance()->state = Input::Arrow;
  bar.Update();
  EXPECT_EQ(Input::MouseDecorater::GetInstance()->state, Input::Hand);
  EXPECT_EQ(RedAt(20, 40), 40);
  bar.thumbVisible = 0;
  EXPECT_EQ(RedAt(20, 40), 0);
  bar.visible = 0;
  EXPECT_EQ(RedAt(20, 10), 255);
}
