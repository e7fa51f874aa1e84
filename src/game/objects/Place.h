#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "objects/LayoutObject.h"
#include "objects/Object.h"
#include "objects/Text.h"

namespace Drawing {
class TextureBoard;
}

namespace Objects {

// The caption of a place the story moves to, on the play screen's UI layer: one tile per
// character of the name rolls in from the left edge like a wheel, then the frame fades
// in, then the letters over the tiles; ten seconds after it was built the caption fades
// out and leaves its stage once the letters are gone.
class Place : public Object {
public:
  static constexpr const char* kObjectName = "__place__";
  static constexpr int kLayer = 20;
  static constexpr const char* kTileTemplate = "ADV_place";
  static constexpr const char* kTextAnchor = "textbox";
  static constexpr int kTileStartX = -32;
  static constexpr int kTileSpeed = 4;
  static constexpr int kTileTurn = 20;
  static constexpr int kFadeInStep = 16;
  static constexpr int kLetterFadeOutStep = 14;
  static constexpr int kFrameFadeOutStep = 8;
  static constexpr std::uint32_t kHoldMilliseconds = 10000;

  enum State : int { Idle = 0, Appearing = 1, Vanishing = 2 };

  // A tile rolling to its place; its board belongs to the caption.
  struct Tile {
    virtual ~Tile() = default;
    Drawing::TextureBoard* board = nullptr;
    int targetX = 0;
    int angle = 0;
  };

  Place() = default;
  ~Place() override;

  void Initialize() override;
  void Release() override;
  void Update() override;
  using Object::Draw;
  // The frame, the tiles, then the letters, each at its own place on the screen.
  void Draw(const Platform::Matrix* parent) override;

  // The caption of a name, appearing from now; a name of no characters leaves it idle.
  void Build(const std::string& placeName);
  // A double-byte character counts once; a lead byte that ends the text counts as one.
  static int CountCharacters(const std::string& text);
  // The angle a tile starts at so that it comes to rest upright at `targetX`.
  static int StartAngle(int targetX);

  int state = Idle;
  LayoutObject layout;
  Text nameText;
  std::uint32_t startTime = 0;
  std::vector<std::unique_ptr<Tile>> tiles;

private:
  void BuildTiles(int count);
  // True while any tile is still rolling.
  bool StepTiles();
  void Appear();
  void Vanish();
  int LetterAlpha() const;
  void SetLetterAlpha(int alpha);
};

}  // namespace Objects
