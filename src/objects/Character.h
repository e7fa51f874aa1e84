#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "objects/Animation.h"
#include "objects/Board.h"
#include "objects/CharacterBodyParts.h"
#include "objects/CharacterCheeks.h"
#include "objects/CharacterEyes.h"
#include "objects/CharacterState.h"
#include "objects/Object.h"
#include "util/IncrementCalculator.h"

namespace Objects {

// A character's standing picture, assembled from one sheet: the body, one expression,
// eyes, cheeks and mouth, and animations behind and in front of them. The picture is put
// together in software only when something in it changed, and drawn as one board. The
// character blinks by itself, moves its lips with the level of the voice it listens to,
// fades in and out, hides, and moves to a target over a number of frames.
class Character : public Object, public Audio::SoundManager::IGainListener {
public:
  using AnimationList = std::vector<std::unique_ptr<Animation>>;

  Character() = default;
  // Leaves every voice it listens to first, so that no end notice reaches it while it
  // is torn down.
  ~Character() override;

  int GetWidth() const override { return baseRect.width; }
  int GetHeight() const override { return baseRect.height; }
  // The sheet from the texture folder's "Character" folder, the picture board of the
  // base rectangle's size, and the first animation of each list shown, stopped.
  void Initialize() override;
  // The boards go with the character.
  void Release() override {}
  void Update() override;
  using Object::Draw;
  void Draw(const Platform::Matrix* parent) override;
  // Lip movement: the mouth opens with the voice's level and closes at its end.
  void OnGain(std::uint16_t level, std::int32_t position) override;

  // The expression of that index, with the eyes and mouth of the same index where those
  // groups have it; the blink starts over.
  void SetFace(int index);
  // The first cheek part of that name; its being switched on stays as it is.
  void SetCheeksByName(const std::string& cheekName);
  // A cheek part by index, switched on or off; nothing for an index outside the parts.
  void SetCheeks(int index, int enabled);
  // Shown, blinking from the open eyes.
  void ResetToIdle();
  static Animation* FindAnimation(const AnimationList& list, const std::string& animationName);
  void StopAnimations();
  // Curve 1 eases out, 2 eases in, anything else is linear. Over n > 0 frames the move
  // takes n + 1 updates; 0 frames puts the character on the target at the next update,
  // fewer makes no move.
  void MoveTo(int targetX, int targetY, int curve, int frames);
  // Mode 1 fades out by `step` a frame; any other mode leaves the stage at once. Nothing
  // while already fading out.
  void FadeOut(int mode, int step);

  std::string imageFile;
  // The body in the sheet; its size is the picture's.
  Board baseRect;
  CharacterBodyParts face;
  CharacterEyes eyes;
  CharacterCheeks cheeks;
  // Frames 0, 1, 2: closed, half open, open.
  CharacterBodyParts mouth;
  AnimationList backAnimations;
  AnimationList frontAnimations;
  int faceIndex = 0;
  int cheekIndex = 0;
  Drawing::TextureBoard* sheetBoard = nullptr;
  CharacterState state = CharacterState::Shown;
  int fadeStep = 0;
  Utility::IncrementCalculator moveX;
  Utility::IncrementCalculator moveY;
  int moveFramesLeft = -1;
  // Where the last move goes.
  int moveTargetX = 0;
  int moveTargetY = 0;
  Drawing::TextureBoard* pictureBoard = nullptr;

private:
  // Collects and clears every changed flag of the groups and the animations.
  bool TakeChanged();
  void Assemble();
  void StartBlinking();
  void StopBlinking();
  void StepMove();
};

}  // namespace Objects
