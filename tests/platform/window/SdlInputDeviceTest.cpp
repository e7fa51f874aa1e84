#include "platform/window/SdlInputDevice.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/window/EventPump.h"
#include "platform/window/Window.h"
#include "support/ScopedVariable.h"
#include "support/XDisplays.h"

namespace {

class SdlInputDeviceTest : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    window = SDL_CreateWindow("input", 0, 0, 1024, 576, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override {
    SDL_DestroyWindow(window);
    SDL_Quit();
  }

  void PushWheel(Uint32 windowId, int y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = windowId;
    event.wheel.y = y;
    event.wheel.direction = direction;
    SDL_PushEvent(&event);
  }

  // Key 28 (Return) and the left and right buttons at one read, as "K", "L", "R" or "-".
  std::string Read(Platform::SdlInputDevice& device) {
    std::uint8_t keys[Platform::InputDevice::kKeyCount] = {};
    Platform::MouseState mouse;
    device.GetKeyboardState(keys);
    device.GetMouseState(mouse);
    return std::string(keys[kReturn] ? "K" : "-") + (mouse.rgbButtons[0] ? "L" : "-") + (mouse.rgbButtons[1] ? "R" : "-");
  }

  static constexpr int kReturn = 28;
  SDL_Window* window = nullptr;
};

}  // namespace

TEST_F(SdlInputDeviceTest, WheelSumsTheNotchesOverTheWindowUntilRead) {
  {
    Platform::SdlInputDevice device(window);
    ASSERT_TRUE(device.CreateDevice(Platform::InputDevice::Kind::Mouse));
    Uint32 id = SDL_GetWindowID(window);
    PushWheel(id, 1);
    PushWheel(id, 2);
    PushWheel(id, 1, SDL_MOUSEWHEEL_FLIPPED);
    PushWheel(id + 100, 5);
    Platform::MouseState state;
    device.GetMouseState(state);
    EXPECT_EQ(state.lZ, 240);
    Platform::MouseState again;
    device.GetMouseState(again);
    EXPECT_EQ(again.lZ, 0);
  }
  // A device gone no longer hears the wheel; the next one hears only what comes after it.
  PushWheel(SDL_GetWindowID(window), 1);
  Platform::SdlInputDevice later(window);
  ASSERT_TRUE(later.CreateDevice(Platform::InputDevice::Kind::Mouse));
  PushWheel(SDL_GetWindowID(window), 1);
  Platform::MouseState state;
  later.GetMouseState(state);
  EXPECT_EQ(state.lZ, 120);
}

TEST_F(SdlInputDeviceTest, WithoutAWindowNothingCanBeBoundOrAcquired) {
  Platform::SdlInputDevice device(nullptr);
  EXPECT_TRUE(device.CreateDevice(Platform::InputDevice::Kind::Keyboard));
  EXPECT_FALSE(device.SetCooperativeLevel(Platform::InputDevice::Kind::Keyboard));
  EXPECT_FALSE(device.Acquire(Platform::InputDevice::Kind::Keyboard));
  Platform::SdlInputDevice bound(window);
  EXPECT_TRUE(bound.SetCooperativeLevel(Platform::InputDevice::Kind::Mouse));
}

// A tap or a click quicker than a frame still reads as a press and then a release, and a
// release and new press between two reads as a release and then a press.
TEST_F(SdlInputDeviceTest, KeysAndButtonsChangeOnceAReadInTheOrderOfTheirEvents) {
  Platform::SdlInputDevice device(window);
  ASSERT_TRUE(device.CreateDevice(Platform::InputDevice::Kind::Keyboard));
  ASSERT_TRUE(device.CreateDevice(Platform::InputDevice::Kind::Mouse));
  Platform::EventPump::QueueKeyDown(kReturn);
  Platform::EventPump::QueueKeyUp(kReturn);
  Platform::EventPump::QueueButton(0, true);
  Platform::EventPump::QueueButton(0, false);
  EXPECT_EQ(Read(device), "KL-");
  EXPECT_EQ(Read(device), "---");
  EXPECT_EQ(Read(device), "---");

  Platform::EventPump::QueueButton(1, true);
  Platform::EventPump::QueueKeyDown(kReturn);
  Platform::EventPump::QueueKeyDown(kReturn);  // a key repeat
  EXPECT_EQ(Read(device), "K-R");
  Platform::EventPump::QueueButton(1, false);
  Platform::EventPump::QueueButton(1, true);
  Platform::EventPump::QueueKeyUp(kReturn);
  EXPECT_EQ(Read(device), "---");
  EXPECT_EQ(Read(device), "--R");
  EXPECT_EQ(Read(device), "--R");
}

