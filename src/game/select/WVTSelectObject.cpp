/*
 * Drives the look of the choice list. SetChoices restarts the list, loads a layout, adds the
 * boxes, loads the bell frames and arms the slide. UpdateFadeIn steps the frames by elapsed time
 * and, on the last frame, moves the boxes and raises alpha. OnDecided starts a sparkle burst at
 * the cursor, and UpdateFadeOut lowers alpha and winds the burst down, releasing everything once
 * both are done. Draw layers the current frame, the base list and the sparkles. Opening frames are
 * owned through FrameBoard, so clearing the vector gives the boards back.
 */
#include "game/select/WVTSelectObject.h"

#include <algorithm>
#include <cstdio>

#include "graphics/TextureBoard.h"
#include "graphics/TextureBoardManager.h"
#include "input/InputManager.h"
#include "io/ContentPath.h"
#include "platform/system/Clock.h"

namespace Objects {
namespace {

constexpr const char* kListLayoutName = "ADV_select";

// Frame 7 becomes "suzu0_07.png" in the UI folder of the texture content.
std::string OpeningFramePath(int frame) {
  char file[32];
  std::snprintf(file, sizeof file, WVTSelectObject::kOpeningFrameFormat, frame);
  return IO::ContentPath(IO::Texture, std::string("UI\\") + file);
}

}  // namespace

// Without a board manager the board is not given back.
void WVTSelectObject::FrameRelease::operator()(Drawing::TextureBoard* board) const {
  if (auto* boards = Drawing::TextureBoardManager::GetInstance()) boards->ReleaseBoard(board);
}

WVTSelectObject::WVTSelectObject() { SetFlowerAtRest(); }

// Gives the frames back before the base class deletes the boxes.
WVTSelectObject::~WVTSelectObject() { WVTSelectObject::Release(); }

// The burst's values at rest: idle, hidden, slow, and few sparkles per update.
void WVTSelectObject::SetFlowerAtRest() {
  glitterFlower.mode = Effects::GlitterFlower::Idle;
  glitterFlower.maxPerUpdate = 5;
  glitterFlower.kind = 0;
  glitterFlower.speed = 2.0f;
  glitterFlower.visible = 0;
}

void WVTSelectObject::Release() {
  openingFrames.clear();
  SelectObject::Release();
}

void WVTSelectObject::SetChoices(std::vector<std::string> choices) {
  Restart();
  glitterFlower.visible = 0;
  // A layout matched to the number of choices is preferred; otherwise the general list layout is
  // loaded if present.
  if (!LoadLayoutForCount(static_cast<int>(choices.size()))) LoadLayoutIfExists(kListLayoutName);
  AddBoxes(choices);
  LoadOpeningFrames();
  slideCurve.Set(Utility::IncrementCalculator::EaseIn, kSlideDistance, kSlideFrames);
  // The counter runs from 25 down to -1, so the slide takes 26 steps, from Value(25) through
  // Value(0).
  slideCounter = kSlideFrames;
  Update();
}

// A frame that cannot be loaded is left out; the ones after it move up.
void WVTSelectObject::LoadOpeningFrames() {
  // Restarts the animation at frame 0, timed from now.
  frameIndex = 0;
  frameTime = Platform::TimeGetTime();
  auto* boards = Drawing::TextureBoardManager::GetInstance();
  if (!boards) return;
  for (int frame = 0; frame < kOpeningFrameCount; ++frame) {
    const std::string path = OpeningFramePath(frame);
    // An empty path gives a null board, which is skipped like a failed load.
    FrameBoard board(path.empty() ? nullptr : boards->CreateBoardFromImage(path));
    if (!board) continue;
    board->x = kOpeningX;
    board->y = kOpeningY;
    openingFrames.push_back(std::move(board));
  }
}

int WVTSelectObject::UpdateFadeIn() {
  constexpr int kLastFrame = kOpeningFrameCount - 1;
  // Before the last frame, the frame advances only after more than 49 ms, and by one frame per
  // update however long the wait was. Once the last frame is reached, each update is one slide
  // step, including the update that reaches it.
  if (frameIndex == kLastFrame) {
    SlideStep();
  } else if (Platform::TimeGetTime() - frameTime > kFramePeriod) {
    frameIndex = std::min(frameIndex + 1, kLastFrame);
    frameTime = Platform::TimeGetTime();
    if (frameIndex == kLastFrame) SlideStep();
  }
  // Fade-in lasts until the counter falls below 0; alpha is then forced to 255 whatever the steps
  // left it at.
  if (slideCounter >= 0) return FadingIn;
  alpha = 255;
  return Waiting;
}

// The boxes start the slide's whole distance to the right and close in, fast at first.
void WVTSelectObject::SlideStep() {
  if (slideCounter < 0) return;
  // Truncated when applied: 123.7 places the boxes at 123.
  const float x = slideCurve.Value(slideCounter);
  --slideCounter;
  for (const auto& box : boxes) {
    box->offsetX = static_cast<float>(static_cast<int>(x));
    box->offsetY = 0.0f;
  }
  // Alpha rises by 10 per step and is capped at 255.
  alpha = std::min(alpha + kFadeStep, 255);
}

// The burst goes where the cursor is, also when a key decided.
void WVTSelectObject::OnDecided() {
  // A highlight left by an earlier, longer list is taken as the last box.
  if (!boxes.empty()) chosenIndex = std::clamp(chosenIndex, 0, static_cast<int>(boxes.size()) - 1);
  // The burst is aimed at the input manager's cursor even when a key made the choice.
  auto* input = Input::InputManager::GetInstance();
  const Input::Point cursor = input ? input->GetCursorPosition() : Input::Point{};
  glitterFlower.visible = 1;
  glitterFlower.kind = 2;
  // Subtracting 32 centres a 64-pixel cell on the cursor.
  glitterFlower.originX = static_cast<float>(cursor.x - kFlowerOffset);
  glitterFlower.originY = static_cast<float>(cursor.y - kFlowerOffset);
  glitterFlower.speed = 3.0f;
  glitterFlower.maxPerUpdate = 15;
  glitterFlower.mode = Effects::GlitterFlower::Emitting;
  StartFadeOut();
}

int WVTSelectObject::UpdateFadeOut() {
  glitterFlower.Update();
  // Starting from 255, alpha is 175 after eight steps, which is at or below 180, so the burst
  // stops emitting then.
  if (alpha > kFadeStep) {
    alpha -= kFadeStep;
    if (alpha <= kFlowerStopAlpha && glitterFlower.mode == Effects::GlitterFlower::Emitting)
      glitterFlower.mode = Effects::GlitterFlower::Stopping;
  } else {
    alpha = 0;
  }
  // Finishes only when the list is fully transparent and the burst reports it has finished,
  // whichever comes last.
  if (alpha != 0 || glitterFlower.IsFinished() == 0) return FadingOut;
  visible = 0;
  Release();
  return Finished;
}

// The last opening frame stays under the list until the list is released.
void WVTSelectObject::Draw(const Platform::Matrix* parent) {
  if (visible == 0) return;
  if (!openingFrames.empty()) {
    // The index is clamped to the frames that loaded, so with fewer than 18 the last loaded frame
    // stands in.
    Drawing::TextureBoard& frame = *openingFrames[std::min<std::size_t>(frameIndex, openingFrames.size() - 1)];
    // During fade-in the frame is opaque; afterwards it fades together with the list.
    if (frame.vertex) frame.vertex->alpha = static_cast<std::uint8_t>(state == FadingIn ? 255 : alpha);
    frame.Draw(nullptr);
  }
  SelectObject::Draw(parent);
  glitterFlower.Draw();
}

}  // namespace Objects
