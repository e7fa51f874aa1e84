/*
 * The versus bar loads its layout in Setup and binds each child by name to the protagonist's or
 * the partner's faces, point sprites and numbered point markers. It hides everything of other
 * characters. AddPoints keeps each side's score in range. Draw chooses each side's face from the
 * opposing score and stamps one point sprite at a marker per point.
 */
#include "game/objects/VSBar.h"

#include <algorithm>

#include "effects/NamePair.h"

namespace Objects {
namespace {

// A stem and a number are joined without separator, for example "point_chara" and 3 make
// "point_chara3".
std::string Numbered(const char* stem, int number) { return stem + std::to_string(number); }

void Hide(Object& child) { child.visible = 0; }

void SetShown(Object* object, bool shown) {
  if (object) object->visible = shown ? 1 : 0;
}

}  // namespace

// Index 0 is the protagonist and indices 1 to 9 are the cast, so a partner number is an index into
// this table.
const char* const VSBar::kCharacterTable[kCharacters] = {
    "主人公",          Effects::kCast[0], Effects::kCast[1], Effects::kCast[2], Effects::kCast[3],
    Effects::kCast[4], Effects::kCast[5], Effects::kCast[6], Effects::kCast[7], Effects::kCast[8]};

int VSBar::FindCharacter(const std::string& characterName) {
  for (int i = 0; i < kCharacters; ++i)
    if (characterName == kCharacterTable[i]) return i;
  return -1;
}

void VSBar::Setup(int partnerNumber) {
  // Release comes first because the bound pointers point into the old layout's children, which
  // Release frees.
  Release();
  partner = partnerNumber;
  visible = 1;
  protagonistPoints = partnerPoints = 0;
  layout.Load(kLayoutName);
  layout.visible = 1;
  layout.alpha = 255;
  for (auto& child : layout.children) Bind(*child);
}

// The protagonist's elements are taken before the partner's, so a partner of number 0
// binds nothing of its own.
void VSBar::Bind(Object& child) {
  const std::string& name = child.name;
  struct Role {
    std::string name;
    Object** slot;
    bool hide;
  };
  // The rows are matched in order and the first match wins. Only the partner's normal face starts
  // shown, and its pinch and lost faces and both point sprites start hidden.
  const Role roles[] = {
      {Numbered("normal_chara", 0), &protagonistNormal, true},
      {Numbered("pinchi_chara", 0), &protagonistPinch, true},
      {Numbered("lost_chara", 0), &protagonistLost, true},
      {Numbered("normal_chara", partner), &partnerNormal, false},
      {Numbered("pinchi_chara", partner), &partnerPinch, true},
      {Numbered("lost_chara", partner), &partnerLost, true},
      {Numbered("point_chara", 0), &protagonistPointSprite, true},
      {Numbered("point_chara", partner), &partnerPointSprite, true},
  };
  for (const Role& role : roles) {
    if (name != role.name) continue;
    *role.slot = &child;
    if (role.hide) Hide(child);
    return;
  }
  for (int slot = 1; slot <= kSlots; ++slot) {
    if (name != Numbered("point_", slot)) continue;
    // Markers keep the integer position of the layout's point_1 to point_N children; the children
    // themselves stay hidden.
    markers[slot - 1] = {static_cast<int>(child.x), static_cast<int>(child.y)};
    Hide(child);
  }
  // Faces and point sprites of any character other than the protagonist and the partner are
  // hidden.
  for (int other = 1; other < kCharacters; ++other) {
    for (const char* stem : {"point_chara", "normal_chara", "pinchi_chara", "lost_chara"}) {
      if (name != Numbered(stem, other)) continue;
      Hide(child);
      return;
    }
  }
}

void VSBar::AddPoints(int amount, bool plus, int side) {
  int& points = side == PartnerSide ? partnerPoints : protagonistPoints;
  // The sum is taken in long long so a large amount cannot overflow before clamping; 1 minus 3
  // gives -2, stored as 0.
  const long long changed = plus ? static_cast<long long>(points) + amount : static_cast<long long>(points) - amount;
  points = static_cast<int>(std::clamp<long long>(changed, 0, kMaxPoints));
}

void VSBar::Release() {
  // These pointers go into the layout's children, so they must be cleared together with the
  // layout.
  protagonistNormal = protagonistPinch = protagonistLost = nullptr;
  partnerNormal = partnerPinch = partnerLost = nullptr;
  protagonistPointSprite = partnerPointSprite = nullptr;
  markers = {};
  layout.Release();
}

void VSBar::Update() { layout.Update(); }

void VSBar::Draw(const Platform::Matrix*) {
  layout.Draw(nullptr);
  // Each side's face is chosen by the other side's score.
  ShowFace(partnerPoints, protagonistNormal, protagonistPinch, protagonistLost);
  ShowFace(protagonistPoints, partnerNormal, partnerPinch, partnerLost);
  for (int i = 0; i < protagonistPoints; ++i) DrawPoint(protagonistPointSprite, markers[i]);
  // The partner's points fill the markers from the last one backward while the protagonist's fill
  // from the first. The same sprite is moved and drawn once per point.
  for (int i = 0; i < partnerPoints; ++i) DrawPoint(partnerPointSprite, markers[kSlots - 1 - i]);
}

// Up to 2 points against a side it keeps its normal face, at 3 it is in a pinch, at 4 and
// 5 it is losing.
void VSBar::ShowFace(int otherScore, Object* normal, Object* pinch, Object* lost) {
  SetShown(normal, otherScore <= 2);
  SetShown(pinch, otherScore == 3);
  SetShown(lost, otherScore >= 4);
}

void VSBar::DrawPoint(Object* sprite, const Marker& marker) {
  if (!sprite) return;
  sprite->x = static_cast<float>(marker.x);
  sprite->y = static_cast<float>(marker.y);
  sprite->alpha = 255;
  sprite->Draw(nullptr);
}

}  // namespace Objects
