#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound/SoundDevice.h"
#include "platform/system/Clock.h"
#include "platform/system/LogOutput.h"
#include "platform/system/WallClock.h"
#include "platform/system/WebBrowser.h"
#include "platform/window/FakeInputDevice.h"

// Drives the whole engine headless: starts it on a game folder with a stepped clock,
// runs frames with scripted keyboard and mouse, and shuts it down the way a confirmed
// close does.
namespace Objects {
class ObjectManager;
}

// A board of the whole 1024 x 576 screen in one colour at the bottom of the stage.
void AddColourBackground(Objects::ObjectManager& stage, std::uint32_t colour);

class Harness {
public:
  // `executableFolder` stands for the folder the game's executable would be in.
  explicit Harness(const std::string& executableFolder);
  ~Harness();

  bool Start();
  // Advances the clock by one frame interval and runs one turn of the message loop.
  void RunFrames(int count, unsigned millisecondsPerFrame = 17);
  // Runs frames until the condition holds, at most `maxFrames`; whether it holds.
  bool RunUntil(const std::function<bool()>& condition, int maxFrames = 600);
  // The cursor moved to the point, then the left button pressed and released there, a
  // frame for each step.
  void Click(int x, int y);
  void Stop();
  bool Running() const { return running; }
  // The screen target's pixels, B, G, R, A rows top first, alpha forced to 255.
  bool ReadScreen(std::vector<std::uint8_t>& pixels, int& width, int& height) const;
  // Writes the screen target as a PNG file.
  bool SaveScreenPng(const std::string& path) const;

  Platform::FakeClock clock{1000};
  // The date the saves show and the engine seeds its random numbers with: 1 April 2025,
  // 10:30, nine hours east of UTC, whatever the machine's clock and time zone.
  Platform::FakeWallClock calendar{1743471000, 9 * 3600};
  // What the engine reads as keyboard and mouse while the harness lives.
  std::shared_ptr<Platform::FakeInputDevice> input = Platform::FakeInputDevice::Install();
  // The web pages the game asked the browser for; none is opened.
  Platform::WebAddressRecorder browser;
  // The engine's sounds play silently by the stepped clock, not by the real time between
  // frames.
  Platform::SilentSoundOutput speakers;
  // Every line the engine logged, read without the debug window.
  Platform::LogRecorder log;

private:
  bool running = false;
};
