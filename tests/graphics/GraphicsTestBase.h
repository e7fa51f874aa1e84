#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "graphics/DirectXGraphics.h"
#include "graphics/TextureBoardManager.h"
#include "platform/sound/SoundDevice.h"
#include "platform/system/LogOutput.h"
#include "platform/window/Session.h"
#include "platform/window/Window.h"
#include "scenes/SceneManager.h"
#include "support/GameFolder.h"

// The engine's drawing path headless: settings, the main window, the graphics object and
// the scene manager (with the board manager and the debug log) over a scene whose render
// runs the test's drawing. Frames go through the scene manager's own draw step.
class GraphicsTestBase : public ::testing::Test {
protected:
  struct Rgba {
    int r, g, b, a;
  };

  static void SetUpTestSuite();
  void TearDown() override;

  // Starts the engine with a game of the given size; `fullscreen` is the player's option.
  void Start(int gameWidth, int gameHeight, int fullscreen = 0);
  // Sets the player's full-screen option.
  static void SetFullscreenOption(int value);
  // Runs frames until one has been drawn with `render` inside the screen target.
  void DrawFrame(const std::function<void()>& render);
  // The same, giving the screen target's pixels afterwards.
  std::vector<std::uint8_t> Drawn(const std::function<void()>& render);

  // Pixels of the screen target or of the back buffer, alpha as stored.
  std::vector<std::uint8_t> ReadTarget() const;
  std::vector<std::uint8_t> ReadBackBuffer() const;
  static Rgba At(const std::vector<std::uint8_t>& pixels, int width, int x, int y);
  Rgba TargetAt(const std::vector<std::uint8_t>& pixels, int x, int y) const { return At(pixels, gameWidth, x, y); }
  // The colour the screen target is cleared to each frame: white.
  static bool IsClear(const Rgba& pixel) { return pixel.r == 255 && pixel.g == 255 && pixel.b == 255; }
  // Pixels of the screen target's rectangle for which the test holds.
  int CountPixels(const std::vector<std::uint8_t>& pixels, int left, int top, int width, int height,
                  const std::function<bool(const Rgba&)>& test) const;

  std::string Log() const;
  void ClearLog();
  // A picture written by the fixture tool for this test process.
  static std::string Image(const std::string& name);
  // Copies a file into the game's texture folder under a relative path ("UI/sheet.png"),
  // where objects look for their images.
  void InstallTexture(const std::string& source, const std::string& relative) const;

  Drawing::TextureBoardManager& Boards() const { return *Drawing::TextureBoardManager::GetInstance(); }
  Drawing::DirectXGraphics& Graphics() const { return *graphics; }
  Platform::GraphicsDevice& Device() const { return *graphics->device; }

  int gameWidth = 0;
  int gameHeight = 0;
  Platform::Window window;

private:
  static std::string imageFolder;
  Platform::LogRecorder log;
  std::unique_ptr<TestSupport::GameFolder> folder;
  // The scenes' sounds play silently by the engine clock, as under the harness.
  Platform::SilentSoundOutput speakers;
  std::unique_ptr<Drawing::DirectXGraphics> graphics;
  std::unique_ptr<Scenes::SceneManager> scenes;
  Platform::Session session;
};
