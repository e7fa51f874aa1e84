/*
 * Drives four stage effects whose boards Update re-places or re-fades by hand each frame: three
 * staggered camera flashes on a brighten-then-dim timer, a grid of monitor tiles nudged at random
 * intervals under a looping scan line, three speed-line pictures shown in rotation, and dash lines
 * that stream right and wrap. Only the camera flash finishes, once each slot is empty or Done.
 */
#include "effects/stage/LineEffects.h"

#include <algorithm>

#include "effects/Random.h"
#include "effects/stage/WeatherBoards.h"
#include "graphics/TextureBoard.h"

namespace Effects {
namespace {

ORVANE_REGISTER(EffectRegistrar, "カメラフラッシュ", &Make<CameraEffect>);
ORVANE_REGISTER(EffectRegistrar, "テレビ画面", &Make<TVEffect>);
ORVANE_REGISTER(EffectRegistrar, "集中線", &Make<CenterLineEffect>);
ORVANE_REGISTER(EffectRegistrar, "疾走", &Make<RunEffect>);

// Each flash's board position (its centre less 128, y not above the screen) and delay.
struct FlashRow {
  int x;
  int y;
  int delay;
};
// Delays of 0, 20 and 40 start the flashes 20 frames apart.
constexpr FlashRow kFlashes[3] = {{384, 22, 0}, {572, 172, 20}, {172, 172, 40}};
constexpr int kFlashSize = 256;
constexpr float kFlashPeak = 200.0f;

constexpr const char* kMonitorFolder = "モニター\\";
constexpr int kTileCount = 40;
constexpr int kTileSize = 256;
constexpr int kTileColumns = 8;
constexpr int kScanTop = -30;
constexpr int kScanBottom = 606;

constexpr const char* kSpeedLineImages[3] = {"speed01.png", "speed02.png", "speed03.png"};
constexpr int kCycleFrames = 12;
constexpr int kFramesEach = 4;

constexpr int kDashCount = 50;
constexpr int kDashWidth = 256;
constexpr int kDashHeight = 32;
constexpr int kDashRightEdge = 1024;

}  // namespace

void CameraEffect::Initialize() {
  for (std::size_t i = 0; i < flashes.size(); ++i) {
    auto flash = std::make_unique<Flash>();
    flash->x = kFlashes[i].x;
    flash->y = kFlashes[i].y;
    flash->delay = kFlashes[i].delay;
    flash->board = CreateEffectBoard(kFlashSize, kFlashSize, "カメラフラッシュ\\", "flash01.png");
    PlaceBoard(flash->board, flash->x, flash->y);
    SetUpBoard(flash->board, flash->scale, 0.0f);
    flashes[i] = std::move(flash);
  }
}

void CameraEffect::Release() {
  for (auto& flash : flashes) {
    if (flash) ReturnBoard(flash->board);
    flash.reset();
  }
}

void CameraEffect::Update() {
  for (auto& flash : flashes)
    if (flash) Step(*flash);
}

void CameraEffect::Step(Flash& flash) {
  if (flash.state == Waiting) {
    // A delay of d waits d + 1 frames, since the state changes only once the count goes below 0.
    if (--flash.delay < 0) {
      flash.delay = 0;
      flash.state = Brightening;
    }
  } else if (flash.state == Brightening) {
    // From 0 the steps run 60, 120, 180, 240, clamped to 200 on the fourth; dimming then takes
    // five steps of 40 down to 0.
    flash.alpha += 60.0f;
    if (flash.alpha > kFlashPeak) {
      flash.alpha = kFlashPeak;
      flash.state = Dimming;
    }
  } else if (flash.state == Dimming) {
    flash.alpha -= 40.0f;
    if (flash.alpha <= 0.0f) {
      flash.alpha = 0.0f;
      flash.state = Done;
    }
  }
  // The first step gives min(2.1, 2.0), so each flash is at full size after one frame, even while
  // it waits.
  flash.scale = std::min(flash.scale + 2.0f, flash.maxScale);
  if (!flash.board) return;
  flash.board->scale = flash.scale;
  SetBoardAlpha(*flash.board, flash.alpha);
}

void CameraEffect::Draw() {
  for (auto& flash : flashes)
    if (flash) DrawBoard(flash->board);
}

int CameraEffect::IsFinished() {
  return std::all_of(flashes.begin(), flashes.end(), [](const auto& flash) { return !flash || flash->state == Done; })
             ? 1
             : 0;
}

void TVEffect::Initialize() {
  // GetLayer returns this choice, so the layer is the face layer default until Initialize runs.
  layerChosen = argument == "フェイスなし" ? Objects::EffectUpper : Objects::EffectFace;
  for (int i = 0; i < kTileCount; ++i) {
    auto tile = std::make_unique<Tile>();
    tile->board = CreateEffectBoard(kTileSize, kTileSize, kMonitorFolder, "monita_gamen.png");
    // Eight tiles to a row on a 256 grid: tile 13 sits at (1280, 256).
    PlaceBoard(tile->board, kTileSize * (i % kTileColumns), kTileSize * (i / kTileColumns));
    SetUpBoard(tile->board, 1.0f, 128.0f);
    tiles.push_back(std::move(tile));
  }
  scanLine = CreateEffectBoard(1024, 32, kMonitorFolder, "monita_line1.png");
  if (!scanLine) return;
  scanLine->blendMode = Drawing::Additive;
  PlaceBoard(scanLine, 0, kScanTop);
  SetUpBoard(scanLine, 1.0f, 128.0f);
}

void TVEffect::Release() {
  ReturnBoard(scanLine);
  for (auto& tile : tiles) ReturnBoard(tile->board);
  tiles.clear();
}

void TVEffect::Update() {
  // The line moves down a pixel a frame and, after y 606, restarts at -30.
  if (scanLine) scanLine->y = scanLine->y + 1 > kScanBottom ? kScanTop : scanLine->y + 1;
  // One interval is drawn per frame and shared by every tile whose counter expires on it.
  const int interval = std::max(Random::Below(60), 30);
  for (auto& tile : tiles) {
    if (--tile->counter >= 0) continue;
    tile->counter = interval;
    // An even y steps up and an odd y steps down, since -1 % 2 is -1: a tile at 256 flicks between
    // 255 and 256.
    if (tile->board) tile->board->y += tile->board->y % 2 == 0 ? -1 : 1;
  }
}

void TVEffect::Draw() {
  DrawBoard(scanLine);
  for (auto& tile : tiles) DrawBoard(tile->board);
}

void CenterLineEffect::Initialize() {
  for (std::size_t k = 0; k < boards.size(); ++k) {
    boards[k] = CreateEffectBoard(512, 288, "集中線\\", kSpeedLineImages[k]);
    PlaceBoard(boards[k], 256, 144);
    SetUpBoard(boards[k], 2.0f, 0.0f);
  }
  cycleFrame = 0;
}

void CenterLineEffect::Release() {
  for (auto& board : boards) ReturnBoard(board);
}

void CenterLineEffect::Update() {
  for (std::size_t k = 0; k < boards.size(); ++k) {
    // Board k is shown on cycle frames 4k to 4k + 3; frame 5 gives 5 / 4 = 1, so board 1 is shown.
    const bool shown = cycleFrame / kFramesEach == static_cast<int>(k);
    SetAlpha(boards[k], shown ? 192.0f : 0.0f);
  }
  cycleFrame = (cycleFrame + 1) % kCycleFrames;
}

void CenterLineEffect::Draw() {
  for (auto* board : boards) DrawBoard(board);
}

void RunEffect::Initialize() {
  for (int i = 0; i < kDashCount; ++i) {
    auto line = std::make_unique<Line>();
    line->x = Random::Below(1024);
    line->y = 32 + Random::Below(512);
    line->board = CreateEffectBoard(kDashWidth, kDashHeight, "疾走\\", "line32.png");
    PlaceBoard(line->board, line->x, line->y);
    SetUpBoard(line->board, 2.0f, 200.0f);
    lines.push_back(std::move(line));
  }
}

void RunEffect::Release() {
  for (auto& line : lines) ReturnBoard(line->board);
  lines.clear();
}

void RunEffect::Update() {
  for (auto& line : lines) {
    if (line->state == Waiting) {
      // A line whose delay is 0 or 1 only switches to Moving on this frame and starts moving on
      // the next.
      if (--line->delay <= 0) line->state = Moving;
      continue;
    }
    line->x = static_cast<int>(static_cast<float>(line->x) + line->speedX);
    line->y = static_cast<int>(static_cast<float>(line->y) + line->speedY);
    // The board is offset from the centre by half its 256 by 32 size.
    PlaceBoard(line->board, line->x - kDashWidth / 2, line->y - kDashHeight / 2);
    // The wrap follows the placement, so a line past 1024 is drawn there for one frame and comes
    // back from x -256 on the next.
    if (line->x > kDashRightEdge) line->x = -kDashWidth;
  }
}

void RunEffect::Draw() {
  for (auto& line : lines) DrawBoard(line->board);
}

}  // namespace Effects
