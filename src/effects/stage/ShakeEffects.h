#pragma once
#include <memory>
#include <vector>

#include "effects/Effect.h"
#include "objects/Layer.h"

namespace Objects {
class BoardObject;
class Character;
}  // namespace Objects

namespace Effects {

// The displacement of the k-th step of a shake (k from 0): -10, +9, -9, +9, -8 ...,
// shrinking by a third of a pixel a step, truncated toward zero when it is applied.
double ShakeOffset(int step);

// The common part of the shakes: the target's place when the shake began, moved by the
// table each step and put back when the shake ends or is released. The targets belong to
// the stage: they are held weakly, and a target that left the stage ends the shake.
class ShakeBase : public Effect {
public:
  void Release() override;
  void Update() override;
  using Effect::Draw;
  void Draw() override {}
  int IsFinished() override;
  int GetLayer() const override { return Objects::BackgroundLower; }

  int baseX = 0;
  int baseY = 0;
  double offset = 0.0;
  int counter = 0;
  int lost = 0;

protected:
  ShakeBase(int steps, int vertical) : steps(steps), vertical(vertical) {}
  // The target whose presence decides; null without one.
  virtual Objects::Object* Held() const = 0;
  // Every target still on the stage at the base moved by (dx, dy).
  virtual void Place(int dx, int dy) = 0;
  virtual void Forget() = 0;
  void TakeBase(const Objects::Object* target);
  static void PlaceOne(Objects::Object* target, int x, int y);

private:
  int steps;
  int vertical;
};

// "キャラ振動": shakes the first character, board or event picture of the named layer
// (or the character of that name) left and right for 30 frames.
class ShakeEffect : public ShakeBase {
public:
  static constexpr int kSteps = 30;

  ShakeEffect() : ShakeBase(kSteps, 0) {}
  ~ShakeEffect() override { ShakeBase::Release(); }

  void Initialize() override;

  Handle<Objects::Object> target;

protected:
  Objects::Object* Held() const override { return target.Get(); }
  void Place(int dx, int dy) override { PlaceOne(target.Get(), baseX + dx, baseY + dy); }
  void Forget() override { target = {}; }
};

// "キャラ一回振動": three frames left and right of a character or board, then back.
class OnceShakeEffect : public ShakeBase {
public:
  static constexpr int kSteps = 3;

  // 1 shakes up and down.
  explicit OnceShakeEffect(int vertical = 0) : ShakeBase(kSteps, vertical) {}
  ~OnceShakeEffect() override { ShakeBase::Release(); }

  void Initialize() override;

  Handle<Objects::Character> targetCharacter;
  Handle<Objects::BoardObject> targetBoard;

protected:
  Objects::Object* Held() const override;
  void Place(int dx, int dy) override;
  void Forget() override;
};

// "キャラ1回振動縦": the same up and down.
class OnceShakeVirticalEffect : public OnceShakeEffect {
public:
  OnceShakeVirticalEffect() : OnceShakeEffect(1) {}
};

// "画面振動": a shake of the first object of each occupied stage layer from the back
// background to the upper event layer, all in step.
class AllShakeEffect : public Effect {
public:
  static const char* const kLayerNames[15];

  ~AllShakeEffect() override { AllShakeEffect::Release(); }

  void Initialize() override;
  void Release() override;
  void Update() override;
  using Effect::Draw;
  void Draw() override {}
  int IsFinished() override { return children.empty() ? 1 : 0; }
  int GetLayer() const override { return Objects::BackgroundLower; }

  std::vector<std::unique_ptr<ShakeEffect>> children;
};

}  // namespace Effects
