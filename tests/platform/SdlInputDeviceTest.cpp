/*
 * Checks that the SDL input device sums mouse wheel events addressed to its own window, reported
 * as notches of 120, until they are read. It also checks that a device without a window can be
 * created but neither bound nor acquired. The fixture brings up SDL video and events with a hidden
 * window before each test and shuts them down after it.
 */
#include "platform/SdlInputDevice.h"

#include <gtest/gtest.h>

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

  // Puts a wheel event on SDL's queue as if it came from the window with this id; flipped
  // direction marks the motion as inverted.
  void PushWheel(Uint32 windowId, int y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = windowId;
    event.wheel.y = y;
    event.wheel.direction = direction;
    SDL_PushEvent(&event);
  }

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
    // 1 + 2 notches, minus 1 for the flipped one, gives 2 notches of 120. The event for another
    // window id is not counted.
    EXPECT_EQ(state.lZ, 240);
    Platform::MouseState again;
    device.GetMouseState(again);
    // Reading clears the sum, so a second read sees no motion.
    EXPECT_EQ(again.lZ, 0);
  }
  // A device gone no longer hears the wheel; the next one hears only what comes after it.
  PushWheel(SDL_GetWindowID(window), 1);
  Platform::SdlInputDevice later(window);
  ASSERT_TRUE(later.CreateDevice(Platform::InputDevice::Kind::Mouse));
  PushWheel(SDL_GetWindowID(window), 1);
  Platform::MouseState state;
  later.GetMouseState(state);
  // The notch pushed before this device was created is not counted; only the one pushed after it,
  // 120, is.
  EXPECT_EQ(state.lZ, 120);
}

TEST_F(SdlInputDeviceTest, WithoutAWindowNothingCanBeBoundOrAcquired) {
  Platform::SdlInputDevice device(nullptr);
  // Creating needs no window; setting the cooperative level and acquiring do.
  EXPECT_TRUE(device.CreateDevice(Platform::InputDevice::Kind::Keyboard));
  EXPECT_FALSE(device.SetCooperativeLevel(Platform::InputDevice::Kind::Keyboard));
  EXPECT_FALSE(device.Acquire(Platform::InputDevice::Kind::Keyboard));
  Platform::SdlInputDevice bound(window);
  EXPECT_TRUE(bound.SetCooperativeLevel(Platform::InputDevice::Kind::Mouse));
}
