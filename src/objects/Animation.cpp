/*
 * Plays an animation by counting updates per frame. The current frame is shown either by pointing
 * one board at its cell in the sheet, or by blending its pixels straight into another texture.
 * Update advances frameIndex and sets dirty; Draw and ComposeInto clear dirty once the frame is
 * out. Initialize makes the board and the destructor releases it.
 */
#include "objects/Animation.h"

#include <algorithm>

#include "graphics/Texture.h"
#include "graphics/TextureBoardManager.h"

namespace Objects {
namespace {

// One pixel of the frame over one of the destination: B, G, R, A.
void Blend(const std::uint8_t* source, std::uint8_t* destination) {
  const std::uint8_t sourceAlpha = source[3];
  // A fully transparent source pixel leaves the destination untouched.
  if (sourceAlpha == 0) return;
  const float a = static_cast<float>(sourceAlpha) / 255.0f;
  const float b = 1.0f - a;
  for (int channel = 0; channel < 3; ++channel)
    destination[channel] = static_cast<std::uint8_t>(static_cast<float>(source[channel]) * a +
                                                     static_cast<float>(destination[channel]) * b);
  const std::uint8_t oldAlpha = destination[3];
  const auto blended = static_cast<std::uint8_t>(static_cast<float>(sourceAlpha) * a + static_cast<float>(oldAlpha) * b);
  // Alpha never drops: blending alpha 128 over 255 gives about 191, and 255 is kept.
  destination[3] = std::max(blended, oldAlpha);
}

}  // namespace

Animation::~Animation() { ReleaseBoard(board); }

int Animation::GetWidth() const { return frames.empty() || !frames[0] ? 0 : frames[0]->rect.width; }

int Animation::GetHeight() const { return frames.empty() || !frames[0] ? 0 : frames[0]->rect.height; }

void Animation::Initialize() {
  if (frames.empty() || imageFile.empty() || !frames[0]) return;
  auto* boards = Drawing::TextureBoardManager::GetInstance();
  // The board is made only once; a later Initialize keeps the existing board and only marks the
  // frame for redraw.
  if (!board && boards) board = boards->CreateBoard(frames[0]->rect.width, frames[0]->rect.height, imageFile);
  dirty = 1;
}

void Animation::Update() {
  if (visible == 0 || playMode == Stopped || frames.empty()) return;
  const int duration = ValidFrame() && frames[frameIndex] ? frames[frameIndex]->duration : 0;
  // With duration 2, ticks reach 1 and 2 without a change and the third update moves on, so the
  // frame shows for three updates.
  if (++ticks <= duration) return;
  dirty = 1;
  ticks = 0;
  // Past the last frame, a loop wraps to frame 0, while any other mode holds the last frame and
  // becomes Finished.
  if (++frameIndex < static_cast<int>(frames.size())) return;
  if (playMode == Loop) {
    frameIndex = 0;
  } else {
    frameIndex = static_cast<int>(frames.size()) - 1;
    playMode = Finished;
  }
}

void Animation::Draw(const Platform::Matrix* parent) {
  if (board) {
    const Platform::Matrix matrix = DrawMatrix(parent);
    if (ValidFrame() && frames[frameIndex]) ShowFrame(frames[frameIndex]->rect);
    ApplyColours(*board);
    board->Draw(&matrix);
  }
  dirty = 0;
}

void Animation::ShowFrame(const Board& cell) { board->SetSourceRect(cell.x, cell.y); }

void Animation::ComposeInto(Drawing::Texture* source, Drawing::Texture* destination) {
  if (visible == 0 || !ValidFrame() || !frames[frameIndex]) return;
  if (!source || !destination || !source->d3dTexture || !destination->d3dTexture) return;
  Platform::DeviceTexture& sheet = *source->d3dTexture;
  Platform::DeviceTexture& target = *destination->d3dTexture;
  int sourcePitch = 0, targetPitch = 0;
  const std::uint8_t* sheetBits = sheet.Lock(sourcePitch);
  std::uint8_t* targetBits = target.Lock(targetPitch);
  if (!sheetBits || !targetBits) return;

  const Board& frame = frames[frameIndex]->rect;
  const int left = static_cast<int>(x);
  const int top = static_cast<int>(y);
  // Columns and rows of the frame that lie inside both textures.
  const int firstColumn = std::max({0, -frame.x, -left});
  // Columns end at the frame width, the sheet's right edge or the target's right edge, whichever
  // comes first.
  const int endColumn = std::min({frame.width, sheet.Width() - frame.x, target.Width() - left});
  const int firstRow = std::max({0, -frame.y, -top});
  const int endRow = std::min({frame.height, sheet.Height() - frame.y, target.Height() - top});
  for (int row = firstRow; row < endRow; ++row) {
    const std::uint8_t* from = sheetBits + static_cast<std::size_t>(frame.y + row) * sourcePitch;
    std::uint8_t* to = targetBits + static_cast<std::size_t>(top + row) * targetPitch;
    for (int column = firstColumn; column < endColumn; ++column)
      Blend(from + static_cast<std::size_t>(frame.x + column) * 4, to + static_cast<std::size_t>(left + column) * 4);
  }
  target.Unlock();
  dirty = 0;
}

}  // namespace Objects
