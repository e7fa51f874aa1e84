/*
 * Tests the input manager against a fake input device. Each frame polls that device and turns the
 * change in its state into down and up edges, moves, wheel turns and cursor positions mapped
 * between the screen and the game. Recorders write every event they receive into one shared log,
 * so each test compares the exact order across listeners. Display fills in a graphics device with
 * the screen mapping that the cursor conversions read. Separate tests cover start-up without
 * devices or without a window system, and double-click distances that are measured in window
 * pixels.
 */
#include "input/InputManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "graphics/DirectXGraphics.h"
#include "input/ScreenMapping.h"
#include "platform/system/Clock.h"
#include "platform/system/LogOutput.h"
#include "platform/window/FakeInputDevice.h"
#include "platform/window/Session.h"
#include "support/LogText.h"

namespace {

// Records every event it receives as text, into a log shared by all recorders.
class Recorder : public Input::IMouseListener, public Input::IKeyboardListener {
public:
  // The log is held by reference and shared with the other recorders, so it must outlive every
  // recorder that writes to it.
  Recorder(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}

  void OnLButtonDown(const Input::Point& p) override { Add("LDown", p); }
  void OnLButtonUp(const Input::Point& p) override { Add("LUp", p); }
  void OnRButtonDown(const Input::Point& p) override { Add("RDown", p); }
  void OnRButtonUp(const Input::Point& p) override { Add("RUp", p); }
  void OnMouseMove(const Input::Point& p) override { Add("Move", p); }
  // The wheel entry is logged before the hook runs, so a test can act in the middle of dispatch
  // and see its effect on the listeners that come after.
  void OnWheel(std::int32_t delta) override {
    log.push_back(name + " Wheel " + std::to_string(delta));
    if (onWheel) onWheel();
  }
  void OnKeyDown(std::int32_t key) override { log.push_back(name + " KeyDown " + std::to_string(key)); }
  void OnKeyUp(std::int32_t key) override { log.push_back(name + " KeyUp " + std::to_string(key)); }

  std::function<void()> onWheel;

private:
  // Formats an entry such as "A LDown 10,20": the recorder's name, the event, then the game-space
  // point.
  void Add(const char* what, const Input::Point& p) {
    log.push_back(name + " " + what + " " + std::to_string(p.x) + "," + std::to_string(p.y));
  }

  std::string name;
  std::vector<std::string>& log;
};

class InputManagerTest : public testing::Test {
protected:
  // Only recorder A is registered here; tests that need B add it themselves and so set the
  // listener order.
  void SetUp() override {
    ASSERT_EQ(manager.Initialize(), 1);
    manager.AddMouseListener(&a);
    manager.AddKeyboardListener(&a);
  }

  // The graphics device's mode and sizes, which the mapping reads.
  void Display(const Input::ScreenMapping& mapping) {
    // The graphics device is created on first use and reused afterwards, so several mappings in a
    // single test overwrite each other's values.
    if (!graphics) graphics = std::make_unique<Drawing::DirectXGraphics>();
    graphics->presentParameters.Windowed = mapping.windowed;
    graphics->displayWidth = mapping.displayWidth;
    graphics->displayHeight = mapping.displayHeight;
    graphics->gameWidth = mapping.gameWidth;
    graphics->gameHeight = mapping.gameHeight;
  }

  // One frame's poll and dispatch; returns what the listeners received.
  std::vector<std::string> Frame() {
    // The log is cleared first, so each call returns only the events of its own poll.
    log.clear();
    manager.Update();
    return log;
  }

  // Members are built in declaration order, so the fake device is installed before the manager is
  // constructed.
  std::shared_ptr<Platform::FakeInputDevice> device = Platform::FakeInputDevice::Install();
  std::unique_ptr<Drawing::DirectXGraphics> graphics;
  Input::InputManager manager;
  std::vector<std::string> log;
  Recorder a{"A", log};
  Recorder b{"B", log};
};

using Events = std::vector<std::string>;

}  // namespace

TEST_F(InputManagerTest, AKeyHeldThirtyFramesGivesOneDownAndOneUp) {
  // A first poll with nothing held sets the baseline state that later edges are measured against.
  Frame();
  device->PressKey(28);
  EXPECT_EQ(Frame(), Events{"A KeyDown 28"});
  // A key that stays held produces no further events, because only changes from the last poll are
  // reported.
  for (int i = 0; i < 29; ++i) EXPECT_TRUE(Frame().empty());
  device->ReleaseKey(28);
  EXPECT_EQ(Frame(), Events{"A KeyUp 28"});
  EXPECT_TRUE(Frame().empty());
}

