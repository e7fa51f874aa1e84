#pragma once
#include <array>
#include <string>

#include "objects/LayoutObject.h"
#include "objects/Object.h"

namespace Objects {

// The score gauge of a points battle: the protagonist against one partner, up to five
// points each. Each side shows a face chosen by the other side's score and one point
// sprite per point, the protagonist's filling the slots from the first, the partner's
// from the last. Until its first Setup it shows nothing.
class VSBar : public Object {
public:
  static constexpr int kMaxPoints = 5;
  static constexpr int kSlots = 5;
  static constexpr int kCharacters = 10;
  static constexpr const char* kLayoutName = "SP_VS_bar";
  // Number 0 is the protagonist, 1 to 9 the partners in the cast's order.
  static const char* const kCharacterTable[kCharacters];
  enum Side : int { ProtagonistSide = 0, PartnerSide = 1 };

  struct Marker {
    int x = 0;
    int y = 0;
  };

  ~VSBar() override { VSBar::Release(); }

  // Loads the gauge afresh for the partner of that number; both scores go back to 0.
  virtual void Setup(int partnerNumber);
  // Side 1 is the partner's, any other the protagonist's; the score stays within 0 to 5
  // however large the amount.
  void AddPoints(int amount, bool plus, int side);
  // The number of the character of that name, or -1.
  static int FindCharacter(const std::string& characterName);

  void Release() override;
  void Update() override;
  using Object::Draw;
  // The layout, then the point sprites over it at their slots; faces chosen here show from
  // the next frame.
  void Draw(const Platform::Matrix* parent) override;

  LayoutObject layout;
  int protagonistPoints = 0;
  int partnerPoints = 0;
  int partner = 0;
  // Children of the layout, not owned; null when the layout lacks them.
  Object* protagonistNormal = nullptr;
  Object* protagonistPinch = nullptr;
  Object* protagonistLost = nullptr;
  Object* partnerNormal = nullptr;
  Object* partnerPinch = nullptr;
  Object* partnerLost = nullptr;
  // Slot 1 first.
  std::array<Marker, kSlots> markers{};
  Object* protagonistPointSprite = nullptr;
  Object* partnerPointSprite = nullptr;

private:
  void Bind(Object& child);
  static void ShowFace(int otherScore, Object* normal, Object* pinch, Object* lost);
  static void DrawPoint(Object* sprite, const Marker& marker);
};

}  // namespace Objects
