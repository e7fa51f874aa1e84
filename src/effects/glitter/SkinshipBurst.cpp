#include <memory>

#include "effects/glitter/GlitterFlower.h"
#include "scenario/states/SkinshipState.h"

namespace Effects {
namespace {

// The touch-area state's effects: the sparkle burst at the touch point. The pulsing
// markers over the areas are not drawn yet.
class SkinshipEffects : public Scenario::ISkinshipEffects {
public:
  SkinshipEffects() { burst.visible = 0; }
  ~SkinshipEffects() override { burst.Release(); }

  void AddMarker(int, int) override {}
  void FadeOutMarkers() override {}
  void ClearMarkers() override {}
  void StartBurst(float x, float y) override {
    burst.kind = 1;
    burst.originX = x;
    burst.originY = y;
    burst.mode = GlitterFlower::Emitting;
    burst.speed = 3.0f;
    burst.maxPerUpdate = 15;
    burst.visible = 1;
  }
  void StopBurst() override { burst.mode = GlitterFlower::Stopping; }
  bool BurstDone() const override { return burst.mode == GlitterFlower::Idle || burst.visible == 0; }
  void Update() override { burst.Update(); }
  void Draw() override { burst.Draw(); }

private:
  GlitterFlower burst;
};

const Utility::Registrar<Scenario::SkinshipEffectsFactory> registrar(
    Scenario::SkinshipState::kEffectsName,
    []() -> std::unique_ptr<Scenario::ISkinshipEffects> { return std::make_unique<SkinshipEffects>(); });

}  // namespace
}  // namespace Effects
