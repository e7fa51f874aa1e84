#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "objects/LayoutObject.h"
#include "scenario/states/IScenarioState.h"
#include "util/FactoryRegistry.h"

namespace Controls {
class Control;
}

namespace Scenario {

// The pulsing markers over the touch areas and the sparkle burst at the touch: drawn by
// the effects, which register a factory under "SkinshipEffects".
class ISkinshipEffects {
public:
  virtual ~ISkinshipEffects() = default;

  virtual void AddMarker(int centerX, int centerY) = 0;
  virtual void FadeOutMarkers() = 0;
  virtual void ClearMarkers() = 0;
  virtual void StartBurst(float x, float y) = 0;
  // The burst stops emitting; its sparkles fade.
  virtual void StopBurst() = 0;
  // Finished, or never started.
  virtual bool BurstDone() const = 0;
  virtual void Update() = 0;
  virtual void Draw() = 0;
};

using SkinshipEffectsFactory = std::unique_ptr<ISkinshipEffects> (*)();

// The script stops on a picture with touch areas: the player touches one, or declines
// with the layout's button, and the play variable named like the set receives the area's
// value (0 for the decline).
class SkinshipState : public IScenarioState {
public:
  struct Area {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    std::int32_t value = 0;
    bool Contains(const Input::Point& point) const;
  };

  static constexpr const char* kEffectsName = "SkinshipEffects";
  static constexpr const char* kDeclineButton = "adv_skinship";
  static constexpr std::uint32_t kBurstMs = 1000;
  static constexpr int kBurstOffset = 32;

  SkinshipState();
  ~SkinshipState() override;

  void OnEnter(IScenarioScreen& screen) override;
  void OnLeave(IScenarioScreen& screen) override;
  StateId Update(IScenarioScreen& screen) override;
  StateId UpdateAuto(IScenarioScreen& screen) override { return UpdateDefault(screen); }
  StateId UpdateSkip(IScenarioScreen& screen) override { return UpdateDefault(screen); }
  void Draw(IScenarioScreen& screen) override;
  void OnLButtonDown(IScenarioScreen& screen, const Input::Point& position) override;
  void OnLButtonUp(IScenarioScreen& screen, const Input::Point& position) override;
  void OnMouseMove(IScenarioScreen& screen, const Input::Point& position) override;

  int noThankYou = 1;
  std::string skinshipName;
  Objects::LayoutObject layout;
  std::vector<Area> areas;
  int touched = 0;
  std::uint32_t touchTime = 0;
  // Null while no effects are registered: nothing is drawn, the timing is the same.
  std::unique_ptr<ISkinshipEffects> effects;

private:
  void LoadAreas();
  void ClearAreas();
  void CreateMarkers();
  void Touch(const Area& area, int x, int y);
  void OnDecline(Controls::Control* sender);
  const Area* AreaAt(const Input::Point& position) const;
  // The decline button when the layout has one that is a button.
  Controls::Control* DeclineButton() const;
  static void PlaySe(const std::string& name);
  static void SetPlayVariable(const std::string& name, int value);
  static void SetJumpLocked(int locked);
};

}  // namespace Scenario
