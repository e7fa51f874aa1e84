// The cost of a frame's bookkeeping against the number of its draws: N letters of 16 x 16,
// each its own glyph texture, drawn into N / 250 layers (render targets as large as the
// screen), the layers onto the screen target and the screen onto the cleared back buffer,
// as the scene manager draws a frame; so the frame has about as many targets (textures it
// draws into or samples) as draws. Two figures, each in microseconds per draw, which stay
// flat as the draws grow when the bookkeeping costs in proportion to them:
//   repeated  the frame drawn again through the device: recorded, compared with the frame
//             before and, being the same, not carried out
//   moved     the damage of the same frame with one letter moved a pixel against the frame
//             before (FrameDamage::Compare alone: the software renderer's work on the
//             changed rectangle is left out, as its cost with thousands of textures says
//             nothing of the engine's)
//   bench_frame_draws [FRAMES]
#include <GL/glcorearb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "BenchSupport.h"
#include "graphics/Screen.h"
#include "platform/gl/FrameDamage.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 576;
constexpr int kSide = 16;
constexpr int kLettersPerLayer = 250;
constexpr std::uint32_t kBackBufferColour = 0xFF000000u;

int Layers(int letters) { return (letters + kLettersPerLayer - 1) / kLettersPerLayer; }
// Clears of the back buffer, the screen and each layer; the letters; the layers onto the
// screen; the screen onto the back buffer.
int Draws(int letters) { return 3 + letters + 2 * Layers(letters); }
int Targets(int letters) { return 2 + letters + Layers(letters); }

// Where letter `i` stands on its layer.
int LetterX(int i) { return (i % kLettersPerLayer % 50) * (kSide + 4); }
int LetterY(int i) { return (i % kLettersPerLayer / 50) * (kSide + 8) + i / kLettersPerLayer % 16 * 2; }

// N letters on their layers, and the boards that draw the layers onto the screen.
class Page {
public:
  Page(BenchScreen& screen, int letters) : screen(screen) {
    Platform::GraphicsDevice& device = *screen.Device();
    for (int i = 0; i < letters; ++i) this->letters.push_back(Letter(i));
    for (int i = 0; i < Layers(letters); ++i) {
      Platform::DeviceResult result;
      layers.push_back(device.CreateTexture(kWidth, kHeight, Platform::PixelFormat::A8R8G8B8, true, result));
      layerBoards.push_back(screen.boards.CreateBoardSharingTexture(kWidth, kHeight, kWidth, kHeight, layers.back()));
    }
  }
  ~Page() {
    for (auto* board : letters) screen.boards.ReleaseBoard(board);
    for (auto* board : layerBoards) screen.boards.ReleaseBoard(board);
  }
  Page(const Page&) = delete;
  Page& operator=(const Page&) = delete;

  // One frame, recorded and presented; waits for the device to finish it.
  void Frame() {
    Platform::GraphicsDevice& device = *screen.Device();
    Drawing::Screen& target = *screen.graphics.screen;
    device.BeginScene();
    device.Clear(kBackBufferColour);
    Drawing::Screen::BeginRender(&device, &target);
    screen.scene.SetupCamera();
    screen.scene.ApplyCamera(screen.scene.camera, &device);
    for (std::size_t layer = 0; layer < layers.size(); ++layer) {
      device.SetRenderTarget(layers[layer].get());
      device.Clear(0);
      const std::size_t end = std::min(letters.size(), (layer + 1) * kLettersPerLayer);
      for (std::size_t i = layer * kLettersPerLayer; i < end; ++i) letters[i]->Draw(nullptr);
    }
    device.SetRenderTarget(target.target.get());
    for (auto* board : layerBoards) board->Draw(nullptr);
    Drawing::Screen::EndRender(&target, &device);
    Drawing::Screen::Draw(&device, &target);
    device.EndScene();
    device.Present();
    Platform::Gl::glFinish();
  }

private:
  // A letter's picture of its own.
  Drawing::TextureBoard* Letter(int i) {
    Drawing::TextureBoard* board = screen.boards.CreateBoardFromMemory(kSide, kSide, kSide, kSide);
    Platform::LockedRect locked;
    if (board->texture->d3dTexture->LockRect(0, 0, kSide, kSide, locked)) {
      for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
          const std::uint8_t alpha = (x * 7 + y * 3 + i) % 5 < 2 ? 0xFF : 0;
          const std::uint8_t pixel[4] = {static_cast<std::uint8_t>(i), 0x40, 0x20, alpha};
          std::copy(pixel, pixel + 4, locked.pBits + y * locked.Pitch + x * 4);
        }
      board->texture->d3dTexture->UnlockRect();
    }
    board->x = LetterX(i);
    board->y = LetterY(i);
    return board;
  }

  BenchScreen& screen;
  std::vector<Drawing::TextureBoard*> letters;
  std::vector<std::shared_ptr<Platform::DeviceTexture>> layers;
  std::vector<Drawing::TextureBoard*> layerBoards;
};

// ---- The same frame as the device records it, for the damage alone -------------------

using Platform::DrawCommand;
using Platform::DrawKey;
using Platform::Matrix;

// Stamps: the back buffer, the screen, the layers from 10, the letters' pictures from 1,000,000.
constexpr std::uint64_t kBack = 1, kScreen = 2, kFirstLayer = 10, kFirstPicture = 1000000;

