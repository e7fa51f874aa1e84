#pragma once
#include <array>
#include <memory>

#include "controls/CharacterStatus.h"
#include "scenes/Scene.h"

namespace Scenes {

// The player's standing with eight characters: a gauge each, counting up from 0 to the
// play's affection value whenever the screen opens.
class StatusScene : public Scene {
public:
  static constexpr const char* kLayoutName = "Status";
  static constexpr std::size_t kGaugeCount = 8;
  // The play variable of each gauge, in gauge order.
  static const std::array<const char*, kGaugeCount> kVariables;

  static std::unique_ptr<Scene> Create();

  void Initialize() override;
  void Release() override;
  void Update() override;
  void Render() override;

  // The play variable's value for the gauge: 0 when it does not exist, and no more than
  // the three digits show.
  static int GaugeValue(const char* variable);

  std::array<Controls::CharacterStatus, kGaugeCount> gauges;
};

}  // namespace Scenes