TEST_F(InputManagerTest, KeysAreReportedInAscendingOrderEachToEveryListener) {
  manager.AddKeyboardListener(&b);
  device->PressKey(200);
  device->PressKey(1);
  // Key 200 is pressed first but key 1 is reported first, and each key reaches every listener
  // before the next key is dispatched.
  EXPECT_EQ(Frame(), (Events{"A KeyDown 1", "B KeyDown 1", "A KeyDown 200", "B KeyDown 200"}));
}

// A tap or a click quicker than a frame is not lost: its press comes in one frame, its
// release in the next.
TEST_F(InputManagerTest, APressAndReleaseBetweenTwoPollsGiveADownAndThenAnUp) {
  Frame();
  device->PressKey(57);
  device->PressButton(0);
  device->ReleaseKey(57);
  device->ReleaseButton(0);
  EXPECT_EQ(Frame(), (Events{"A KeyDown 57", "A LDown 0,0"}));
  EXPECT_EQ(Frame(), (Events{"A KeyUp 57", "A LUp 0,0"}));
  EXPECT_TRUE(Frame().empty());
}

TEST_F(InputManagerTest, ButtonsLeftBeforeRightAndTheMiddleButtonNeverReports) {
  device->MoveCursor(10, 20);
  Frame();
  device->PressButton(2);
  // The middle button's state is recorded as 0x80, yet no listener is called for it.
  EXPECT_TRUE(Frame().empty());
  EXPECT_EQ(manager.currentMouse.rgbButtons[2], 0x80);
  device->PressButton(1);
  device->PressButton(0);
  EXPECT_EQ(Frame(), (Events{"A LDown 10,20", "A RDown 10,20"}));
  device->ReleaseButton(0);
  device->ReleaseButton(1);
  device->ReleaseButton(2);
  device->MoveCursor(11, 20);
  device->TurnWheel(-120);
  // Within one frame the order is: left button, right button, move, then wheel.
  EXPECT_EQ(Frame(), (Events{"A LUp 11,20", "A RUp 11,20", "A Move 11,20", "A Wheel -120"}));
}

TEST_F(InputManagerTest, ListenersRegisteredABAAreCalledABAndRemovalErasesEveryEntry) {
  manager.AddMouseListener(&b);
  manager.AddMouseListener(&a);
  manager.AddMouseListener(nullptr);
  // The second A and the null pointer are not stored, which leaves two entries.
  ASSERT_EQ(manager.mouseListeners.size(), 2u);
  device->PressButton(0);
  EXPECT_EQ(Frame(), (Events{"A LDown 0,0", "B LDown 0,0"}));
  manager.RemoveMouseListener(&a);
  device->ReleaseButton(0);
  EXPECT_EQ(Frame(), Events{"B LUp 0,0"});
}

TEST_F(InputManagerTest, AHandlerThatTakesTheWheelLeavesLaterListenersZero) {
  manager.AddMouseListener(&b);
  a.onWheel = [this] { manager.wheelDelta = 0; };
  device->TurnWheel(240);
  // A zeroes the shared delta, so B, which is called later, receives 0 rather than 240.
  EXPECT_EQ(Frame(), (Events{"A Wheel 240", "B Wheel 0"}));
  // The wheel reports each read's own turn, once.
  EXPECT_TRUE(Frame().empty());
}

TEST_F(InputManagerTest, TheConsumptionFlagIsLeftToTheHandlers) {
  manager.AddMouseListener(&b);
  std::vector<int> seen;
  a.onWheel = [&] { manager.inputEnabled = 0; };
  b.onWheel = [&] { seen.push_back(manager.inputEnabled); };
  device->TurnWheel(120);
  // Clearing inputEnabled does not stop dispatch, so B is still called and reads the 0.
  EXPECT_EQ(Frame(), (Events{"A Wheel 120", "B Wheel 120"}));
  EXPECT_EQ(seen, std::vector<int>{0});
  Frame();
  // The flag stays at 0 after the next poll, because it is left to the handlers to reset.
  EXPECT_EQ(manager.inputEnabled, 0);
}

TEST_F(InputManagerTest, AListenerAddedDuringTheWalkIsReachedByTheSameWalk) {
  Recorder c{"C", log};
  a.onWheel = [&] {
    manager.AddMouseListener(&b);
    manager.AddMouseListener(&c);
  };
  device->TurnWheel(120);
  // B and C are added while A is handling the wheel, and both still receive that same turn.
  EXPECT_EQ(Frame(), (Events{"A Wheel 120", "B Wheel 120", "C Wheel 120"}));
}

