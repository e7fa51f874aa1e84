#pragma once
#include <memory>
#include <string>

#include "effects/Effect.h"
#include "effects/NamePair.h"
#include "effects/glitter/GlitterFlower.h"
#include "effects/particles/ParticleEffect.h"
#include "objects/Layer.h"

namespace Effects {

// One picture of the battle's opening card and round banner. A picture that cannot be
// loaded leaves the board null: the part still runs its steps, so the effect keeps its
// timeline, and shows nothing.
class SlidePart {
public:
  enum State : int { Sliding = 0, ZoomingUp = 1, ZoomingBack = 2, Holding = 3, Fading = 4, Done = 5 };

  SlidePart(int width, int height, const std::string& file);
  ~SlidePart();
  SlidePart(const SlidePart&) = delete;
  SlidePart& operator=(const SlidePart&) = delete;

  // One frame of a picture sliding in from the right (`fromRight`) or from the left: past
  // its target it drifts on by a pixel a frame, holds 90 frames, then fades out.
  void Slide(bool fromRight);
  // A fade step: 10 down while above 10, then 0 and done.
  void Fade();
  // Position, scale and alpha into the board.
  void Show();
  void ShowAlpha();
  void Draw();

  Drawing::TextureBoard* board = nullptr;
  int x = 0;
  int y = 0;
  float speedX = 0.0f;
  float speedY = 0.0f;
  float rotation = 0.0f;
  float scale = 1.0f;
  int targetX = 0;
  int targetY = 0;
  float scaleLimit = 0.0f;
  float alpha = 255.0f;
  int hold = 0;
  int state = Sliding;
};

// The sparkles that pour from the middle of the screen under the battle's cards.
void StartBattleGlitter(GlitterFlower& glitter);

// "バトルラウンド": the banner slides in from the right and the round number named by the
// argument from the left; both hold and fade. Without an argument it shows nothing and
// ends at once.
class BattleRoundEffect : public Effect {
public:
  static constexpr const char* kBanner = "sp_vs_loveapearl.png";
  static constexpr const char* kSound = "S_se_009b";

  ~BattleRoundEffect() override { BattleRoundEffect::Release(); }

  void Initialize() override;
  void Release() override;
  void Update() override;
  using Effect::Draw;
  void Draw() override;
  // The sparkles, which never stop by themselves, do not count.
  int IsFinished() override;
  int GetLayer() const override { return Objects::EffectUpper; }

  std::unique_ptr<SlidePart> banner;
  std::unique_ptr<SlidePart> roundPart;
  GlitterFlower glitter;
};

// "バトル開始": the protagonist's and the partner's pictures slide in from the two sides,
// a card zooms up, playing the partner's battle sound at its peak, and settles, the
// letters V and S fly in; all hold and fade over pouring sparkles.
class BattleStartEffect : public Effect {
public:
  struct Partner {
    const char* name;
    const char* picture;
    int number;
  };
  static const Partner kPartnerTable[9];
  static const char* const kSoundTable[10];
  static constexpr const char* kProtagonistPicture = "sp_vs_00.png";
  static constexpr const char* kSound = "S_se_009b";

  ~BattleStartEffect() override { BattleStartEffect::Release(); }

  // The partner's picture and number; the protagonist's picture and 0 for an empty name
  // or one in no row.
  static std::string GetPartnerPicture(const std::string& partnerName);
  static int GetPartnerNumber(const std::string& partnerName);

  void Initialize() override;
  void Release() override;
  void Update() override;
  using Effect::Draw;
  void Draw() override;
  int IsFinished() override;
  int GetLayer() const override { return Objects::EffectUpper; }

  std::unique_ptr<SlidePart> protagonistPicture;
  std::unique_ptr<SlidePart> partnerPicture;
  std::unique_ptr<SlidePart> card;
  std::unique_ptr<SlidePart> letterV;
  std::unique_ptr<SlidePart> letterS;
  GlitterFlower glitter;
  int partnerNumber = 0;

private:
  void StepCard();
  // V flies up from below, S down from above.
  static void StepLetter(SlidePart& letter, bool fromBelow);
};

// "バトル好感度アップ": ten of the character's affection animations rise beside one side's
// face on the gauge, appearing a few frames apart and fading as they rise.
class BattleCharaUpEffect : public ParticleEffect {
public:
  static const NamePair kAnimationTable[10];
  static constexpr const char* kProtagonist = "主人公";
  static constexpr const char* kSound = "S_se_007b";

  // "LoveCH00" for an empty name or one in no row.
  static std::string GetAnimationName(const std::string& characterName);

  void Initialize() override;
  void Update() override;
  int IsFinished() override;
  int GetLayer() const override { return Objects::Mostfront; }
};

}  // namespace Effects
