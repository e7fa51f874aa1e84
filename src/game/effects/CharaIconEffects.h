#pragma once
#include <array>
#include <memory>
#include <string>

#include "effects/NamePair.h"
#include "effects/particles/ImageSprite.h"
#include "effects/particles/ParticleEffect.h"
#include "objects/Layer.h"

namespace Effects {

// "キャラ上昇": twenty sparkles thrown up around the character standing on the layer named
// by `position`, falling back under a steady pull; ends when they have lived 61 frames.
// Without a `position` it shows nothing and ends at once.
class CharaUpEffect : public ParticleEffect {
public:
  static constexpr const char* kAnimation = "LoveUp01";
  static constexpr const char* kSound = "S_se_007b";
  static constexpr int kDead = 3;

  void Initialize() override;
  void Update() override;
  int IsFinished() override;
  int GetLayer() const override { return Objects::EffectUpper; }
};

// What the two affection icon effects share: an icon slides in at the right edge at the
// height `position` names ("上", "中", "下"), holds and fades, while ten sparkles leave it
// one after another.
class CharaIconEffect : public ParticleEffect {
public:
  static constexpr const char* kFolder = "キャラ上昇\\";
  static constexpr const char* kDefaultIcon = "CharaUpIcon_01.png";
  static constexpr int kIconWidth = 196;
  static constexpr int kIconHeight = 80;
  struct Height {
    const char* word;
    float y;
  };
  static const Height kHeightTable[3];
  enum IconState : int { Sliding = 0, IconHolding = 2, IconFading = 3, IconDone = 4 };
  enum ParticleState : int { Moving = 1, Waiting = 2, ParticleDone = 4 };

  // 64 for an empty word or one in no row.
  static float GetHeight(const std::string& word);

  void Update() override;

protected:
  // An icon at the right edge, holding `hold` frames once it is in.
  static std::unique_ptr<ImageSprite> MakeIcon(const std::string& file, float top, int hold);
  // The ten sparkles, each `speedY` pixels a frame, starting six frames apart.
  void AddParticles(const std::string& animation, float top, float speedY);
  static void StepIcon(ImageSprite& icon);
  std::string Position() const;
  // Every icon, in drawing order.
  virtual void StepIcons() = 0;

private:
  static void StepParticle(SparkleParticle& particle);
};

// "キャラ上昇アイコン": the character's affection-up icon with rising sparkles; ends with
// its icon.
class CharaUpIconEffect : public CharaIconEffect {
public:
  static constexpr const char* kAnimation = "LoveUp01";
  static constexpr const char* kSound = "S_se_007b";
  static const NamePair kIconTable[9];

  ~CharaUpIconEffect() override { CharaUpIconEffect::Release(); }

  // The first icon for an empty name or one in no row.
  static std::string GetIconName(const std::string& characterName);

  void Initialize() override;
  void Release() override;
  using Effect::Draw;
  void Draw() override;
  int IsFinished() override;
  int GetLayer() const override { return Objects::EffectUpper; }

  std::unique_ptr<ImageSprite> icon;

protected:
  void StepIcons() override;
};

// "キャラ下降アイコン": the character's up icon over its down icon; the up icon fades first
// and uncovers the down icon, which holds longer; dark sparkles sink from them. Ends when
// both icons are gone.
class CharaDownIconEffect : public CharaIconEffect {
public:
  static constexpr const char* kAnimation = "hoshi_black01";
  static constexpr const char* kSound = "S_se_004";
  struct IconRow {
    const char* name;
    const char* downIcon;
    const char* upIcon;
  };
  static const IconRow kIconTable[9];
  enum Column : int { DownColumn = 0, UpColumn = 1 };

  ~CharaDownIconEffect() override { CharaDownIconEffect::Release(); }

  // The down (column 0) or up (1) icon of the character; the first up icon for an empty
  // name, one in no row or another column.
  static std::string GetIconName(const std::string& characterName, int column);

  void Initialize() override;
  void Release() override;
  using Effect::Draw;
  void Draw() override;
  int IsFinished() override;
  int GetLayer() const override { return Objects::EffectUpper; }

  // The down icon, then the up icon over it.
  std::array<std::unique_ptr<ImageSprite>, 2> icons;

protected:
  void StepIcons() override;
};

}  // namespace Effects
