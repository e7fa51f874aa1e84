/*
 * Three effects, each registered under its name. One is a burst of sparkles from a layer's
 * character. The other two are icons that slide in from the right edge at one of three heights,
 * with a row of sparkles behind them. CharaIconEffect holds what the icon effects share: the
 * height lookup, the making of icons and of the sparkle row, and an Update that steps every
 * sparkle before the icons. Each subclass steps its icons through StepIcons. The icon effects are
 * finished when their icons are done, whatever the sparkles do.
 */
#include "game/effects/CharaIconEffects.h"

#include <algorithm>

#include "effects/EffectSupport.h"
#include "effects/Random.h"
#include "graphics/TextureBoard.h"
#include "platform/system/Clock.h"

namespace Effects {
namespace {

ORVANE_REGISTER(EffectRegistrar, "キャラ上昇", &Make<CharaUpEffect>);
ORVANE_REGISTER(EffectRegistrar, "キャラ上昇アイコン", &Make<CharaUpIconEffect>);
ORVANE_REGISTER(EffectRegistrar, "キャラ下降アイコン", &Make<CharaDownIconEffect>);

constexpr int kCharaUpCount = 20;
constexpr int kIconParticleCount = 10;
// The icon is in once it has passed this x.
constexpr int kIconInX = 926;
// Starting at 1024 and moving 4 an update, an icon passes 926 on the 25th update, at 924.
constexpr int kIconStartX = 1024;
// Boards of the icons and of their sparkles are centred on a 196 x 80 frame.
constexpr int kIconHalfWidth = CharaIconEffect::kIconWidth / 2;
constexpr int kIconHalfHeight = CharaIconEffect::kIconHeight / 2;

// A missing icon counts as done.
bool Finished(const std::unique_ptr<ImageSprite>& icon) { return !icon || icon->state == CharaIconEffect::IconDone; }

}  // namespace

// The draws of a particle are made whether or not its animation loads, so that the others
// move as they would with every one.
void CharaUpEffect::Initialize() {
  // With no position no particle is made, and IsFinished answers 1 at once because all_of holds on
  // an empty list.
  if (position.empty()) return;
  const int centreX = LayerX(position);
  for (int i = 0; i < kCharaUpCount; ++i) {
    auto particle = SparkleParticle::Create(kAnimation);
    // This is integer division: draws 0 to 9 give 0, and draws 10 to 19 give 1.
    float speedX = static_cast<float>(Random::Below(20) / 10);
    // Draws 0 to 6 give -6, and only 7 gives -7.
    const float speedY = static_cast<float>(std::min(-Random::Below(8), -6));
    // Offsets run from -100 to 99 about the layer's x, and starting heights run from 166 to 265.
    const int offset = Random::Below(200) - 100;
    const int y = Random::Below(100) + 166;
    // Particles left of centre drift left; the others drift right or not at all.
    if (offset < 0) speedX = -speedX;
    if (!particle) continue;
    particle->speedX = speedX;
    particle->speedY = speedY;
    particle->x = centreX + offset;
    particle->y = y;
    particle->alpha = 255.0f;
    particle->delay = 60;
    particle->state = 0;
    SetBoardAlpha(*particle->board, 255.0f);
    particle->board->x = particle->x;
    particle->board->y = particle->y;
    particle->board->scale = 0.8f;
    particle->playMode = SparkleParticle::Loop;
    particle->frameIndex = 0;
    particle->lastChange = Platform::TimeGetTime();
    particles.push_back(std::move(particle));
  }
  PlayEffectSound(kSound);
}

// Each moves in its first 61 updates, pulled down by 0.2 a frame, and dies in the 61st.
void CharaUpEffect::Update() {
  for (auto& particle : particles) {
    // Read before the delay check, so the update in which a particle dies still moves it.
    const int was = particle->state;
    if (--particle->delay < 0) particle->state = kDead;
    if (was == 0) {
      MoveBy(particle->x, particle->speedX);
      MoveBy(particle->y, particle->speedY);
      // A speed of -6 reaches 0 after about 30 updates, and the particle then turns and falls.
      particle->speedY += 0.2f;
      particle->board->x = particle->x - 32;
      particle->board->y = particle->y - 32;
    }
    particle->Update();
  }
}

int CharaUpEffect::IsFinished() {
  return std::all_of(particles.begin(), particles.end(), [](const auto& particle) { return particle->state == kDead; })
             ? 1
             : 0;
}

// The three tops are 64 apart.
const CharaIconEffect::Height CharaIconEffect::kHeightTable[3] = {{"上", 180.0f}, {"中", 244.0f}, {"下", 308.0f}};

float CharaIconEffect::GetHeight(const std::string& word) {
  // An empty or unknown word gives 64, which is outside the table.
  if (word.empty()) return 64.0f;
  for (const Height& row : kHeightTable)
    if (word == row.word) return row.y;
  return 64.0f;
}

// A missing position takes the first row's word, so it gives 180 rather than 64.
std::string CharaIconEffect::Position() const { return position.empty() ? kHeightTable[0].word : position; }

std::unique_ptr<ImageSprite> CharaIconEffect::MakeIcon(const std::string& file, float top, int hold) {
  auto icon = std::make_unique<ImageSprite>(kIconWidth, kIconHeight, EffectPicturePath(kFolder, file));
  icon->speedX = -4.0f;
  icon->x = kIconStartX;
  icon->y = static_cast<int>(top);
  icon->alpha = 255.0f;
  // The delay is the number of updates spent counting down in IconHolding.
  icon->delay = hold;
  icon->state = Sliding;
  icon->Show(icon->x, icon->y);
  return icon;
}

void CharaIconEffect::AddParticles(const std::string& animation, float top, float speedY) {
  for (int k = 0; k < kIconParticleCount; ++k) {
    auto particle = SparkleParticle::Create(animation);
    if (!particle) continue;
    particle->speedX = 0.0f;
    particle->speedY = speedY;
    // Particle 0 stands at 1056, and each next one 16 further left, down to 912 for the tenth.
    particle->x = 1056 - 16 * k;
    particle->y = static_cast<int>(top + 8.0f);
    particle->alpha = 0.0f;
    particle->delay = 6 * k;
    particle->state = Waiting;
    SetBoardAlpha(*particle->board, 0.0f);
    particle->board->x = particle->x;
    particle->board->y = particle->y;
    particle->board->scale = 0.8f;
    // The sparkles stay hidden and still until their delay runs out.
    particle->playMode = SparkleParticle::Stopped;
    particle->frameIndex = 0;
    particle->lastChange = 0;
    particles.push_back(std::move(particle));
  }
}

void CharaIconEffect::Update() {
  // Sparkles step before the icons in each update.
  for (auto& particle : particles) StepParticle(*particle);
  StepIcons();
}

// Particle k starts in update 6k (the first in update 1), moves a pixel an update for 31
// updates and is then hidden for good.
void CharaIconEffect::StepParticle(SparkleParticle& particle) {
  switch (particle.state) {
    case Waiting:
      if (--particle.delay > 0) return;
      particle.playMode = SparkleParticle::Loop;
      particle.frameIndex = 0;
      particle.lastChange = Platform::TimeGetTime();
      SetBoardAlpha(*particle.board, 255.0f);
      // The delay is reused as the moving counter.
      particle.delay = 60;
      particle.state = Moving;
      break;
    case Moving:
      MoveBy(particle.y, particle.speedY);
      particle.board->x = particle.x - kIconHalfWidth;
      particle.board->y = particle.y - kIconHalfHeight;
      // The counter drops twice an update, here and below, so 60 lasts 31 updates. In update n it
      // is 61 - 2n at this test.
      if (--particle.delay < 0) {
        SetBoardAlpha(*particle.board, 0.0f);
        particle.state = ParticleDone;
      }
      --particle.delay;
      particle.Update();
      return;
    // A done particle keeps animating at alpha 0.
    default: particle.Update(); return;
  }
  // Reached only from Waiting, which places the board as the particle appears.
  particle.board->x = particle.x - kIconHalfWidth;
  particle.board->y = particle.y - kIconHalfHeight;
  particle.Update();
}

// It slides 4 pixels an update until it is in, holds, then fades by 10 an update.
void CharaIconEffect::StepIcon(ImageSprite& icon) {
  switch (icon.state) {
    case Sliding:
      MoveBy(icon.x, icon.speedX);
      // Checked after the move, so the board shows the final slide position in the same update.
      if (icon.x < kIconInX) icon.state = IconHolding;
      if (icon.board) {
        icon.board->x = icon.x - kIconHalfWidth;
        icon.board->y = icon.y - kIconHalfHeight;
      }
      break;
    case IconHolding:
      // With a hold of 60 it counts down for 60 updates and turns to fading in the 61st.
      if (icon.delay > 0)
        --icon.delay;
      else
        icon.state = IconFading;
      break;
    case IconFading:
      // From 255 the fade takes 26 updates, since 25 steps leave 5.
      if (icon.alpha > 10.0f) {
        icon.alpha -= 10.0f;
      } else {
        icon.alpha = 0.0f;
        icon.state = IconDone;
      }
      if (icon.board) SetBoardAlpha(*icon.board, icon.alpha);
      break;
    default: break;
  }
}

const NamePair CharaUpIconEffect::kIconTable[9] = {
    {kCast[0], "CharaUpIcon_01.png"}, {kCast[1], "CharaUpIcon_02.png"}, {kCast[2], "CharaUpIcon_03.png"},
    {kCast[3], "CharaUpIcon_04.png"}, {kCast[4], "CharaUpIcon_05.png"}, {kCast[5], "CharaUpIcon_06.png"},
    {kCast[6], "CharaUpIcon_07.png"}, {kCast[7], "CharaUpIcon_08.png"}, {kCast[8], "CharaUpIcon_09.png"},
};

std::string CharaUpIconEffect::GetIconName(const std::string& characterName) {
  if (characterName.empty()) return kDefaultIcon;
  return LookUpName(kIconTable, characterName, kDefaultIcon);
}

void CharaUpIconEffect::Initialize() {
  // An empty argument uses the first row's character.
  const std::string character = argument.empty() ? kIconTable[0].name : argument;
  const float top = GetHeight(Position());
  icon = MakeIcon(GetIconName(character), top, 60);
  // With a speed of -1, these sparkles rise.
  AddParticles(kAnimation, top, -1.0f);
  PlayEffectSound(kSound);
}

void CharaUpIconEffect::Release() {
  ParticleEffect::Release();
  icon.reset();
}

void CharaUpIconEffect::StepIcons() {
  if (icon) StepIcon(*icon);
}

void CharaUpIconEffect::Draw() {
  if (icon) icon->Draw();
  DrawParticles(particles);
}

int CharaUpIconEffect::IsFinished() { return Finished(icon) ? 1 : 0; }

const CharaDownIconEffect::IconRow CharaDownIconEffect::kIconTable[9] = {
    {kCast[0], "CharaDownIcon_01.png", "CharaUpIcon_01.png"}, {kCast[1], "CharaDownIcon_02.png", "CharaUpIcon_02.png"},
    {kCast[2], "CharaDownIcon_03.png", "CharaUpIcon_03.png"}, {kCast[3], "CharaDownIcon_04.png", "CharaUpIcon_04.png"},
    {kCast[4], "CharaDownIcon_05.png", "CharaUpIcon_05.png"}, {kCast[5], "CharaDownIcon_06.png", "CharaUpIcon_06.png"},
    {kCast[6], "CharaDownIcon_07.png", "CharaUpIcon_07.png"}, {kCast[7], "CharaDownIcon_08.png", "CharaUpIcon_08.png"},
    {kCast[8], "CharaDownIcon_09.png", "CharaUpIcon_09.png"},
};

std::string CharaDownIconEffect::GetIconName(const std::string& characterName, int column) {
  // A column other than the two named ones gives the default icon.
  if (characterName.empty() || (column != DownColumn && column != UpColumn)) return kDefaultIcon;
  for (const IconRow& row : kIconTable)
    if (characterName == row.name) return column == DownColumn ? row.downIcon : row.upIcon;
  return kDefaultIcon;
}

// The up icon holds 10 frames, the down icon under it 60.
void CharaDownIconEffect::Initialize() {
  const std::string character = argument.empty() ? kIconTable[0].name : argument;
  const float top = GetHeight(Position());
  icons[DownColumn] = MakeIcon(GetIconName(character, DownColumn), top, 60);
  // Both icons slide together from the same place, and this one starts fading 50 updates before
  // the other.
  icons[UpColumn] = MakeIcon(GetIconName(character, UpColumn), top, 10);
  // With a speed of 1, these sparkles sink.
  AddParticles(kAnimation, top, 1.0f);
  PlayEffectSound(kSound);
}

void CharaDownIconEffect::Release() {
  ParticleEffect::Release();
  for (auto& icon : icons) icon.reset();
}

void CharaDownIconEffect::StepIcons() {
  for (auto& icon : icons)
    if (icon) StepIcon(*icon);
}

void CharaDownIconEffect::Draw() {
  for (auto& icon : icons)
    if (icon) icon->Draw();
  DrawParticles(particles);
}

// Both icons must be done; the sparkles do not count.
int CharaDownIconEffect::IsFinished() { return Finished(icons[0]) && Finished(icons[1]) ? 1 : 0; }

}  // namespace Effects
