/*
 * Builds the status screen from its layout. Initialize binds each gauge to the layout by its
 * index, giving it the clamped value of its play variable. Update and Release then pass through
 * the layout and every gauge in turn.
 */
#include "game/scenes/StatusScene.h"

#include <algorithm>

#include "scenes/LayoutButtons.h"
#include "variables/VariableManager.h"

namespace Scenes {
namespace {

ORVANE_REGISTER(SceneRegistrar, "StatusScene", &StatusScene::Create);

}  // namespace

const std::array<const char*, StatusScene::kGaugeCount> StatusScene::kVariables = {
    "HQNキャラA好感度", "HQNキャラB好感度", "HQNキャラC好感度", "HQNキャラD好感度",
    "HQNキャラE好感度", "HQNキャラF好感度", "HQNキャラG好感度", "HQNキャラH好感度"};

std::unique_ptr<Scene> StatusScene::Create() { return std::make_unique<StatusScene>(); }

void StatusScene::Initialize() {
  SetupCamera();
  LoadShownLayout(layout, kLayoutName);
  BindStandardButtons();
  for (std::size_t i = 0; i < kGaugeCount; ++i) gauges[i].Bind(layout, static_cast<int>(i), GaugeValue(kVariables[i]));
}

int StatusScene::GaugeValue(const char* variable) {
  const auto* variables = Variable::VariableManager::GetInstance();
  const int value = variables ? variables->GetValue(variable) : 0;
  // A negative value shows as 0, and one above kMaxShown shows as kMaxShown; with no variable
  // manager the gauge gets 0.
  return std::clamp(value, 0, Controls::CharacterStatus::kMaxShown);
}

void StatusScene::Release() {
  layout.Release();
  objectManager.Shutdown();
  for (auto& gauge : gauges) gauge.Release();
}

void StatusScene::Update() {
  layout.Update();
  for (auto& gauge : gauges) gauge.Update();
}

void StatusScene::Render() {
  ApplyCamera(camera, Device());
  layout.Draw();
  objectManager.DrawAll();
}

}  // namespace Scenes
