/*
 * Puts the touch-area state's markers and sparkle burst behind the ISkinshipEffects interface, and
 * registers a factory for it under the state's effects name. The state adds markers, fades or
 * clears them, and starts and stops the burst. Update and Draw pass on to every marker first and
 * then to the burst.
 */
#include <memory>
#include <vector>

#include "effects/character/MarkerEffects.h"
#include "effects/glitter/GlitterFlower.h"
#include "scenario/states/SkinshipState.h"

namespace Effects {
namespace {

// The touch-area state's effects: a pulsing marker over each area and the sparkle burst at
// the touch point. The markers are in no stage: they are stepped and drawn here.
class SkinshipEffects : public Scenario::ISkinshipEffects {
public:
  // The burst stays hidden until StartBurst, so until then its Update and Draw return at once.
  SkinshipEffects() { burst.visible = 0; }
  ~SkinshipEffects() override {
    ClearMarkers();
    burst.Release();
  }

  void AddMarker(int centerX, int centerY) override {
    auto marker = std::make_unique<SkinshipStartEffect>();
    marker->anchorX = centerX;
    marker->anchorY = centerY;
    marker->Initialize();
    markers.push_back(std::move(marker));
  }
  void FadeOutMarkers() override {
    for (const auto& marker : markers) marker->closing = 1;
  }
  void ClearMarkers() override {
    for (const auto& marker : markers) marker->Release();
    markers.clear();
  }
  void StartBurst(float x, float y) override {
    // Kind 1 is "pink.png". Speed 3 gives a base length of 30, about 1.5 to 4.5 pixels per update,
    // and a maxPerUpdate of 15 allows up to 14 sparkles an update.
    burst.kind = 1;
    burst.originX = x;
    burst.originY = y;
    burst.mode = GlitterFlower::Emitting;
    burst.speed = 3.0f;
    burst.maxPerUpdate = 15;
    burst.visible = 1;
  }
  void StopBurst() override { burst.mode = GlitterFlower::Stopping; }
  // Before any StartBurst the burst is both hidden and Idle, so this is already true.
  bool BurstDone() const override { return burst.mode == GlitterFlower::Idle || burst.visible == 0; }
  void Update() override {
    for (const auto& marker : markers) marker->Update();
    burst.Update();
  }
  void Draw() override {
    for (const auto& marker : markers) marker->Draw();
    burst.Draw();
  }

  std::vector<std::unique_ptr<SkinshipStartEffect>> markers;

private:
  GlitterFlower burst;
};

ORVANE_REGISTER(Utility::Registrar<Scenario::SkinshipEffectsFactory>,
    Scenario::SkinshipState::kEffectsName,
    []() -> std::unique_ptr<Scenario::ISkinshipEffects> { return std::make_unique<SkinshipEffects>(); });

}  // namespace
}  // namespace Effects