// In the background the devices keep their last states, so the edges of the last good
// poll come again until the window is back in front.
TEST_F(InputManagerTest, InTheBackgroundTheLastEdgesRepeatUntilAPollSucceeds) {
  Frame();
  device->PressKey(30);
  device->PressButton(0);
  EXPECT_EQ(Frame(), (Events{"A KeyDown 30", "A LDown 0,0"}));
  device->foreground = false;
  device->ReleaseKey(30);
  device->ReleaseButton(0);
  device->TurnWheel(120);
  // The release and the wheel turn made in the background are not read; the edges from the last
  // good poll are repeated instead.
  EXPECT_EQ(Frame(), (Events{"A KeyDown 30", "A LDown 0,0"}));
  EXPECT_EQ(Frame(), (Events{"A KeyDown 30", "A LDown 0,0"}));
  device->foreground = true;
  // Once back in the foreground, the real state is read and the withheld releases and wheel turn
  // arrive together.
  EXPECT_EQ(Frame(), (Events{"A KeyUp 30", "A LUp 0,0", "A Wheel 120"}));
}

TEST(InputManagerStartUp, MissingDevicesAreNeverPolledAndFailuresAreLogged) {
  Platform::Session session;
  ASSERT_EQ(session.Start(), Platform::SessionStart::Started);
  {
    Platform::LogRecorder log;
    // Each case gives which devices and window exist, the expected result of Initialize and log
    // text, and how many reads a single Update makes of each device.
    struct Case {
      bool keyboard, mouse, window;
      int result;
      const char* logged;
      int keyboardReads, mouseReads;
    } cases[] = {
        {true, true, true, 1, "", 1, 1},
        {false, true, true, 0, "InputManager: create keyboard device failed.\n\r\n", 0, 0},
        {true, true, false, 0, "InputManager: keyboard SetCooperativeLevel failed.\n\r\n", 1, 0},
        {true, false, true, 0, "InputManager: create mouse device failed.\n\r\n", 1, 0},
    };
    for (const Case& c : cases) {
      log.Clear();
      // A fresh fake device is installed for each case, so its read counters start at zero.
      auto device = Platform::FakeInputDevice::Install();
      device->keyboardPresent = c.keyboard;
      device->mousePresent = c.mouse;
      device->windowPresent = c.window;
      Input::InputManager manager;
      EXPECT_EQ(manager.Initialize(), c.result);
      EXPECT_EQ(TestSupport::LogText(log), c.logged);
      device->PressKey(1);
      device->PressButton(0);
      manager.Update();
      EXPECT_EQ(device->keyboardReads, c.keyboardReads);
      EXPECT_EQ(device->mouseReads, c.mouseReads);
    }
  }
}

TEST(InputManagerStartUp, WithoutAnInputSystemNothingIsReadAndNothingBreaks) {
  // The session from the previous test has ended, so here Initialize finds no input system at all.
  ASSERT_FALSE(Platform::Session::WindowSystemRunning());
  Input::InputManager manager;
  EXPECT_EQ(manager.Initialize(), 0);
  EXPECT_EQ(manager.directInput, nullptr);
  manager.Update();
  EXPECT_EQ(manager.GetCursorPosition(), Input::Point{});
  manager.SetCursorPosition(Input::Point{5, 5});
}

namespace {

struct MappingCase {
  Input::ScreenMapping mapping;
  Input::Point screen;
  Input::Point game;
};

}  // namespace

// A 1024 x 576 game: scaled by the ratio of the widths and centred; a point less than a
// game pixel above the picture truncates toward zero.
TEST_F(InputManagerTest, CursorPositionsMapBetweenScreenAndGame) {
  // Worked examples. 1920 x 1080 scales by 1024/1920, so (960, 540) maps to (512, 288). At 1280 x
  // 1024 the scale is 0.8, the picture is 720 pixels tall and starts at y 152. So y 100 gives (100
  // - 152) x 0.8 = -41.6, which becomes -41, and y 151 gives -0.8, which becomes 0. A game size of
  // 0 x 0 leaves the point unchanged.
  const MappingCase cases[] = {
      {{1, 1024, 576, 1024, 576}, {10, 20}, {10, 20}},
      {{0, 1920, 1080, 1024, 576}, {960, 540}, {512, 288}},
      {{0, 1280, 1024, 1024, 576}, {0, 100}, {0, -41}},
      {{0, 1280, 1024, 1024, 576}, {640, 152}, {512, 0}},
      {{0, 1280, 1024, 1024, 576}, {0, 151}, {0, 0}},
      {{0, 1280, 1024, 1024, 576}, {1279, 871}, {1023, 575}},
      {{0, 1280, 1024, 0, 0}, {7, 8}, {7, 8}},
  };
  for (const MappingCase& c : cases) {
    Display(c.mapping);
    device->MoveCursor(c.screen.x, c.screen.y);
    EXPECT_EQ(manager.GetCursorPosition(), c.game) << c.mapping.displayWidth << " " << c.screen.x << "," << c.screen.y;
  }
}

