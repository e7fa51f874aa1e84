/*
 * Runs the play screen. Initialize builds a text box for each text-box setting, the CG-click
 * layout and the tips box, and Release tears these and the stage down. On each frame, Update
 * refreshes the stage, the boxes and the layout, runs a pending menu button once its click has
 * finished, and then lets the conductor advance. Render draws the stage under the movable camera
 * and the UI under the fixed one. The mouse and key handlers first let an open glossary tip close,
 * then decide whether a press hides, reopens or toggles the current box before the conductor sees
 * it. A load goes through ResetConductor, the stage calls and then ResumeAfterLoad.
 */
#include "scenes/ScenarioScene.h"

#include <utility>

#include "audio/SoundManager.h"
#include "controls/Button.h"
#include "debug/DebugManager.h"
#include "effects/EffectManager.h"
#include "gamedata/AchievementManager.h"
#include "input/InputManager.h"
#include "objects/ColorBoard.h"
#include "io/SaveManager.h"
#include "io/StdioFileMediator.h"
#include "scenario/ScenarioExecutor.h"
#include "scenario/ScenarioParser.h"
#include "scenario/ScriptFile.h"
#include "scenario/states/IScenarioState.h"
#include "scenes/SceneManager.h"
#include "settings/SettingManager.h"
#include "util/Delegate.h"
#include "variables/PlayData.h"
#include "variables/Preference.h"
#include "variables/SystemVariableManager.h"

