/*
 * Builds a character's picture from its sheet. Initialize loads the sheet as one board and makes a
 * blank board of the base size. Draw checks whether any part or animation reports a change, and if
 * so clears the picture and blends onto it, in order, the back animations, base rectangle, mouth,
 * cheeks, eyes, face and front animations, then draws it. Update runs fades, blinking, animations
 * and the move, and OnGain sets the mouth frame from the voice level. Body-part groups and
 * animations carry changed flags that TakeChanged reads and clears.
 */
#include "objects/Character.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "debug/DebugManager.h"
#include "graphics/TextureBoardManager.h"
#include "io/ContentPath.h"
#include "objects/SheetBlend.h"
#include "settings/SettingManager.h"
#include "util/TextUtility.h"
#include "variables/Preference.h"

namespace Objects {
namespace {

constexpr const char* kProtagonist = "主人公";

void Stop(const Character::AnimationList& list) {
  for (const auto& animation : list) animation->playMode = Stopped;
}

// Each animation gets its board and is hidden; only the first is shown, stopped at frame 0.
void ShowFirstStopped(const Character::AnimationList& list) {
  for (const auto& animation : list) {
    animation->Initialize();
    animation->visible = 0;
  }
  if (list.empty()) return;
  Animation& first = *list.front();
  first.playMode = Stopped;
  first.frameIndex = 0;
  first.visible = 1;
}

void ComposeVisible(const Character::AnimationList& list, Drawing::Texture* sheet, Drawing::Texture* picture) {
  for (const auto& animation : list)
    if (animation->visible != 0) animation->ComposeInto(sheet, picture);
}

bool TakeChangedFrames(const Character::AnimationList& list) {
  bool changed = false;
  // The exchange runs before the or for every animation, so each flag is cleared, not only those
  // up to the first change.
  for (const auto& animation : list) changed = std::exchange(animation->dirty, 0) != 0 || changed;
  return changed;
}

bool HidesProtagonist(const std::string& name) {
  if (Utility::FindMultiByte(name, kProtagonist) == std::string::npos) return false;
  const auto* preference = Variable::Preference::GetInstance();
  // With no preference object, the protagonist is drawn.
  return preference && preference->heroinefacevisible == 0;
}

}  // namespace

Character::~Character() {
  if (auto* sounds = Audio::SoundManager::GetInstance()) sounds->RemoveGainListener(this);
  ReleaseBoard(sheetBoard);
  ReleaseBoard(pictureBoard);
}

void Character::Initialize() {
  auto* boards = Drawing::TextureBoardManager::GetInstance();
  // Both boards are released first, so a repeated Initialize builds them fresh.
  ReleaseBoard(sheetBoard);
  ReleaseBoard(pictureBoard);
  const std::string path = IO::ContentPath(IO::Texture, "Character\\" + imageFile);
  if (boards && !path.empty()) sheetBoard = boards->CreateBoardFromImage(path);
  if (!sheetBoard) Debug::DebugManager::Log("Character: no sheet, the picture stays empty.(" + name + ")");
  // Marking every group changed makes the first Draw assemble the picture.
  face.MarkDirty();
  eyes.MarkDirty();
  cheeks.MarkDirty();
  mouth.MarkDirty();
  ShowFirstStopped(backAnimations);
  ShowFirstStopped(frontAnimations);
  moveFramesLeft = -1;
  moveTargetX = moveTargetY = 0;
  // A base rectangle without area gets no picture board, and Draw then shows nothing.
  if (boards && baseRect.width > 0 && baseRect.height > 0)
    pictureBoard = boards->CreateBlankBoard(baseRect.width, baseRect.height, 1);
  if (!pictureBoard)
    Debug::DebugManager::Log("Character: no picture of " + std::to_string(baseRect.width) + "x" +
                             std::to_string(baseRect.height) + ", nothing is drawn.(" + name + ")");
}

void Character::SetFace(int index) {
  faceIndex = index;
  // Face, eyes and mouth follow one index; the cheeks keep their own, chosen by SetCheeks or
  // SetCheeksByName.
  for (CharacterBodyParts* group : {static_cast<CharacterBodyParts*>(&face), static_cast<CharacterBodyParts*>(&eyes),
                                    &mouth})
    group->Select(index);
  // The eyes restart from frame 0 with their countdown cleared, and are redrawn.
  eyes.dirty = 1;
  eyes.countdown = 0;
  eyes.frame = 0;
}

void Character::SetCheeksByName(const std::string& cheekName) {
  const auto found = std::find_if(cheeks.parts.begin(), cheeks.parts.end(),
                                  [&cheekName](const auto& part) { return part->name == cheekName; });
  if (found == cheeks.parts.end()) return;
  cheekIndex = static_cast<int>(found - cheeks.parts.begin());
  cheeks.Select(cheekIndex);
}

void Character::SetCheeks(int index, int enabled) {
  if (index < 0 || index >= static_cast<int>(cheeks.parts.size())) return;
  // Kept, so that the next save keeps the cheeks shown now.
  cheekIndex = index;
  cheeks.enabled = enabled;
  cheeks.Select(index);
}

void Character::StartBlinking() {
  eyes.dirty = 1;
  eyes.enabled = 1;
  eyes.countdown = 0;
  eyes.frame = 0;
}

void Character::StopBlinking() {
  eyes.dirty = 1;
  eyes.enabled = 0;
  eyes.countdown = 0;
  eyes.frame = 0;
}

void Character::ResetToIdle() {
  state = CharacterState::Shown;
  StartBlinking();
}

Animation* Character::FindAnimation(const AnimationList& list, const std::string& animationName) {
  const auto found =
      std::find_if(list.begin(), list.end(), [&animationName](const auto& a) { return a->name == animationName; });
  return found == list.end() ? nullptr : found->get();
}

void Character::StopAnimations() {
  Stop(backAnimations);
  Stop(frontAnimations);
}

void Character::MoveTo(int targetX, int targetY, int curve, int frames) {
  moveTargetX = targetX;
  moveTargetY = targetY;
  const int type = curve == 1   ? Utility::IncrementCalculator::EaseOut
                   : curve == 2 ? Utility::IncrementCalculator::EaseIn
                                : Utility::IncrementCalculator::Linear;
  // Zero or fewer frames set no new motion; with a negative count StepMove does nothing.
  if (frames > 0) {
    moveX.Set(type, static_cast<float>(targetX) - x, frames);
    moveY.Set(type, static_cast<float>(targetY) - y, frames);
  }
  moveFramesLeft = frames;
}

void Character::FadeOut(int mode, int step) {
  // A fade-out asked for while one runs is ignored, so its step is not replaced.
  if (state == CharacterState::FadingOut) return;
  StopBlinking();
  if (auto* sounds = Audio::SoundManager::GetInstance()) sounds->RemoveGainListener(this);
  mouth.frame = 0;
  StopAnimations();
  state = CharacterState::FadingOut;
  // Mode 1 fades by step on each update; any other mode sets alpha to 0 and updates at once, which
  // queues the removal immediately.
  if (mode == 1) {
    fadeStep = step;
    return;
  }
  alpha = 0;
  fadeStep = 0;
  Update();
}

void Character::Update() {
  switch (state) {
    // Blinking and animations run only while Shown, so they start once the fade-in ends.
    case CharacterState::Shown:
      eyes.Update();
      for (const auto& animation : backAnimations) animation->Update();
      for (const auto& animation : frontAnimations) animation->Update();
      break;
    case CharacterState::FadingIn:
      alpha = std::min(alpha + fadeStep, 255);
      if (alpha == 255) {
        state = CharacterState::Shown;
        StartBlinking();
      }
      break;
    case CharacterState::FadingOut:
      alpha = std::max(alpha - fadeStep, 0);
      if (alpha == 0) {
        state = CharacterState::Shown;
        QueueRemoval();
      }
      break;
    case CharacterState::Hiding:
      // Hiding fades without queueing removal, so the character can fade to zero and stay.
      alpha = std::max(alpha - fadeStep, 0);
      break;
  }
  StepMove();
}

void Character::StepMove() {
  if (moveFramesLeft < 0) return;
  // The position is the target minus the distance moveX and moveY still give for the frames left.
  x = static_cast<float>(moveTargetX) - moveX.Value(moveFramesLeft);
  y = static_cast<float>(moveTargetY) - moveY.Value(moveFramesLeft);
  --moveFramesLeft;
}

// The end notice comes on the sound timer thread: it reads nothing the main thread
// writes and writes only the mouth's frame and changed flag.
void Character::OnGain(std::uint16_t level, std::int32_t position) {
  int opened = 0;
  // A position of -1, or a character fading out or hiding, keeps the mouth at frame 0.
  if (position != -1 && state != CharacterState::FadingOut && state != CharacterState::Hiding) {
    const auto* settings = Setting::SettingManager::GetInstance();
    const int low = settings ? settings->voice.mouseThresholdLow : 0;
    const int high = settings ? settings->voice.mouseThresholdHigh : 0;
    // Example: with thresholds 100 and 300, level 250 gives frame 1 and 301 gives frame 2; a level
    // equal to a threshold stays below it.
    opened = level > high ? 2 : level > low ? 1 : 0;
  }
  // dirty is set only when the frame actually changes, so a steady level causes no reassembly.
  if (mouth.frame.exchange(opened) != opened) mouth.dirty = 1;
}

bool Character::TakeChanged() {
  bool changed = TakeChangedFrames(backAnimations);
  changed = TakeChangedFrames(frontAnimations) || changed;
  // Every group's flag is exchanged before the or, so all are cleared on each call.
  for (CharacterBodyParts* group : {static_cast<CharacterBodyParts*>(&eyes), static_cast<CharacterBodyParts*>(&cheeks),
                                    &mouth, &face})
    changed = group->dirty.exchange(0) != 0 || changed;
  return changed;
}

void Character::Assemble() {
  if (!sheetBoard || !pictureBoard) return;
  Drawing::Texture* sheet = sheetBoard->texture.get();
  Drawing::Texture* picture = pictureBoard->GetWritableTexture();
  if (!sheet || !picture || !picture->d3dTexture) return;
  int pitch = 0;
  std::uint8_t* bits = picture->d3dTexture->Lock(pitch);
  if (!bits) return;
  // The whole picture is zeroed to transparent black first, since the blends below mix with
  // whatever is already there.
  std::memset(bits, 0, static_cast<std::size_t>(picture->d3dTexture->Height()) * static_cast<std::size_t>(pitch));
  picture->d3dTexture->Unlock();

  // The order sets the stacking: later layers blend over earlier ones, so front animations end up
  // on top of the face.
  ComposeVisible(backAnimations, sheet, picture);
  BlendSheetRect(*sheet, baseRect, *picture, 0, 0);
  mouth.Compose(sheet, picture);
  cheeks.Compose(sheet, picture);
  eyes.Compose(sheet, picture);
  face.Compose(sheet, picture);
  ComposeVisible(frontAnimations, sheet, picture);
}

void Character::Draw(const Platform::Matrix* parent) {
  // A hidden protagonist skips TakeChanged as well, so its changes stay pending until it is shown
  // again.
  if (HidesProtagonist(name)) return;
  if (TakeChanged()) Assemble();
  if (!pictureBoard) return;
  const Platform::Matrix matrix = DrawMatrix(parent);
  ApplyColours(*pictureBoard);
  pictureBoard->Draw(&matrix);
}

}  // namespace Objects
