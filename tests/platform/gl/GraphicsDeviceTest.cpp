/*
 * Drives the graphics device through the test base: boards filled on the CPU are drawn inside
 * frames, and the screen target and back buffer are read back afterwards. The identity test runs
 * one scripted scene twice. The first run makes the device draw every frame in full; the second
 * lets it reuse unchanged and partly changed frames. The pixels must match frame for frame, and
 * the second run must reuse a minimum number of frames. Other tests cover showing a frame again
 * only when the window is exposed, another GL context being current, reading the screen mid-frame,
 * and textures changed between draws or by another thread.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "graphics/GraphicsTestBase.h"
#include "input/MouseDecorater.h"
#include "objects/BoardObject.h"

namespace {

constexpr int kTargetWidth = 320;
constexpr int kTargetHeight = 180;

class GraphicsDeviceTest : public GraphicsTestBase {
protected:
  // Every test here starts with a 320 by 180 screen target.
  void SetUp() override { Start(kTargetWidth, kTargetHeight); }

  // Writes `pixel(x, y)` (B, G, R, A as one value) into every texel of a texture.
  static void Fill(Platform::DeviceTexture& texture, const std::function<std::uint32_t(int, int)>& pixel) {
    Platform::LockedRect locked;
    ASSERT_TRUE(texture.LockRect(0, 0, texture.Width(), texture.Height(), locked));
    for (int y = 0; y < texture.Height(); ++y)
      for (int x = 0; x < texture.Width(); ++x) {
        const std::uint32_t value = pixel(x, y);
        // The value's bytes go in lowest first, so 0xAARRGGBB lands as B, G, R, A. Rows are
        // stepped by Pitch, which may be wider than four bytes per texel.
        for (int c = 0; c < 4; ++c) locked.pBits[y * locked.Pitch + x * 4 + c] = static_cast<std::uint8_t>(value >> (8 * c));
      }
    texture.UnlockRect();
  }

  // Creates a board whose texture matches its size, fills it pixel by pixel and places it at (x,
  // y).
  Drawing::TextureBoard* Filled(int width, int height, int x, int y, const std::function<std::uint32_t(int, int)>& pixel) {
    Drawing::TextureBoard* board = Boards().CreateBoardFromMemory(width, height, width, height);
    EXPECT_NE(board, nullptr);
    Fill(*board->texture->d3dTexture, pixel);
    board->x = x;
    board->y = y;
    return board;
  }

  static std::function<std::uint32_t(int, int)> Plain(std::uint32_t argb) {
    return [argb](int, int) { return argb; };
  }

  // Checks red, green and blue only; alpha is not compared.
  static void ExpectColour(const Rgba& pixel, int r, int g, int b) {
    EXPECT_EQ(pixel.r, r);
    EXPECT_EQ(pixel.g, g);
    EXPECT_EQ(pixel.b, b);
  }

  static Scenes::SceneManager& SceneManager() { return *Scenes::SceneManager::GetInstance(); }
};

// What one frame left: the screen target, the back buffer and what the frame captured.
struct FramePixels {
  std::vector<std::uint8_t> screen;
  std::vector<std::uint8_t> back;
  std::vector<std::uint8_t> capture;
};

class FrameIdentityTest : public GraphicsDeviceTest {
protected:
  // One scripted scene: still frames, a moving, turned and scaled board, blend modes,
  // pictures edited on the CPU (also between two draws of one frame) and from another
  // thread, a fade and a colour that each start opaque over everything, captures of the screen before and during a frame, a board released
  // right after it was drawn, a moving drawn cursor and a trip to full screen and back.
  std::vector<FramePixels> RunScript(bool drawEveryFrame) {
    // With true the device draws every frame in full, which the identity test uses as the
    // reference for the reusing run.
    Device().SetDrawEveryFrame(drawEveryFrame);
    auto* cursors = Input::MouseDecorater::GetInstance();
    std::mutex movieLock;
    // The movie texture is shared by a board and filled from another thread under movieLock, which
    // the frame also takes while drawing the movie.
    auto movieTexture = [&] {
      Platform::DeviceResult result;
      return Device().CreateTexture(64, 36, Platform::PixelFormat::A8R8G8B8, false, result);
    }();
    Drawing::TextureBoard* background = Filled(kTargetWidth, kTargetHeight, 0, 0, [](int x, int y) {
      // Red from x and green from y make neighbouring pixels differ, so a region copied from the
      // wrong place would show as a difference.
      return 0xFF000000u | static_cast<std::uint32_t>(x * 255 / kTargetWidth) << 16 | static_cast<std::uint32_t>(y) << 8 | 0x40u;
    });
    Drawing::TextureBoard* box = Filled(300, 60, 10, 110, Plain(0xA0203040u));
    std::vector<Drawing::TextureBoard*> small;
    for (int i = 0; i < 6; ++i)
      small.push_back(Filled(16, 16, 20 + i * 40, 20, [i](int x, int y) {
        // A disc where the squared distance from (8, 8) is under 50, about radius 7, partly
        // transparent; outside it the texel is zero, fully transparent.
        return (x - 8) * (x - 8) + (y - 8) * (y - 8) < 50 ? 0xC0000000u | static_cast<std::uint32_t>(i * 40) << 16 | 0x80u : 0u;
      }));
    // A checkerboard of 4-pixel squares alternating an opaque colour with a half-transparent one.
    Drawing::TextureBoard* mover = Filled(24, 24, 0, 60, [](int x, int y) { return (x ^ y) & 4 ? 0xFFFF2000u : 0x8000FF40u; });
    Drawing::TextureBoard* glyph = Filled(32, 16, 200, 50, [](int x, int) { return x % 3 ? 0xFF000000u : 0u; });
    Drawing::TextureBoard* movie = Boards().CreateBoardSharingTexture(64, 36, 64, 36, movieTexture);
    movie->x = 240;
    movie->y = 120;
    Objects::BoardObject cursor;
    cursor.board = Filled(8, 8, 0, 0, Plain(0xFF00FFFFu));
    cursor.x = cursor.y = 50.0f;
    cursor.alpha = 255;
    cursors->current = &cursor;
    Drawing::TextureBoard* fade = nullptr;
    // A colour without a picture over the whole screen, opaque and then half through.
    Drawing::TextureBoard* cover = Boards().CreateBlankBoard(kTargetWidth, kTargetHeight, 0);
    cover->vertex->colorLeftTop = cover->vertex->colorRightTop = 0xFF102030u;
    cover->vertex->colorLeftBottom = cover->vertex->colorRightBottom = 0xFF302010u;

    std::vector<FramePixels> frames;
    // Frames 4 to 9 move the mover, 10 and 11 turn and scale it, 12 and 13 change blend modes, 14
    // refills the glyph, 16 and 17 refill the movie from another thread, and 18 to 20 fade the
    // box. From 21 a screen board fades out; 25 moves the cursor, 26 draws a passing board, 29 and
    // 33 switch full screen, and 36 and 37 draw the cover.
    for (int frame = 0; frame < 41; ++frame) {
      FramePixels pixels;
      // The frame's update.
      if (frame >= 4 && frame < 10) mover->x += 7;
      if (frame == 10 || frame == 11) {
        mover->rotationZ += 0.3f;
        mover->scale = 1.5f;
      }
      if (frame == 12) small[2]->blendMode = Drawing::Additive;
      if (frame == 13) small[3]->blendMode = Drawing::ReverseSubtract;
      if (frame == 14) Fill(*glyph->texture->d3dTexture, [](int x, int y) { return (x + y) % 4 ? 0xFF0000A0u : 0u; });
      if (frame == 16 || frame == 17)
        std::thread([&] {
          std::lock_guard<std::mutex> guard(movieLock);
          Fill(*movieTexture, Plain(frame == 16 ? 0xFF30C030u : 0xFFC03030u));
        }).join();
      if (frame >= 18 && frame < 21) box->vertex->alpha = static_cast<std::uint8_t>(box->vertex->alpha - 60);
      if (frame == 21) {
        // The screen board is taken before this frame is drawn, and its texture is read into the
        // frame's capture.
        fade = Boards().CreateScreenBoard(0);
        EXPECT_TRUE(fade->texture->d3dTexture->Read(pixels.capture));
      }
      // Opaque on its first frame, the fade hides every draw under it.
      if (fade) fade->vertex->alpha = static_cast<std::uint8_t>(std::max(0, 255 - (frame - 21) * 80));
      if (frame == 25) cursor.x += 30.0f;
      if (frame == 29 || frame == 33) {
        // Full screen goes on at frame 29 and off at frame 33.
        SetFullscreenOption(frame == 29 ? 1 : 0);
        SceneManager().deviceReady = 0;
      }
      // The mover also moves on the frames just after each switch, so a frame right after one has
      // something new.
      if (frame == 30 || frame == 31 || frame == 35) mover->y += 5;

      DrawFrame([&] {
        background->Draw(nullptr);
        box->Draw(nullptr);
        for (auto* board : small) board->Draw(nullptr);
        mover->Draw(nullptr);
        glyph->Draw(nullptr);
        // Frame 15 refills the glyph and moves it between two draws; each draw must show the
        // picture it had when drawn.
        if (frame == 15) {
          // A glyph redrawn within the frame: the first draw keeps the earlier picture.
          Fill(*glyph->texture->d3dTexture, [](int x, int) { return x % 2 ? 0xFFA00000u : 0xFF0000FFu; });
          glyph->y += 20;
          glyph->Draw(nullptr);
        }
        {
          std::lock_guard<std::mutex> guard(movieLock);
          movie->Draw(nullptr);
        }
        if (frame == 24) {
          // Frame 24 reads the screen target mid-frame, after the movie and before the fade.
          EXPECT_TRUE(Device().GetRenderTargetData(*Graphics().screen->target, pixels.capture));
        }
        if (frame == 26) {
          Drawing::TextureBoard* passing = Filled(20, 20, 150, 5, Plain(0xFF808000u));
          passing->Draw(nullptr);
          Boards().ReleaseBoard(passing);
        }
        if (fade) fade->Draw(nullptr);
        if (frame == 36 || frame == 37) {
          cover->vertex->alpha = static_cast<std::uint8_t>(frame == 36 ? 255 : 128);
          cover->Draw(nullptr);
        }
      });
      // Both reads happen after the frame is finished.
      pixels.screen = ReadTarget();
      pixels.back = ReadBackBuffer();
      frames.push_back(std::move(pixels));
    }
    cursors->current = nullptr;
    for (auto* board : {background, box, mover, glyph, movie, fade, cover}) Boards().ReleaseBoard(board);
    for (auto* board : small) Boards().ReleaseBoard(board);
    return frames;
  }
};

// The first byte where two pictures differ, as a message; empty when they are equal.
std::string Difference(const std::vector<std::uint8_t>& expected, const std::vector<std::uint8_t>& actual) {
  // Different sizes are reported before any bytes are compared.
  if (expected.size() != actual.size())
    return "sizes " + std::to_string(expected.size()) + " and " + std::to_string(actual.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    if (expected[i] != actual[i])
      return "byte " + std::to_string(i) + ": " + std::to_string(expected[i]) + " and " + std::to_string(actual[i]);
  return "";
}

TEST_F(FrameIdentityTest, ReusedFramesGiveTheSamePixelsAsDrawingEveryFrame) {
  const std::vector<FramePixels> drawn = RunScript(true);
  // Drawing every frame must leave both reuse counts at zero.
  EXPECT_EQ(Device().Counts().unchanged + Device().Counts().partial, 0u);
  const Platform::GraphicsDevice::FrameCounts before = Device().Counts();
  const std::vector<FramePixels> reused = RunScript(false);
  // The reusing run must count at least 8 unchanged and 10 partly changed frames over the 41.
  EXPECT_GE(Device().Counts().unchanged - before.unchanged, 8u);
  EXPECT_GE(Device().Counts().partial - before.partial, 10u);

  ASSERT_EQ(drawn.size(), reused.size());
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    EXPECT_EQ(Difference(drawn[i].screen, reused[i].screen), "") << "screen target, frame " << i;
    EXPECT_EQ(Difference(drawn[i].back, reused[i].back), "") << "back buffer, frame " << i;
    EXPECT_EQ(Difference(drawn[i].capture, reused[i].capture), "") << "capture, frame " << i;
  }
  // The script's changes reach the screen.
  EXPECT_NE(drawn[3].screen, drawn[4].screen);
  EXPECT_NE(drawn[16].screen, drawn[17].screen);
  EXPECT_EQ(drawn[27].screen, drawn[28].screen);
  // The drawn cursor moves on the back buffer alone.
  EXPECT_EQ(At(drawn[25].back, kTargetWidth, 82, 52).r, 0);
  EXPECT_EQ(At(drawn[25].back, kTargetWidth, 82, 52).g, 255);
  EXPECT_NE(At(drawn[24].back, kTargetWidth, 82, 52).g, 255);
}

TEST_F(GraphicsDeviceTest, AFrameThatShowsNothingNewIsShownAgainOnlyWhenTheWindowIsUncovered) {
  Drawing::TextureBoard* board = Filled(10, 10, 5, 5, Plain(0xFFFF0000u));
  auto frame = [&] { DrawFrame([&] { board->Draw(nullptr); }); };
  frame();
  const Platform::GraphicsDevice::FrameCounts first = Device().Counts();
  frame();
  frame();
  // The two repeated frames count as unchanged and are not shown again.
  EXPECT_EQ(Device().Counts().unchanged, first.unchanged + 2);
  EXPECT_EQ(Device().Counts().shown, first.shown);

  SDL_Event exposed{};
  exposed.type = SDL_WINDOWEVENT;
  exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
  exposed.window.windowID = SDL_GetWindowID(window.Handle());
  // An exposed event for the device's own window makes the next frame be shown once, though it is
  // unchanged.
  SDL_PushEvent(&exposed);
  frame();
  EXPECT_EQ(Device().Counts().unchanged, first.unchanged + 3);
  EXPECT_EQ(Device().Counts().shown, first.shown + 1);
  frame();
  // Without a new exposure, a further unchanged frame is not shown.
  EXPECT_EQ(Device().Counts().shown, first.shown + 1);
  ExpectColour(TargetAt(ReadTarget(), 7, 7), 255, 0, 0);
}

TEST_F(GraphicsDeviceTest, DrawingSurvivesAnotherCurrentContext) {
  // The debug window has its own context; make it current behind the device's back.
  SDL_Window* other = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  ASSERT_NE(other, nullptr);
  SDL_GLContext context = SDL_GL_CreateContext(other);
  ASSERT_NE(context, nullptr);
  Drawing::TextureBoard* red = Filled(10, 10, 4, 4, Plain(0xFFFF0000u));
  // The other context is made current before the frame and again before reading, so both drawing
  // and reading must work whichever context is current.
  SDL_GL_MakeCurrent(other, context);
  DrawFrame([&] { red->Draw(nullptr); });
  SDL_GL_MakeCurrent(other, context);
  ExpectColour(TargetAt(ReadTarget(), 5, 5), 255, 0, 0);
  SDL_GL_MakeCurrent(other, nullptr);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(other);
}

TEST_F(GraphicsDeviceTest, ReadingTheScreenWithinAFrameSeesTheDrawsMadeSoFar) {
  Drawing::TextureBoard* red = Filled(10, 10, 5, 5, Plain(0xFFFF0000u));
  Drawing::TextureBoard* blue = Filled(10, 10, 5, 5, Plain(0xFF0000FFu));
  std::vector<std::uint8_t> during;
  DrawFrame([&] {
    red->Draw(nullptr);
    EXPECT_TRUE(Device().GetRenderTargetData(*Graphics().screen->target, during));
    blue->Draw(nullptr);
  });
  ExpectColour(TargetAt(during, 7, 7), 255, 0, 0);
  // Pixel (20, 7) lies outside the board and still holds the white clear.
  ExpectColour(TargetAt(during, 20, 7), 255, 255, 255);
  ExpectColour(TargetAt(ReadTarget(), 7, 7), 0, 0, 255);
}

TEST_F(GraphicsDeviceTest, ATextureChangedBetweenTwoDrawsOfOneFrameShowsEachPicture) {
  Drawing::TextureBoard* board = Filled(10, 10, 0, 0, Plain(0xFFFF0000u));
  DrawFrame([&] {
    board->Draw(nullptr);
    // Refilling between the two draws: the first must keep red and the second show green.
    Fill(*board->texture->d3dTexture, Plain(0xFF00FF00u));
    board->x = 20;
    board->Draw(nullptr);
  });
  auto pixels = ReadTarget();
  ExpectColour(TargetAt(pixels, 5, 5), 255, 0, 0);
  ExpectColour(TargetAt(pixels, 25, 5), 0, 255, 0);
}

TEST_F(GraphicsDeviceTest, ABoardReleasedRightAfterItWasDrawnStillShowsInThatFrame) {
  DrawFrame([&] {
    Drawing::TextureBoard* passing = Filled(10, 10, 30, 30, Plain(0xFF0000FFu));
    passing->Draw(nullptr);
    // The board is released inside the frame right after its draw.
    Boards().ReleaseBoard(passing);
  });
  ExpectColour(TargetAt(ReadTarget(), 35, 35), 0, 0, 255);
}

TEST_F(GraphicsDeviceTest, APictureWrittenByAnotherThreadShowsOnTheNextFrame) {
  std::mutex frameLock;
  Platform::DeviceResult result;
  auto texture = Device().CreateTexture(16, 16, Platform::PixelFormat::A8R8G8B8, false, result);
  Drawing::TextureBoard* board = Boards().CreateBoardSharingTexture(16, 16, 16, 16, texture);
  // Green comes twice in a row, so a frame whose texture was written with the same colour must
  // still show it. Each fill finishes on its thread before the frame is drawn.
  for (std::uint32_t colour : {0xFFFF0000u, 0xFF00FF00u, 0xFF00FF00u, 0xFF0000FFu}) {
    std::thread([&] {
      std::lock_guard<std::mutex> guard(frameLock);
      Fill(*texture, Plain(colour));
    }).join();
    DrawFrame([&] {
      std::lock_guard<std::mutex> guard(frameLock);
      board->Draw(nullptr);
    });
    // Splits the 0xAARRGGBB colour into red, green and blue to compare with the pixel.
    ExpectColour(TargetAt(ReadTarget(), 8, 8), (colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
  }
}

}  // namespace