TEST_F(InputManagerTest, SettingTheCursorFromGameCoordinatesMovesTheSystemCursor) {
  Display(Input::ScreenMapping{0, 1280, 1024, 1024, 576});
  // Inverse of the mapping above: -41 / 0.8 + 152 = 100.75, which gives y 100, and (512, 288)
  // gives (640, 360 + 152).
  manager.SetCursorPosition(Input::Point{0, -41});
  EXPECT_EQ(device->cursorX, 0);
  EXPECT_EQ(device->cursorY, 100);
  manager.SetCursorPosition(Input::Point{512, 288});
  EXPECT_EQ(device->cursorX, 640);
  EXPECT_EQ(device->cursorY, 512);
  Display(Input::ScreenMapping{1, 1024, 576, 1024, 576});
  manager.SetCursorPosition(Input::Point{460, 320});
  EXPECT_EQ(device->cursorX, 460);
  EXPECT_EQ(device->cursorY, 320);
}

TEST_F(InputManagerTest, MoveEventsCarryTheFullScreenGamePosition) {
  Display(Input::ScreenMapping{0, 1920, 1080, 1024, 576});
  Frame();
  device->MoveCursor(960, 540);
  EXPECT_EQ(Frame(), Events{"A Move 512,288"});
  // Only the current position takes the mapped point; the previous position is expected to stay at
  // zero after this single move.
  EXPECT_EQ(manager.previousPosition, Input::Point{});
  EXPECT_EQ(manager.position, (Input::Point{512, 288}));
}

struct DoubleClickCase {
  const char* name;
  Input::ScreenMapping mapping;
  // Fields: the two presses in window pixels, an optional pointer placement in game coordinates
  // between them, and the expected click count of the second press.
  Input::Point first;  // the presses, in the window's pixels
  Input::Point second;
  bool putsPointer;  // between the clicks the game puts the pointer on the game's point below
  Input::Point put;
  int clicks;  // the second press's place in its run of clicks
};

// The platform measures a double click's distance in the window's pixels, and so does the
// game, whatever the picture is scaled by: a full screen larger than the game, one smaller,
// and after the game has put the pointer elsewhere.
TEST_F(InputManagerTest, TheDoubleClicksDistanceIsMeasuredInTheWindowsPixels) {
  // A fake clock starting at 1000 ms keeps the time between clicks under the test's control.
  Platform::FakeClock clock{1000};
  const Input::ScreenMapping large{0, 1920, 1080, 1024, 576}, small{0, 800, 450, 1024, 576};
  // In window pixels, 32 still counts as a double click and 33 does not, whatever the scale. After
  // the game puts the pointer at (612, 288), which is x 1147 on the 1920-wide screen, the distance
  // is measured from that put point.
  const DoubleClickCase cases[] = {
      {"one to one, 32 pixels", {1, 1024, 576, 1024, 576}, {500, 300}, {532, 268}, false, {}, 2},
      {"one to one, 33 pixels", {1, 1024, 576, 1024, 576}, {500, 300}, {533, 300}, false, {}, 1},
      {"scaled up, 50 pixels", large, {960, 540}, {1010, 540}, false, {}, 1},
      {"scaled up, 30 pixels", large, {960, 540}, {960, 570}, false, {}, 2},
      {"scaled down, 30 pixels", small, {400, 225}, {430, 195}, false, {}, 2},
      {"scaled down, 40 pixels", small, {400, 225}, {400, 265}, false, {}, 1},
      {"scaled up, at the pointer put", large, {960, 540}, {1147, 540}, true, {612, 288}, 2},
      {"scaled up, 40 pixels from the pointer put", large, {960, 540}, {1187, 540}, true, {612, 288}, 1},
  };
  // A click spans three polls: moving the pointer, pressing, and releasing, so each edge is seen
  // in its own frame.
  const auto click = [this](Input::Point at) {
    device->MoveCursor(at.x, at.y);
    Frame();
    device->PressButton(0);
    Frame();
    device->ReleaseButton(0);
    Frame();
  };
  for (const DoubleClickCase& c : cases) {
    SCOPED_TRACE(c.name);
    Display(c.mapping);
    // One second is added before each case, so no click from the previous case can pair with this
    // one.
    clock.Advance(1000);  // no click of the case before is part of this one
    click(c.first);
    ASSERT_EQ(manager.ClickCount(0), 1);
    if (c.putsPointer) manager.SetCursorPosition(c.put);
    click(c.second);
    EXPECT_EQ(manager.ClickCount(0), c.clicks);
  }
}