// The double click the device reports is the one SDL counts a button's clicks by.
TEST_F(SdlInputDeviceTest, TheDoubleClickIsTheOneSdlCountsClicksBy) {
  Platform::SdlInputDevice device(window);
  const auto rule = [&device] {
    const Platform::DoubleClickRule read = device.GetDoubleClickRule();
    return std::pair{read.time, read.distance};
  };
  SDL_ResetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_TIME);
  SDL_ResetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_RADIUS);
  if (!SDL_GetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_TIME) && !SDL_GetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_RADIUS)) {
    EXPECT_EQ(rule(), (std::pair{500u, 32}));
  }
  SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_TIME, "250");
  SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_RADIUS, "4");
  EXPECT_EQ(rule(), (std::pair{250u, 4}));
  SDL_ResetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_TIME);
  SDL_ResetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_RADIUS);
}

TEST_F(SdlInputDeviceTest, InputOfAnotherWindowOrWhileInTheBackgroundIsNotReplayed) {
  Platform::SdlInputDevice device(window);
  ASSERT_TRUE(device.CreateDevice(Platform::InputDevice::Kind::Keyboard));
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.windowID = SDL_GetWindowID(window) + 100;
  key.key.keysym.scancode = SDL_SCANCODE_RETURN;
  SDL_PushEvent(&key);
  EXPECT_EQ(Read(device), "---");

  // The hidden window has no focus: the device is not acquired, and the tap that came
  // meanwhile is not read later as a press.
  Platform::EventPump::QueueKeyDown(kReturn);
  Platform::EventPump::QueueKeyUp(kReturn);
  EXPECT_FALSE(device.Acquire(Platform::InputDevice::Kind::Keyboard));
  EXPECT_EQ(Read(device), "---");
}

// On an X server each shape shows as a pointer of its own over the window, and a shape set
// again as it is sends the server nothing: a page that asks for its shape at every frame does
// not define the window's cursor anew at each.
TEST_F(SdlInputDeviceTest, EachShapeShowsOverTheWindowAndOneSetAgainSendsTheXServerNothing) {
  SDL_DestroyWindow(window);
  window = nullptr;
  SDL_Quit();
  const TestSupport::VirtualXDisplay server;
  if (server.Name().empty()) GTEST_SKIP() << "Xvfb could not start";
  const TestSupport::ScopedVariable driver("SDL_VIDEODRIVER", "x11"), display("DISPLAY", server.Name().c_str());
  const TestSupport::XScreenReader screen(server.Name());
  ASSERT_TRUE(screen.Connected());
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
  {
    Platform::Window shown;
    ASSERT_TRUE(shown.Create("input", 320, 180));
    shown.Show();
    Platform::SdlInputDevice device(shown.Handle());
    device.SetCursorPosition(160, 90);
    const TestSupport::XScreenReader::Pointer unset = screen.PointerShown();
    ASSERT_GT(unset.width, 0) << "the X server does not tell the pointer's picture";
    auto sent = [&](int frames, Platform::PointerShape shape) {
      std::uint64_t before = 0, after = 0;
      EXPECT_TRUE(shown.RequestsSent(before));
      for (int frame = 0; frame < frames; ++frame) {
        device.SetCursorShape(shape);
        device.ShowCursor(true);
      }
      EXPECT_TRUE(shown.RequestsSent(after));
      return after - before;
    };
    // The window's requests and the reader's reach the server on two connections.
    auto shownOnceChanged = [&](const TestSupport::XScreenReader::Pointer& from) {
      TestSupport::XScreenReader::Pointer now = screen.PointerShown();
      for (int tries = 0; tries < 200 && now == from; ++tries) {
        usleep(5000);
        now = screen.PointerShown();
      }
      return now;
    };
    std::vector<TestSupport::XScreenReader::Pointer> pictures{unset};
    for (Platform::PointerShape shape :
         {Platform::PointerShape::Hand, Platform::PointerShape::Arrow, Platform::PointerShape::IBeam}) {
      const int index = static_cast<int>(shape);
      EXPECT_GT(sent(1, shape), 0u) << "shape " << index << " set";
      const TestSupport::XScreenReader::Pointer picture = shownOnceChanged(pictures.back());
      EXPECT_EQ(std::count(pictures.begin(), pictures.end(), picture), 0)
          << "shape " << index << " shows as the window's pointer before it or a shape set before it";
      pictures.push_back(picture);
      EXPECT_EQ(sent(5, shape), 0u) << "shape " << index << " set again at 5 frames";
      EXPECT_TRUE(screen.PointerShown() == picture) << "shape " << index << " set again";
    }
  }
  SDL_Quit();
}
