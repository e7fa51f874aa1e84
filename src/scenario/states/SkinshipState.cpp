/*
 * Drives a touch choice. On entry the named set's areas are read from the game database and the
 * effects mark each area's centre; the text box closes and jump is locked. A left press inside an
 * area, or the decline button, stores a value in the play variable named like the set and records
 * the time. Update then waits kBurstMs and for the effects' burst to end before returning to
 * playing. Leaving unlocks jump and drops the areas, the markers and the layout. Every call on the
 * effects is guarded, so a missing factory only removes the drawing.
 */
#include "scenario/states/SkinshipState.h"

#include "audio/SoundChannel.h"
#include "audio/SoundManager.h"
#include "controls/Button.h"
#include "debug/DebugManager.h"
#include "input/CursorState.h"
#include "input/MouseDecorater.h"
#include "input/Point.h"
#include "io/DataBaseManager.h"
#include "objects/TextBox.h"
#include "platform/system/Clock.h"
#include "scenario/IScenarioScreen.h"
#include "settings/SettingManager.h"
#include "sqlite/Connection.h"
#include "sqlite/PreparedStatement.h"
#include "util/Delegate.h"
#include "variables/PlayData.h"
#include "variables/VariableManager.h"

namespace Scenario {

// Right and bottom are exclusive: an area from x 5 with width 10 contains x 5 to 14, not 15.
bool SkinshipState::Area::Contains(const Input::Point& point) const {
  return left <= point.x && point.x < right && top <= point.y && point.y < bottom;
}

// Without a factory registered under kEffectsName, effects stays null.
SkinshipState::SkinshipState() {
  if (SkinshipEffectsFactory factory = Utility::FactoryRegistry<SkinshipEffectsFactory>::Find(kEffectsName))
    effects = factory();
}

SkinshipState::~SkinshipState() { ClearAreas(); }

void SkinshipState::OnEnter(IScenarioScreen& screen) {
  // Both are reset so that a state entered again starts untouched.
  touched = 0;
  touchTime = 0;
  LoadAreas();
  if (Objects::TextBox* box = screen.GetCurrentTextBox()) box->SetState(Objects::Closing);
  const auto* settings = Setting::SettingManager::GetInstance();
  layout.Load(settings ? settings->skinship.object : std::string());
  layout.alpha = 255;
  layout.visible = 1;
  CreateMarkers();
  if (settings) PlaySe(settings->skinship.startSe);
  // A noThankYou of 0 hides the button, although its handler is still added.
  if (auto* decline = dynamic_cast<Controls::Button*>(DeclineButton())) {
    decline->visible = noThankYou;
    decline->clickEffect = Controls::Button::kZoomEffect;
    decline->AddHandler(Controls::Click,
                        new Utility::Delegate<SkinshipState, Controls::Control>(this, &SkinshipState::OnDecline));
  }
  SetJumpLocked(1);
  // A set the player cannot touch and cannot decline would never end.
  if (areas.empty() && !(DeclineButton() && noThankYou == 1)) {
    Debug::DebugManager::Log("<skinship> : no touch area and no decline button (" + skinshipName + ")");
    // touched with a zero touchTime sends the next Update straight to playing, since a burst that
    // never started counts as done.
    touched = 1;
  }
}

void SkinshipState::LoadAreas() {
  auto* databases = IO::DataBaseManager::GetInstance();
  if (!databases) return;
  // Each row becomes one area. A failed prepare or bind leaves the list as it was, with no rows
  // read.
  auto query = databases->gameData.Prepare("SELECT x, y, width, height, value FROM skinship WHERE name = ? ");
  if (!query || !query->BindText(1, skinshipName)) return;
  while (query->Step()) {
    int x = 0, y = 0, width = 0, height = 0, value = 0;
    // A column that cannot be read as an integer leaves its value at 0.
    query->GetInt(0, x);
    query->GetInt(1, y);
    query->GetInt(2, width);
    query->GetInt(3, height);
    query->GetInt(4, value);
    // Width and height become exclusive edges: x 100 with width 50 gives right 150.
    areas.push_back({x, y, x + width, y + height, value});
  }
}

void SkinshipState::CreateMarkers() {
  if (!effects) {
    if (!areas.empty()) Debug::DebugManager::Log("<skinship> : no effects to mark the touch areas");
    return;
  }
  for (const Area& area : areas)
    effects->AddMarker(area.left + (area.right - area.left) / 2, area.top + (area.bottom - area.top) / 2);
}

void SkinshipState::ClearAreas() {
  areas.clear();
  if (effects) effects->ClearMarkers();
  layout.Release();
}

StateId SkinshipState::Update(IScenarioScreen&) {
  layout.Update();
  if (effects) effects->Update();
  StateId result = StateId::Skinship;
  // Two phases. While touchTime is set, the burst is stopped kBurstMs after the touch and
  // touchTime is zeroed. On later frames, playing resumes once the burst reports done, or at once
  // without effects.
  if (touched == 1 && touchTime != 0) {
    if (PageSteps::Elapsed(touchTime) >= kBurstMs) {
      if (effects) effects->StopBurst();
      touchTime = 0;
    }
  } else if (touched == 1 && (!effects || effects->BurstDone())) {
    result = StateId::Playing;
  }
  return result;
}

void SkinshipState::Draw(IScenarioScreen&) {
  layout.Draw();
  if (effects) effects->Draw();
}

const SkinshipState::Area* SkinshipState::AreaAt(const Input::Point& position) const {
  // With overlapping areas, the first one in database order wins.
  for (const Area& area : areas)
    if (area.Contains(position)) return &area;
  return nullptr;
}

Controls::Control* SkinshipState::DeclineButton() const {
  // Null when the layout has no such object or when that object is not a button.
  return dynamic_cast<Controls::Button*>(layout.Find(kDeclineButton));
}

void SkinshipState::OnLButtonDown(IScenarioScreen&, const Input::Point& position) {
  // The layout sees every press first, so its buttons, the decline button among them, still work
  // after a touch.
  layout.OnLButtonDown(position);
  if (touched == 1) return;
  const Area* area = AreaAt(position);
  if (!area) return;
  if (auto* cursor = Input::MouseDecorater::GetInstance()) cursor->SetCursorState(Input::Hand);
  Touch(*area, position.x, position.y);
}

void SkinshipState::Touch(const Area& area, int x, int y) {
  // Once an area is chosen, the decline button is hidden.
  if (Controls::Control* decline = DeclineButton()) decline->visible = 0;
  if (effects) {
    effects->FadeOutMarkers();
    // The burst starts up and to the left of the press: a press at (200, 150) starts it at (168,
    // 118).
    effects->StartBurst(static_cast<float>(x - kBurstOffset), static_cast<float>(y - kBurstOffset));
  }
  SetPlayVariable(skinshipName, area.value);
  if (const auto* settings = Setting::SettingManager::GetInstance()) PlaySe(settings->skinship.clickSe);
  touched = 1;
  touchTime = Platform::TimeGetTime();
}

void SkinshipState::OnDecline(Controls::Control* sender) {
  // Once an area or the decline has been chosen, further clicks are ignored.
  if (touched == 1) return;
  if (auto* button = dynamic_cast<Controls::Button*>(sender)) {
    if (button->selected == 1) button->state = Controls::Normal;
    // The button stays drawn as selected and takes no more input.
    button->selected = 1;
    button->displayOnly = 1;
  }
  SetPlayVariable(skinshipName, 0);
  if (effects) effects->FadeOutMarkers();
  touched = 1;
  // The touch time is recorded here too, so a decline follows the same timed path through Update
  // as a touch.
  touchTime = Platform::TimeGetTime();
}

void SkinshipState::OnLButtonUp(IScenarioScreen&, const Input::Point& position) { layout.OnLButtonUp(position); }

void SkinshipState::OnMouseMove(IScenarioScreen& screen, const Input::Point& position) {
  layout.OnMouseMove(position);
  auto* cursor = Input::MouseDecorater::GetInstance();
  // The hand cursor is set only over an area; elsewhere the cursor is left unchanged.
  if (cursor && AreaAt(position)) cursor->SetCursorState(Input::Hand);
  Objects::TextBox* box = screen.GetCurrentTextBox();
  // The text box's window still gets mouse moves, unless its closing flag is 1.
  if (box && box->closing != 1) box->windowLayout.OnMouseMove(position);
}

void SkinshipState::OnLeave(IScenarioScreen&) {
  // This lifts the jump lock that OnEnter set.
  SetJumpLocked(0);
  ClearAreas();
}

void SkinshipState::PlaySe(const std::string& name) {
  auto* sounds = Audio::SoundManager::GetInstance();
  // The sound plays only if it loaded; an empty or unknown name plays nothing.
  if (sounds && sounds->Load(name, Audio::Se)) sounds->Play(name, 0);
}

void SkinshipState::SetPlayVariable(const std::string& name, int value) {
  if (auto* variables = Variable::VariableManager::GetInstance()) variables->SetValue(name, value);
}

void SkinshipState::SetJumpLocked(int locked) {
  if (auto* play = Variable::PlayData::GetInstance()) play->jumpLocked = locked;
}

}  // namespace Scenario