DrawKey ClearOf(std::uint64_t target) {
  DrawKey key;
  key.kind = DrawKey::Kind::Clear;
  key.target = target;
  key.targetWidth = kWidth;
  key.targetHeight = kHeight;
  return key;
}

// A board of `width` x `height` at (x, y) showing all of `texture`, as a board draws it.
DrawKey Board(std::uint64_t target, int x, int y, int width, int height, std::uint64_t texture) {
  DrawKey key;
  key.target = target;
  key.targetWidth = kWidth;
  key.targetHeight = kHeight;
  key.viewport = Platform::Viewport{0, 0, kWidth, kHeight, 0.0f, 1.0f};
  key.projection = Matrix::OrthoOffCenterLH(0.0f, kWidth, kHeight, 0.0f, 0.0f, 1000.0f);
  key.view = Matrix::Identity();
  key.world = Matrix::Translation(static_cast<float>(x), static_cast<float>(y), 0.0f);
  key.blend = true;
  key.blendEquation = GL_FUNC_ADD;
  key.blendSource = GL_SRC_ALPHA;
  key.blendDestination = GL_ONE_MINUS_SRC_ALPHA;
  key.texture = texture;
  key.textureWidth = width;
  key.textureHeight = height;
  const float right = width - 0.5f, bottom = height - 0.5f;
  const float corners[4][4] = {
      {right, -0.5f, 1, 0}, {right, bottom, 1, 1}, {-0.5f, -0.5f, 0, 0}, {-0.5f, bottom, 0, 1}};
  for (int i = 0; i < 4; ++i) {
    const float* c = corners[i];
    key.vertices[i] = Platform::QuadVertex{c[0], c[1], 0.0f, 0xFFFFFFFFu, c[2], c[3]};
  }
  return key;
}

// The page's frame with its first letter `shift` pixels to the right.
std::vector<DrawCommand> Recorded(int letters, int shift) {
  std::vector<DrawCommand> frame;
  auto add = [&frame](const DrawKey& key) { frame.push_back(DrawCommand{key, nullptr, nullptr}); };
  add(ClearOf(kBack));
  add(ClearOf(kScreen));
  for (int layer = 0; layer < Layers(letters); ++layer) {
    add(ClearOf(kFirstLayer + layer));
    for (int i = layer * kLettersPerLayer; i < std::min(letters, (layer + 1) * kLettersPerLayer); ++i)
      add(Board(kFirstLayer + layer, LetterX(i) + (i == 0 ? shift : 0), LetterY(i), kSide, kSide, kFirstPicture + i));
  }
  for (int layer = 0; layer < Layers(letters); ++layer) add(Board(kScreen, 0, 0, kWidth, kHeight, kFirstLayer + layer));
  add(Board(kBack, 0, 0, kWidth, kHeight, kScreen));
  return frame;
}

// Median milliseconds of `frames` runs of `run`.
template <class Run>
double Time(int frames, Run run) {
  std::vector<double> times;
  for (int i = 0; i < frames; ++i) {
    const double start = NowMs();
    run(i);
    times.push_back(NowMs() - start);
  }
  return Median(times);
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : FullOrShort(60, 3);
  const std::vector<int> sizes = ShortRun() ? std::vector<int>{250, 1000} : std::vector<int>{250, 1000, 4000};
  BenchScreen screen(kWidth, kHeight);
  if (!screen.Ready()) return 1;
  // The game's device: each frame compared with the one before.
  screen.Device()->SetDrawEveryFrame(false);
  std::printf("%d frames each, median; a letter's own picture per draw, %d letters a layer\n", frames,
              kLettersPerLayer);
  std::printf("%8s %8s %8s | %-27s | %-27s\n", "letters", "draws", "targets", "repeated: ms  us/draw",
              "moved (damage): ms  us/draw");
  for (const int letters : sizes) {
    Page page(screen, letters);
    // The first frames are carried out whole; from then on the device compares.
    for (int i = 0; i < FullOrShort(5, 2); ++i) page.Frame();
    const Platform::GraphicsDevice::FrameCounts before = screen.Device()->Counts();
    const double repeated = Time(frames, [&page](int) { page.Frame(); });
    if (screen.Device()->Counts().unchanged - before.unchanged != static_cast<std::uint64_t>(frames)) {
      std::fprintf(stderr, "the device carried out a repeated frame\n");
      return 1;
    }

    const std::vector<DrawCommand> frameAt[2] = {Recorded(letters, 0), Recorded(letters, 1)};
    std::vector<DrawKey> keysAt[2];
    for (int i = 0; i < 2; ++i)
      for (const DrawCommand& command : frameAt[i]) keysAt[i].push_back(command.key);
    bool partial = true;
    const double moved = Time(frames, [&](int i) {
      const Platform::FrameDamage damage = Platform::FrameDamage::Compare(&keysAt[i % 2], frameAt[(i + 1) % 2]);
      partial = partial && damage.Result() == Platform::FrameDamage::Outcome::Partial;
    });
    if (!partial) {
      std::fprintf(stderr, "the moved letter did not give a changed rectangle\n");
      return 1;
    }
    const double draws = Draws(letters);
    std::printf("%8d %8d %8d | %12.3f %12.3f  | %12.3f %12.3f\n", letters, Draws(letters), Targets(letters), repeated,
                repeated * 1000.0 / draws, moved, moved * 1000.0 / draws);
  }
  return 0;
}
