#pragma once
#include <cstdint>
#include <string>

#include "effects/Effect.h"
#include "objects/Layer.h"

namespace Effects {

// "画面色フラッシュ": the whole screen washed with a named colour in front of everything,
// rising by 80 a frame to full and falling back by 80, eight frames in all.
class ColorFlashEffect : public Effect {
public:
  enum Phase : int { Rising = 0, Falling = 1, Done = 2 };
  struct NamedColour {
    const char* name;
    std::uint32_t colour;
  };
  static const NamedColour kColorTable[8];

  ~ColorFlashEffect() override { ColorFlashEffect::Release(); }

  void Initialize() override;
  void Release() override;
  void Update() override;
  using Effect::Draw;
  void Draw() override;
  int IsFinished() override { return phase == Done ? 1 : 0; }
  int GetLayer() const override { return Objects::Mostfront; }

  // The colour of the first row of that name; white for any other name.
  static std::uint32_t FindColour(const std::string& name);

  int phase = Rising;
  // The board's alpha, kept here so that the timeline runs without a board.
  int level = 0;
  Drawing::TextureBoard* board = nullptr;

protected:
  virtual std::uint32_t Colour() const { return FindColour(argument); }
};

// "画面フラッシュ白": the same flash in white, behind the characters.
class WhiteFlashEffect : public ColorFlashEffect {
public:
  int GetLayer() const override { return Objects::EffectLower; }

protected:
  std::uint32_t Colour() const override { return 0xFFFFFFFFu; }
};

// "赤く点滅": a red picture over the screen, below the message window, pulsing up to
// half opacity and back with a rest between pulses, until the effect is removed.
class RedBlinkEffect : public Effect {
public:
  enum Phase : int { Rising = 0, Falling = 1, Resting = 2 };
  static constexpr const char* kFolder = "赤く点滅\\";
  static constexpr const char* kPicture = "effect_red.png";

  ~RedBlinkEffect() override { RedBlinkEffect::Release(); }

  void Initialize() override;
  void Release() override;
  void Update() override;
  using Effect::Draw;
  void Draw() override;
  int IsFinished() override { return 0; }
  int GetLayer() const override { return Objects::EffectFace; }

  Drawing::TextureBoard* board = nullptr;
  int restCounter = 0;
  int phase = Rising;
  // The board's alpha as a float, kept here so that the pulse runs without a board.
  float level = 0.0f;
};

}  // namespace Effects
