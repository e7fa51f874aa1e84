/*
 * Runs the options screen. Its select groups, per-character voice switches and volume sliders are
 * bound to preference fields, filled from those fields at start, and copied back and written to
 * the save database. The values at opening are kept, so Back and going to the title ask whether to
 * save. Some changes are written at once: full screen, the cursor options and the BGM and SE
 * levels. A save database found locked stops writing until the screen is released, and the refusal
 * is reported only once.
 */
#include "scenes/ConfigScene.h"

#include <algorithm>
#include <utility>

#include "input/InputManager.h"
#include "io/DataBaseManager.h"
#include "scenario/AlreadyReadTextManager.h"
#include "scenes/LayoutButtons.h"
#include "scenes/SceneManager.h"
#include "settings/SettingManager.h"
#include "util/Delegate.h"
#include "util/TextUtility.h"
#include "variables/Preference.h"

namespace Scenes {
namespace {

using Handler = Utility::Delegate<ConfigScene, Controls::Control>;
using Variable::Preference;

// Registers Create under the name "ConfigScene".
ORVANE_REGISTER(SceneRegistrar, "ConfigScene", &ConfigScene::Create);

constexpr const char* kLayoutName = "Config";
constexpr const char* kResetButton = "config_reset";
constexpr const char* kHelpTextPlace = "textbox";
constexpr const char* kCharacterPlate = "config_chara";
constexpr const char* kAskSaveDialog = "AskSaveDialog";
constexpr const char* kResetDialog = "ResetDialog";

// The values index Options() and optionSelects, so the order here must match the rows of
// Options().
enum Option { MessageSpeed, AutoModeSpeed, SkipMode, JumpMode, StopAtChoice, FullScreen, HeroineFace, CursorAutoMove,
              DesignCursor, ScreenFade };

// An option's buttons in the order of their positions, and the preference they set:
// the position itself, or 1 for the first ("on") button and 0 for any other.
struct OptionRow {
  std::vector<std::string> buttons;
  int Preference::*preference;
  bool byPosition;
};

// The table is built on the first call and shared after that.
const std::array<OptionRow, ConfigScene::kOptionCount>& Options() {
  static const std::array<OptionRow, ConfigScene::kOptionCount> rows{{
      {{"config_message_all", "config_message_fast", "config_message_normal", "config_message_slow"},
       &Preference::messagespeed, true},
      {{"config_auto_fast", "config_auto_normal", "config_auto_slow"}, &Preference::automodespeed, true},
      {{"config_skip_read", "config_skip_all"}, &Preference::skipmode, true},
      {{"config_on_jump", "config_off_jump"}, &Preference::jumpmode, false},
      {{"config_on_stop", "config_off_stop"}, &Preference::selectstop, false},
      {{"config_on_full", "config_off_full"}, &Preference::fullscreen, false},
      {{"config_on_heroine", "config_off_heroine"}, &Preference::heroinefacevisible, false},
      {{"config_on_cursor", "config_off_cursor"}, &Preference::cursorautomode, false},
      {{"config_on_design", "config_off_design"}, &Preference::designcursor, false},
      {{"config_on_screen", "config_off_screen"}, &Preference::screenfade, false},
  }};
  return rows;
}

// This must stay in the same order as kVolumeButtonPrefixes, index for index, since the slider at
// each index both binds to those buttons and sets this field.
constexpr std::array<int Preference::*, ConfigScene::kVolumeCount> kVolumePreferences{
    &Preference::bgmvolume, &Preference::sevolume, &Preference::voicevolume};
constexpr std::array<const char*, ConfigScene::kVolumeCount> kVolumeButtonPrefixes{"config_BGM_", "config_SE_",
                                                                                  "config_VOICE_"};

// The labels, which take no click, and the help line each shows while the cursor is on it.
struct HelpRow {
  const char* label;
  const char* help;
};
// Initialize makes these labels display-only. UpdateHelpText tests them in this order and takes
// the first one under the cursor.
constexpr std::array<HelpRow, 12> kHelpRows{{
    {"config_message speed", "メッセージの表示速度を設定します。"},
    {"config_auto mode speed", "メッセージの自動送り速度を設定します。"},
    {"config_skip mode", "既読／未読の文章スキップを設定します。"},
    {"config_jump mode", "ジャンプモードを設定します。"},
    {"config_stop at choice", "選択肢でスキップやオートを解除するか設定します。"},
    {"config_full screen", "フルスクリーン表示にするか設定します。"},
    {"config_heroine face", "ヒロインフェイスの表示を設定します。"},
    {"config_cursor auto move", "ダイアログにカーソルを自動移動させるか設定します。"},
    {"config_design cursor", "デザインカーソルを利用するか設定します。"},
    {"config_screen fade", "スクリーンフェードを設定します。"},
    {"config_voicebase", "ボイスのＯＮ／ＯＦＦを変更します。"},
    {"config_volumebase", "ＢＧＭ、ＳＥ、ＶＯＩＣＥの音量を設定します。"},
}};

// Returns the dialog message chosen by the member pointer, or an empty string without settings.
std::string ConfigDialogText(std::string Setting::DialogueSetting::Messages::*text) {
  const auto* settings = Setting::SettingManager::GetInstance();
  return settings ? settings->dialog.messages.*text : std::string();
}

// Null for an index outside the preference's voice list; callers treat that as a switch with no
// row.
Preference::CharacterVoice* CharacterVoice(int index) {
  auto* options = Preference::GetInstance();
  if (!options || index < 0 || index >= static_cast<int>(options->characterVoices.size())) return nullptr;
  return options->characterVoices[static_cast<std::size_t>(index)].get();
}

}  // namespace

std::unique_ptr<Scene> ConfigScene::Create() { return std::make_unique<ConfigScene>(); }

int ConfigScene::CharacterCount() {
  const auto* settings = Setting::SettingManager::GetInstance();
  // This keeps voiceSelects[n - 1] in range: a count above kVoiceSwitchCount is cut to it, and a
  // negative count becomes 0.
  return settings ? std::clamp(settings->config.characterCount, 0, kVoiceSwitchCount) : 0;
}

void ConfigScene::Initialize() {
  Scene::Initialize();
  LoadShownLayout(layout, kLayoutName);
  // Plates are found by the prefix with n in two digits; a plate missing from the layout gets no
  // handler.
  for (int n = 1; n <= CharacterCount(); ++n)
    if (auto* plate = FindButton(layout, Utility::AppendTwoDigits(kCharacterPlate, n)))
      plate->AddHandler(Controls::Click, new Handler(this, &ConfigScene::ToggleCharacterVoice));
  BindClick(layout, kResetButton, this, &ConfigScene::OnResetButton);
  for (const HelpRow& row : kHelpRows)
    if (auto* label = FindButton(layout, row.label)) label->displayOnly = 1;
  // The help line is drawn where the layout's textbox object sits; without one, it keeps its
  // default position.
  if (const Objects::Object* place = layout.Find(kHelpTextPlace)) {
    helpText.x = place->x;
    helpText.y = place->y;
  }
  BindStandardButtons();
  BindOptions();
  BindVolumes();
  // The controls must be loaded before the snapshot, or HasChanges would be true straight away.
  LoadPreferences();
  openValues = GetOptionValues();
}

void ConfigScene::BindOptions() {
  for (int option = 0; option < kOptionCount; ++option)
    optionSelects[option].Bind(layout, Options()[option].buttons);
  for (int n = 1; n <= CharacterCount(); ++n)
    voiceSelects[n - 1].Bind(layout, {Utility::AppendNumber("config_voice_on", n),
                                      Utility::AppendNumber("config_voice_off", n)});
  // Full screen shares the handler of the BGM and SE sliders: it writes the options and then asks
  // the scene manager to apply them.
  optionSelects[FullScreen].AddHandler(Controls::Changed, new Handler(this, &ConfigScene::OnSaveAndApplyVolume));
  optionSelects[CursorAutoMove].AddHandler(Controls::Changed, new Handler(this, &ConfigScene::OnSaveOption));
  optionSelects[DesignCursor].AddHandler(Controls::Changed, new Handler(this, &ConfigScene::OnSaveOption));
}

void ConfigScene::BindVolumes() {
  for (int volume = 0; volume < kVolumeCount; ++volume) {
    std::array<std::string, Controls::VolumeSlider::kLevels> names;
    for (int level = 0; level < Controls::VolumeSlider::kLevels; ++level)
      names[level] = Utility::AppendNumber(kVolumeButtonPrefixes[volume], level + 1);
    volumeSliders[volume].Bind(layout, names);
  }
  // The voice level takes effect only when the options are written and applied.
  volumeSliders[BgmVolume].AddHandler(Controls::Changed, new Handler(this, &ConfigScene::OnSaveAndApplyVolume));
  volumeSliders[SeVolume].AddHandler(Controls::Changed, new Handler(this, &ConfigScene::OnSaveAndApplyVolume));
}

// Leaving tries once more, held or not: the lock may be gone.
void ConfigScene::Release() {
  // The hold is cleared so that this last write is tried again. After HandOverUnsaved, the
  // preferences are already copied, so nothing is written here.
  held = false;
  if (IsSetUp() && !handedOver) SaveOptions();
  for (auto& select : optionSelects) select.Release();
  for (auto& select : voiceSelects) select.Release();
  for (auto& slider : volumeSliders) slider.Release();
  helpText.Release();
  Scene::Release();
}

// Copies the controls into the preferences without writing them, and marks the screen so Release
// does not write.
void ConfigScene::HandOverUnsaved() {
  if (!IsSetUp()) return;
  CopyIntoPreference();
  handedOver = true;
}

void ConfigScene::Update() {
  Scene::Update();
  UpdateHelpText();
}

void ConfigScene::Render() {
  ApplyCamera(camera, Device());
  layout.Draw();
  objectManager.DrawAll();
  helpText.Draw();
}

void ConfigScene::LoadPreferences() {
  const auto* options = Preference::GetInstance();
  if (!options) return;
  for (int option = 0; option < kOptionCount; ++option) {
    const OptionRow& row = Options()[option];
    const int value = options->*row.preference;
    // On/off rows select the first button for a non-zero value and the second for zero; jumpmode 1
    // selects position 0.
    optionSelects[option].Select(row.byPosition ? value : (value != 0 ? 0 : 1));
  }
  // A switch without its row shows ON, as the voices it would name play.
  for (int n = 1; n <= CharacterCount(); ++n) {
    const auto* voice = CharacterVoice(n - 1);
    voiceSelects[n - 1].Select(!voice || voice->play != 0 ? 0 : 1);
  }
  for (int volume = 0; volume < kVolumeCount; ++volume) {
    const int level = options->*kVolumePreferences[volume];
    // A negative level leaves the slider as it is.
    if (level >= 0) volumeSliders[volume].SetLevel(level);
  }
}

// A select without any button selected leaves its preference as it was.
void ConfigScene::CopyIntoPreference() {
  auto* options = Preference::GetInstance();
  if (!options) return;
  for (int option = 0; option < kOptionCount; ++option) {
    const OptionRow& row = Options()[option];
    const int position = optionSelects[option].GetSelected();
    // This is the reverse of LoadPreferences: position 0 stores 1, position 1 stores 0, and
    // positions by value store themselves.
    if (position >= 0) options->*row.preference = row.byPosition ? position : (position == 0 ? 1 : 0);
  }
  for (int n = 1; n <= CharacterCount(); ++n) {
    const int position = voiceSelects[n - 1].GetSelected();
    if (auto* voice = CharacterVoice(n - 1); voice && position >= 0) voice->play = position == 0 ? 1 : 0;
  }
  for (int volume = 0; volume < kVolumeCount; ++volume)
    options->*kVolumePreferences[volume] = volumeSliders[volume].level;
}

void ConfigScene::SaveOptions() {
  CopyIntoPreference();
  WriteSaveData();
}

// The preferences stay written when the read marks cannot be; those roll back alone.
void ConfigScene::WriteSaveData() {
  auto* options = Preference::GetInstance();
  auto* databases = IO::DataBaseManager::GetInstance();
  // While held, nothing is written, until Release clears the hold.
  if (!options || !databases || held) return;
  if (!databases->EnsureSaveData()) {
    // The refusal is shown only the first time.
    if (!std::exchange(toldHeld, true)) databases->TellRefusal("The options were not saved");
    // A save database out of reach would only be tried again, and waited on, at each write.
    held = !databases->KeptUnread().empty();
    return;
  }
  SQLite::Connection& saveData = databases->saveData;
  auto* marks = Scenario::AlreadyReadTextManager::GetInstance();
  // The options, the voices and then the read marks are written. Each step runs only if the one
  // before returned true, and the read marks only when their manager exists.
  if (GoOn(options->Serialize(saveData), saveData, "The options were not saved") &&
      GoOn(options->SerializeCharacterVoice(saveData), saveData, "The voice switches were not saved") && marks)
    GoOn(marks->Save(saveData), saveData, "The read marks were not saved");
}

bool ConfigScene::GoOn(bool written, const SQLite::Connection& saveData, const char* what) {
  if (written) return true;
  // Only a lock holds the writes. The first lock is logged and later ones are silent, while other
  // failures are always logged and let the chain go on.
  held = saveData.FoundLocked();
  if (!held || !toldHeld) saveData.LogFailure(what);
  toldHeld = toldHeld || held;
  return !held;
}

// The order is the options, then CharacterCount voices, then the volumes; SetValues reads back in
// the same order.
std::vector<int> ConfigScene::GetOptionValues() const {
  std::vector<int> values;
  for (const auto& select : optionSelects) values.push_back(select.GetSelected());
  for (int n = 1; n <= CharacterCount(); ++n) values.push_back(voiceSelects[n - 1].GetSelected());
  for (const auto& slider : volumeSliders) values.push_back(slider.level);
  return values;
}

void ConfigScene::SetValues(const std::vector<int>& values) {
  const int count = CharacterCount();
  // If CharacterCount changed since the snapshot, the size differs and nothing is restored.
  if (values.size() != static_cast<std::size_t>(kOptionCount + count + kVolumeCount)) return;
  auto value = values.begin();
  for (auto& select : optionSelects) select.Select(*value++);
  for (int n = 1; n <= count; ++n) voiceSelects[n - 1].Select(*value++);
  for (auto& slider : volumeSliders) slider.SetLevel(*value++);
}

void ConfigScene::RestoreOptions() { SetValues(openValues); }

bool ConfigScene::HasChanges() const { return GetOptionValues() != openValues; }

void ConfigScene::UpdateHelpText() {
  auto* input = Input::InputManager::GetInstance();
  if (!input) return;
  const Input::Point cursor = input->GetCursorPosition();
  const char* line = nullptr;
  for (const HelpRow& row : kHelpRows) {
    auto* label = dynamic_cast<Controls::Control*>(layout.Find(row.label));
    if (label && label->HitTest(cursor)) {
      line = row.help;
      break;
    }
  }
  if (!line) {
    helpText.Clear();
    return;
  }
  // The same line is not set again on each frame the cursor stays on its label.
  if (helpText.text == line) return;
  helpText.Clear();
  const auto* settings = Setting::SettingManager::GetInstance();
  helpText.SetText(line, settings ? settings->config.explainFont : Setting::SettingFont{});
}

void ConfigScene::ToggleCharacterVoice(Controls::Control* sender) {
  // The number is read from the sender's name with this pattern; a number outside 1 to
  // CharacterCount is ignored.
  const int n = NumberInName(sender, "config_chara%2d");
  if (n < 1 || n > CharacterCount()) return;
  Controls::MultiSelect& select = voiceSelects[n - 1];
  const int position = select.GetSelected();
  // Toggles between 0 and 1; a switch with nothing selected becomes 0, the on position.
  select.Select(position < 0 ? 0 : (position + 1) % 2);
}

void ConfigScene::OnResetButton(Controls::Control*) {
  if (auto* manager = SceneManager::GetInstance())
    manager->ShowDialog(kResetDialog, ConfigDialogText(&Setting::DialogueSetting::Messages::configReset));
}

void ConfigScene::AskToSave(int action) {
  if (auto* manager = SceneManager::GetInstance())
    manager->ShowDialog(kAskSaveDialog, ConfigDialogText(&Setting::DialogueSetting::Messages::configSave));
  // The action waits until the dialog's answer comes back in OnDialogResult.
  pendingAction = action;
}

void ConfigScene::OnBackButton(Controls::Control* control) {
  if (HasChanges())
    AskToSave(ToParent);
  else
    Scene::OnBackButton(control);
}

void ConfigScene::OnDialogResult(const std::string& dialogName, int result) {
  if (dialogName == kAskSaveDialog && (result == kDialogYes || result == kDialogNo)) {
    // Yes and No both write. No first puts back the values from opening, so the preferences end as
    // they were then.
    if (result == kDialogNo) RestoreOptions();
    SaveOptions();
    CarryOut(pendingAction);
    pendingAction = NoAction;
    // Applied after the write, so restored or saved levels take effect.
    ApplyVolume();
  } else if (dialogName == kResetDialog && result == kDialogYes) {
    // The defaults are loaded onto the controls but not written, and the snapshot from opening is
    // kept.
    if (auto* options = Preference::GetInstance()) options->Reset();
    LoadPreferences();
    ApplyVolume();
  } else if (dialogName == "Title" && result == kDialogYes && HasChanges()) {
    AskToSave(ToTitle);
  } else {
    Scene::OnDialogResult(dialogName, result);
  }
}

// Going to the title is the base scene's answer to "Title": the title screen is created
// first, and without one this screen stays.
void ConfigScene::CarryOut(int action) {
  // ToParent goes back through the base scene with no control; NoAction does nothing.
  if (action == ToTitle)
    Scene::OnDialogResult("Title", kDialogYes);
  else if (action == ToParent)
    Scene::OnBackButton(nullptr);
}

void ConfigScene::OnSaveAndApplyVolume(Controls::Control*) {
  SaveOptions();
  ApplyVolume();
}

void ConfigScene::OnSaveOption(Controls::Control*) { SaveOptions(); }

void ConfigScene::ApplyVolume() {
  // The volume change takes effect only through the scene manager; without one, nothing is
  // applied.
  if (auto* manager = SceneManager::GetInstance()) manager->ApplyVolume();
}

}  // namespace Scenes