namespace Scenes {
namespace {

using Scenario::PlayMode;
using Scenario::StateId;

ORVANE_REGISTER(SceneRegistrar, "ScenarioScene", &ScenarioScene::Create);

// These are sound channel numbers as the sound manager counts them. Channel 0 is unloaded on
// Initialize, and channels 1 and 2 are paused and resumed with the screen.
constexpr int kMusicChannel = 0;
constexpr int kEffectChannel = 1;
constexpr int kVoiceChannel = 2;
// This is the backlog's text-box type. No box is made for it, and a current box of this name lets
// right-button releases through to the conductor.
constexpr const char* kHistoryBox = "history";
// This play-data string entry holds the box a save was made in. A load takes it and empties it.
constexpr const char* kTextBoxNameEntry = "textboxname";
// A saved line starting with this prefix makes the resume point step back onto it.
constexpr const char* kVoiceLineStart = "<voice";

// Returns true when there is no input manager, so the screen still reacts. Otherwise it returns
// whether no handler has used up the current input yet.
bool InputEnabled() {
  const auto* input = Input::InputManager::GetInstance();
  return !input || input->inputEnabled != 0;
}

// Marks the current input as used, so InputEnabled is false for every handler that runs after this
// one for the same event.
void ConsumeInput() {
  if (auto* input = Input::InputManager::GetInstance()) input->inputEnabled = 0;
}

// Whether the left button's last press continues a run of clicks.
bool LaterLeftClick() {
  // With no input manager, every press counts as the start of a new run.
  const auto* input = Input::InputManager::GetInstance();
  return input && input->ClickCount(0) > 1;
}

// A missing button is ignored. A button leaving selection 1 is first set back to the Normal
// control state.
void SelectButton(Objects::TextBox& box, const char* name, int selected) {
  Controls::Button* button = box.FindButton(name);
  if (!button) return;
  if (button->selected == 1) button->state = Controls::Normal;
  button->selected = selected;
}

}  // namespace

std::unique_ptr<Scene> ScenarioScene::Create() { return std::make_unique<ScenarioScene>(); }

ScenarioScene::ScenarioScene() = default;

ScenarioScene::~ScenarioScene() = default;

void ScenarioScene::Initialize() {
  if (auto* variables = Variable::SystemVariableManager::GetInstance()) variables->SetValue("WVTED判定", 0);
  SetupCamera();
  movableCamera.Reset();
  if (auto* sounds = Audio::SoundManager::GetInstance()) sounds->UnloadChannel(kMusicChannel);
  if (auto* achievements = GameData::AchievementManager::GetInstance()) achievements->Clear();
  if (auto* play = Variable::PlayData::GetInstance()) play->eventGraphicName.clear();
  // The conductor reaches back to this screen through this pointer.
  conductor.scene = this;
  CreateTextBoxes();
  // The boxes must exist before this name is chosen and before EnableJumpButton looks up the jump
  // button on the current box. Settings without a "dialogue" type leave no current box, and the
  // jump button is not touched.
  currentTextBoxName = kDefaultTextBox;
  tipsBox.Initialize();
  EnableJumpButton();
  InitializeCgClickLayout();
  pendingMenuButton.clear();
  // A new play lets the player reopen the box; script commands set this to 0 to stop that.
  scriptTextBoxVisible = 1;
}

void ScenarioScene::CreateTextBoxes() {
  const auto* settings = Setting::SettingManager::GetInstance();
  if (!settings) return;
  // Types are taken in the order the settings list them. A repeated type keeps its first box,
  // because AddTextBox ignores names already present.
  for (const auto& style : settings->textBox.textBox) {
    if (style.type != kHistoryBox) AddTextBox(std::make_unique<Objects::TextBox>(), style.type, style);
  }
}

void ScenarioScene::AddTextBox(std::unique_ptr<Objects::TextBox> box, const std::string& boxName,
                               const Setting::TextBoxSetting::TextBox& style) {
  // A duplicate name returns before the box is set up, and the unused box is destroyed with the
  // parameter.
  if (textBoxes.count(boxName) != 0) return;
  box->name = boxName;
  // Every box points at the same view, which the conductor holds.
  box->conductor = &conductor.TextBoxView();
  box->slideStyle = style.isSlide;
  box->Initialize(style.GetObjectName(), style.GetIconFile());
  textBoxes.emplace(boxName, std::move(box));
}

void ScenarioScene::EnableJumpButton() {
  Objects::TextBox* box = GetCurrentTextBox();
  Controls::Button* jump = box ? box->FindButton("tbU_JUMP") : nullptr;
  if (!jump) return;
  const auto* play = Variable::PlayData::GetInstance();
  const auto* options = Variable::Preference::GetInstance();
  // When jumpLocked is 1 the button is disabled whatever the option says. Otherwise it takes the
  // option's jumpmode, or 0 when there are no preferences. For example, jumpLocked 0 with jumpmode
  // 1 enables it.
  jump->enabled = play && play->jumpLocked == 1 ? 0 : (options ? options->jumpmode : 0);
}

void ScenarioScene::InitializeCgClickLayout() {
  if (const auto* settings = Setting::SettingManager::GetInstance()) cgClickLayout.Load(settings->system.cgClick);
  // Only the layout's button children get the zoom effect and the two handlers; other children are
  // left alone.
  for (const auto& child : cgClickLayout.children) {
    auto* button = dynamic_cast<Controls::Button*>(child.get());
    if (!button) continue;
    button->clickEffect = Controls::Button::kZoomEffect;
    button->AddHandler(Controls::ClickAnimationStart, new Utility::Delegate<ScenarioScene, Controls::Control>(
                                                          this, &ScenarioScene::OnCgClickAnimationStart));
    button->AddHandler(Controls::Click,
                       new Utility::Delegate<ScenarioScene, Controls::Control>(this, &ScenarioScene::OnCgClick));
  }
  // The layout starts hidden. Activate shows it while the play names an event picture.
  cgClickLayout.visible = 0;
}

// A press on the shown layout sets the pending name to the decision marker. Update skips the
// marker, so nothing runs while the click animation plays.
void ScenarioScene::OnCgClickAnimationStart(Controls::Control*) {
  if (cgClickLayout.visible == 1) pendingMenuButton = Objects::PendingDecisionMarker;
}

// Only a click whose animation started on the shown layout turns the marker into the button name.
// Update then passes that name to OnMenuButton, which opens the event picture viewer.
void ScenarioScene::OnCgClick(Controls::Control*) {
  if (cgClickLayout.visible == 1 && pendingMenuButton == Objects::PendingDecisionMarker)
    pendingMenuButton = "tb_CGClick";
}

// Effects are removed through the object manager before its objects are flushed and cleared. The
// conductor is stopped before the text boxes are deleted.
void ScenarioScene::Release() {
  if (auto* effects = Effects::EffectManager::GetInstance()) effects->RemoveAllEffects(objectManager);
  pendingMenuButton.clear();
  conductor.Stop();
  // Only the effect channel fades out here; the voice and music channels are left as they are.
  if (auto* sounds = Audio::SoundManager::GetInstance()) sounds->FadeOutChannel(kEffectChannel, 10);
  DeleteOwnedObjects();
  DeleteTextBoxes();
  cgClickLayout.Release();
  tipsBox.Release();
  if (auto* saves = IO::SaveManager::GetInstance()) saves->DeleteSnapshots();
  objectManager.FlushRemovals();
  objectManager.Shutdown();
  objectManager.Clear();
  layout.Release();
  objectManager.Shutdown();
}

void ScenarioScene::DeleteTextBoxes() { textBoxes.clear(); }

Objects::TextBox* ScenarioScene::GetCurrentTextBox() const {
  const auto found = textBoxes.find(currentTextBoxName);
  return found == textBoxes.end() ? nullptr : found->second.get();
}

// Gives an empty name rather than the stored one when no box has that name. TakeSavedTextBoxName
// then falls back to the default box.
std::string ScenarioScene::GetCurrentTextBoxName() const {
  return GetCurrentTextBox() ? currentTextBoxName : std::string();
}

void ScenarioScene::SetTextBoxScriptName(const std::string& scriptName) {
  for (auto& entry : textBoxes) entry.second->scriptName = scriptName;
}

// In the choice, scene-wait and touch states, presses do not end auto or skip, and Update does not
// force the normal marks.
bool ScenarioScene::PressLeavesMode() const {
  const StateId state = conductor.stateId;
  return state != StateId::Select && state != StateId::SceneWait && state != StateId::Skinship;
}

void ScenarioScene::Update() {
  const PlayMode mode = conductor.mode;
  // Outside those states, Normal and Jump show the normal marks and clear the current box's
  // toggles on every frame. This is how the skip marks shown by an EnterSkipMode that changed
  // nothing give way.
  if (PressLeavesMode() && (mode == PlayMode::Normal || mode == PlayMode::Jump)) ShowNormalMode();
  objectManager.UpdateAll();
  tipsBox.Update();
  if (cgClickLayout.visible == 1) cgClickLayout.Update();
  if (Objects::TextBox* box = GetCurrentTextBox()) box->Update();
  // A pending name other than the marker is a finished click. It runs after the boxes and the
  // layout have updated and before the conductor does. OnMenuButton keeps it pending while the tip
  // is open.
  if (!pendingMenuButton.empty() && pendingMenuButton != Objects::PendingDecisionMarker)
    OnMenuButton(pendingMenuButton);
  conductor.Update();
  movableCamera.UpdateMove();
  movableCamera.UpdateZoom();
  if (auto* achievements = GameData::AchievementManager::GetInstance()) achievements->Update();
}

void ScenarioScene::DrawLayer(int layer) {
  std::list<Objects::Object*> objects;
  objectManager.CollectLayer(layer, objects);
  // Objects are drawn in the order CollectLayer lists them, and hidden ones are skipped.
  for (Objects::Object* object : objects)
    if (object->visible == 1) object->Draw();
}

// The stage below the UI moves and zooms with the movable camera. From the UI layer on, the fixed
// camera is used, so the box, the state's drawing, the tip and the front layer stay in place.
// Later draws cover earlier ones, so the mode indicator and the achievements end up on top.
void ScenarioScene::Render() {
  ApplyCamera(movableCamera, Device());
  objectManager.DrawBelowUI();
  ApplyCamera(camera, Device());
  DrawLayer(Objects::UI);
  Objects::TextBox* box = GetCurrentTextBox();
  if (box) box->Draw();
  if (cgClickLayout.visible == 1) cgClickLayout.Draw();
  if (Scenario::IScenarioState* state = conductor.CurrentState()) state->Draw(*this);
  tipsBox.Draw();
  DrawLayer(Objects::Mostfront);
  conductor.DrawModeIndicator();
  if (auto* achievements = GameData::AchievementManager::GetInstance()) achievements->Draw();
}

// Voice and effects resume, and the conductor's if-result is copied from the play data. Without a
// current box, as before Initialize, nothing else is touched.
void ScenarioScene::Activate() {
  if (auto* sounds = Audio::SoundManager::GetInstance()) {
    sounds->PlayChannel(kVoiceChannel);
    sounds->PlayChannel(kEffectChannel);
  }
  const auto* play = Variable::PlayData::GetInstance();
  if (play) conductor.ifResult = play->ifResult;
  if (!GetCurrentTextBox()) return;
  EnableJumpButton();
  // The CG-click layout shows at full opacity only while the play names an event picture.
  if (play && !play->eventGraphicName.empty()) {
    cgClickLayout.visible = 1;
    cgClickLayout.alpha = 255;
  } else {
    cgClickLayout.visible = 0;
  }
}

void ScenarioScene::Deactivate() {
  if (auto* sounds = Audio::SoundManager::GetInstance()) {
    sounds->PauseChannel(kVoiceChannel);
    sounds->PauseChannel(kEffectChannel);
  }
}

void ScenarioScene::LeaveScenario() {
  auto* manager = SceneManager::GetInstance();
  if (!manager) return;
  // The parent scene is used when one is set; otherwise a new title scene replaces this one.
  Scene* next = parent ? parent : manager->CreateScene(manager->titleSceneName);
  manager->ReplaceScene(next, this);
}

void ScenarioScene::HideTextBox() {
  Objects::TextBox* box = GetCurrentTextBox();
  // Only a shown box starts closing. A box that is opening, closing or hidden is left as it is.
  if (box && PlayerMayToggle(*box) && box->state == Objects::Shown) box->SetState(Objects::Closing);
}

bool ScenarioScene::PlayerMayToggle(const Objects::TextBox& box) const {
  return box.closing != 1 && box.visible == 1 && conductor.stateId != StateId::Skinship;
}

// This applies to every box, not only the current one, so a box switched in later shows the same
// toggles.
void ScenarioScene::SetModeButtons(int autoSelected, int skipSelected) {
  for (auto& entry : textBoxes) {
    SelectButton(*entry.second, "tbU_AUTO", autoSelected);
    SelectButton(*entry.second, "tbU_SKIP", skipSelected);
  }
}

void ScenarioScene::SetNormalMarks(int shown) {
  // Each box shows or hides its children whose names end in the suffix.
  for (auto& entry : textBoxes) entry.second->SetVisibleBySuffix("_normal", shown);
}

void ScenarioScene::SetSkipMarks(int shown) {
  for (auto& entry : textBoxes) entry.second->SetVisibleBySuffix("_skip", shown);
}

void ScenarioScene::SetAutoMarks(int shown) {
  for (auto& entry : textBoxes) entry.second->SetVisibleBySuffix("_auto", shown);
}

// Only the current box's toggles are cleared, but the marks change in every box.
void ScenarioScene::ShowNormalMode() {
  Objects::TextBox* box = GetCurrentTextBox();
  if (!box) return;
  SelectButton(*box, "tbU_AUTO", 0);
  SelectButton(*box, "tbU_SKIP", 0);
  SetNormalMarks(1);
  SetSkipMarks(0);
  SetAutoMarks(0);
}

// A press ends only auto and the two skips, and never in the choice, scene-wait or touch states.
// It uses up the press, so a left click that stops skipping does not also reach the conductor.
void ScenarioScene::LeaveAutoOrSkip() {
  const PlayMode mode = conductor.mode;
  if (!PressLeavesMode() || (mode != PlayMode::Auto && mode != PlayMode::SkipRead && mode != PlayMode::SkipAll))
    return;
  conductor.mode = PlayMode::Normal;
  ConsumeInput();
  ShowNormalMode();
}

template <class Call>
void ScenarioScene::ForCgClickButtons(Call call) {
  // A hidden layout gets no events, and non-button children are skipped.
  if (cgClickLayout.visible != 1) return;
  for (std::size_t i = 0; i < cgClickLayout.children.size(); ++i)
    if (auto* button = dynamic_cast<Controls::Button*>(cgClickLayout.children[i].get())) call(*button);
}

bool ScenarioScene::ToWindowButtonRun(void (*pass)(Scenario::IScenarioScreen&, const Input::Point&),
                                      const Input::Point& position) {
  // This returns false when no run began on a window button or when this press starts a new run.
  // For example, on a double click whose first press hit a window button, the second press and
  // release go only through pass.
  if (!windowButtonRun || !LaterLeftClick()) return false;
  if (InputEnabled()) pass(*this, position);
  return true;
}

void ScenarioScene::OnLButtonDown(const Input::Point& position) {
  // The flag is cleared at the first press of a run before anything can return, so it never
  // carries over from an earlier run.
  const bool runBegins = !LaterLeftClick();
  if (runBegins) windowButtonRun = false;
  if (TipsOpen()) return;
  LeaveAutoOrSkip();
  if (!InputEnabled() || ToWindowButtonRun(&Scenario::IScenarioState::ForwardLButtonDown, position)) return;
  // The flag is set only at a run's first press, after auto or skip has been left and while input
  // is still enabled. That press still reaches the conductor.
  if (runBegins) windowButtonRun = Scenario::IScenarioState::OnBoxButton(*this, position);
  conductor.OnLButtonDown(position);
  ForCgClickButtons([&](Controls::Button& button) { button.OnLButtonDown(position); });
}

void ScenarioScene::OnLButtonUp(const Input::Point& position) {
  if (TipsOpen()) {
    tipsBox.Close();
    return;
  }
  if (ToWindowButtonRun(&Scenario::IScenarioState::ForwardLButtonUp, position)) return;
  // A hit on a glossary word opens its tip and uses up the click, so that click neither reopens a
  // hidden box nor reaches the conductor.
  if (InputEnabled()) OpenGlossaryWord(position);
  if (InputEnabled()) ReopenHiddenTextBox();
  if (!InputEnabled()) return;
  conductor.OnLButtonUp(position);
  ForCgClickButtons([&](Controls::Button& button) { button.OnLButtonUp(position); });
}

void ScenarioScene::OpenGlossaryWord(const Input::Point& position) {
  Objects::TextBox* box = GetCurrentTextBox();
  Objects::TextBox::Link* link = box ? box->HitTestLinks(position) : nullptr;
  if (!link) return;
  tipsBox.Show(link->tipName);
  ConsumeInput();
}

// A hidden box comes back on a left release unless the script has hidden it or the box may not be
// toggled. Reopening uses up the click.
void ScenarioScene::ReopenHiddenTextBox() {
  Objects::TextBox* box = GetCurrentTextBox();
  if (!box || scriptTextBoxVisible == 0 || !PlayerMayToggle(*box) || box->state != Objects::Hidden) return;
  box->SetState(Objects::Opening);
  ConsumeInput();
}

void ScenarioScene::OnRButtonDown(const Input::Point& position) {
  if (TipsOpen()) {
    tipsBox.Close();
    return;
  }
  if (!InputEnabled()) return;
  // The press that ends auto or skip is used up there, so it neither toggles the box nor reaches
  // the conductor. In Jump, LeaveAutoOrSkip changes nothing.
  if (conductor.mode != PlayMode::Normal) LeaveAutoOrSkip();
  if (!InputEnabled()) return;
  // The toggle does not use up the input, so the conductor still gets the press.
  ToggleTextBox();
  conductor.OnRButtonDown(position);
}

void ScenarioScene::ToggleTextBox() {
  Objects::TextBox* box = GetCurrentTextBox();
  if (!box || scriptTextBoxVisible == 0 || !PlayerMayToggle(*box)) return;
  // Only settled states change: Shown closes and Hidden opens, while Opening and Closing are left
  // alone.
  if (box->state == Objects::Shown)
    box->SetState(Objects::Closing);
  else if (box->state == Objects::Hidden)
    box->SetState(Objects::Opening);
}

void ScenarioScene::OnRButtonUp(const Input::Point& position) {
  if (TipsOpen()) return;
  const Objects::TextBox* box = GetCurrentTextBox();
  // Any current box other than the monologue and backlog boxes takes the release to hide itself,
  // and the conductor does not see it. With those two boxes, or with no box, the release goes to
  // the conductor.
  if (box && box->name != Objects::TextBoxTypeNames::Monologue && box->name != kHistoryBox) {
    HideTextBox();
    return;
  }
  conductor.OnRButtonUp(position);
}

void ScenarioScene::OnWheel(std::int32_t delta) {
  // A wheel turn or a key press only closes an open tip and goes no further. A move or a key
  // release is simply ignored while the tip is open.
  if (TipsOpen()) {
    tipsBox.Close();
    return;
  }
  if (InputEnabled()) conductor.OnMouseWheel(delta);
}

void ScenarioScene::OnMouseMove(const Input::Point& position) {
  if (TipsOpen()) return;
  conductor.OnMouseMove(position);
  ForCgClickButtons([&](Controls::Button& button) { button.OnMouseMove(position); });
}

void ScenarioScene::OnKeyDown(std::int32_t key) {
  if (TipsOpen()) {
    tipsBox.Close();
    return;
  }
  if (InputEnabled()) conductor.OnKeyDown(key);
}

void ScenarioScene::OnKeyUp(std::int32_t key) {
  if (!TipsOpen()) conductor.OnKeyUp(key);
}

void ScenarioScene::VisitStage(const std::function<void(Objects::Object&, int layer)>& visit) {
  // Layers are visited from 0 up, each in CollectLayer's order. The layer is passed with each
  // object so that a saver can put it back there.
  for (int layer = 0; layer < Objects::LayerCount; ++layer) {
    std::list<Objects::Object*> objects;
    objectManager.CollectLayer(layer, objects);
    for (Objects::Object* object : objects) visit(*object, layer);
  }
}

void ScenarioScene::ClearStage() { objectManager.Clear(); }

// This is null when the conductor holds no executor.
IO::IPendingCommands* ScenarioScene::GetPendingCommands() { return conductor.executor.get(); }

void ScenarioScene::ResetConductor() {
  // The worker reads nothing a load writes once it is joined.
  conductor.JoinParseAhead();
  // OnLeave runs while the state is still the current one.
  if (Scenario::IScenarioState* state = conductor.CurrentState()) state->OnLeave(*this);
  conductor.stateId = StateId::None;
  for (auto& entry : textBoxes) entry.second->Clear();
  conductor.newPage = 0;
  // The mode returns to Normal and every box's toggles are cleared, so a load made during auto or
  // skip resumes in normal play.
  conductor.mode = PlayMode::Normal;
  SetModeButtons(0, 0);
}

// Reads the first scriptLine lines and keeps the last one read. For scriptLine 5 it keeps the
// fifth line, and if that line begins with "<voice", scriptLine becomes 4. A shorter file keeps
// its last line. A missing script or a line of 0 or less changes nothing.
void ScenarioScene::StepBackOntoVoiceLine() {
  auto* play = Variable::PlayData::GetInstance();
  if (!play || play->scriptLine <= 0) return;
  IO::StdioFileMediator reader;
  if (!Scenario::OpenScript(reader, play->scriptFile)) return;
  std::string line;
  std::string last;
  for (int read = 0; read < play->scriptLine && reader.ReadString(line); ++read) last = line;
  reader.Close();
  if (last.compare(0, std::string(kVoiceLineStart).size(), kVoiceLineStart) == 0) --play->scriptLine;
}

std::string ScenarioScene::TakeSavedTextBoxName() {
  auto* play = Variable::PlayData::GetInstance();
  if (!play) return kDefaultTextBox;
  // std::exchange empties the entry as it reads it, so a later load without the entry cannot pick
  // up this box.
  const std::string saved = std::exchange(play->stringValues[kTextBoxNameEntry], std::string());
  if (saved.empty()) return kDefaultTextBox;
  // An unknown name is logged and replaced by the default box.
  if (textBoxes.count(saved) == 0) {
    Debug::DebugManager::Log("The loaded play names the text box \"" + saved +
                             "\", which the play screen does not have: its page is shown in \"" +
                             kDefaultTextBox + "\"");
    return kDefaultTextBox;
  }
  return saved;
}

void ScenarioScene::ShowSavedTextBox() {
  currentTextBoxName = TakeSavedTextBoxName();
  for (auto& [boxName, box] : textBoxes)
    if (boxName != currentTextBoxName && box->state != Objects::Hidden) box->HideNow();
  // The script's hide flag is reset so that the page is visible even where the script had hidden
  // the box.
  scriptTextBoxVisible = 1;
  if (Objects::TextBox* box = GetCurrentTextBox()) box->ShowNow();
}

// The camera is reset and updated at once, so the stage is drawn at rest from the first frame. The
// box is settled, and the voice step-back changes scriptLine before JumpToLine reads it. With no
// play data the box is shown but play does not resume.
void ScenarioScene::ResumeAfterLoad() {
  movableCamera.Reset();
  movableCamera.UpdateMove();
  movableCamera.UpdateZoom();
  ShowSavedTextBox();
  StepBackOntoVoiceLine();
  const auto* play = Variable::PlayData::GetInstance();
  if (!play) return;
  conductor.JumpToLine(play->scriptFile, static_cast<std::uint32_t>(play->scriptLine));
  // The page the save was made on resumes where the save says, also when saved again.
  conductor.pageHasResumeLine = true;
}

std::string ScenarioScene::ResumeRefusal(SQLite::Connection& connection, int playDataId) {
  std::string script;
  int line = 0;
  // An unreadable resume point gives this reason. Otherwise Scenario::ResumeRefusal decides from
  // the script and the line.
  if (!Variable::PlayData::ReadResumePoint(connection, playDataId, script, line)) return "its play cannot be read";
  return Scenario::ResumeRefusal(script, line);
}

}  // namespace Scenes
