#pragma once
#include <memory>
#include <vector>

#include "effects/Effect.h"
#include "objects/Layer.h"

namespace Effects {

// One timed picture of a sword stroke: it waits, shows for a few frames, and is done.
struct FrameImage {
  enum State : int { Shown = 0, Waiting = 2, Done = 3 };

  Drawing::TextureBoard* board = nullptr;
  float scale = 1.0f;
  int wait = 0;
  int show = 0;
  int state = Waiting;
};

// Sword strokes as still pictures added onto the screen, each at its own time and place
// from the class's table; the effect ends when every picture is done.
class FrameImageEffect : public Effect {
public:
  struct Row {
    const char* image;
    int x;
    int y;
    int wait;
    int show;
    float scale;
  };
  struct Table {
    const Row* rows;
    std::size_t count;
    float shownAlpha;
  };

  explicit FrameImageEffect(const Table& table) : table(table) {}
  ~FrameImageEffect() override { FrameImageEffect::Release(); }

  void Initialize() override;
  void Release() override;
  void Update() override;
  using Effect::Draw;
  void Draw() override;
  int IsFinished() override;
  int GetLayer() const override { return Objects::EffectUpper; }

  std::vector<std::unique_ptr<FrameImage>> images;

protected:
  // Where the row's picture goes; the table's own place unless a class says otherwise.
  virtual void Place(const Row& row, int& x, int& y) const;

private:
  void Step(FrameImage& image) const;
  const Table table;
};

// "剣戟": three flurries of strokes, left, right and middle.
class SwordEffect : public FrameImageEffect {
public:
  SwordEffect();
};

// "突き": four thrusts, each followed by a slash, fainter than the others.
class SwordAttackEffect : public FrameImageEffect {
public:
  SwordAttackEffect();
};

// "斬戟": one slash placed by the layer named by `position`.
class SwordCutEffect : public FrameImageEffect {
public:
  SwordCutEffect();

protected:
  void Place(const Row& row, int& x, int& y) const override;
};

}  // namespace Effects
