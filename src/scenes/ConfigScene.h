#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "controls/MultiSelect.h"
#include "controls/VolumeSlider.h"
#include "objects/Text.h"
#include "scenes/Scene.h"

namespace SQLite {
class Connection;
}

namespace Scenes {

// The options screen: the player's preferences as groups of choice buttons, three
// seven-step volume sliders and a voice switch per character. Full screen, cursor
// movement, the design cursor and the music and sound-effect volumes are written as soon
// as they change, everything else when the screen is left; leaving with changes asks
// whether to keep them. Once another program's lock on the save database refused a write, the
// screen writes nothing more until it is left: each write would wait for the lock again, and
// what the player sets stays in the preferences for the next write.
class ConfigScene : public Scene {
public:
  static constexpr int kOptionCount = 10;
  static constexpr int kVoiceSwitchCount = 12;
  enum Volume { BgmVolume, SeVolume, VoiceVolume, kVolumeCount };
  // What to do once "AskSaveDialog" is answered.
  enum PendingAction { NoAction, ToTitle, ToParent };

  static std::unique_ptr<Scene> Create();

  void Initialize() override;
  // Writes the options, once the screen was set up, unless it handed them over to the close.
  void Release() override;
  // The controls' values into the preferences, once the screen was set up: the close writes
  // them, or says why it could not.
  void HandOverUnsaved() override;
  // The layout, then the help line.
  void Update() override;
  void Render() override;
  void OnBackButton(Controls::Control* control) override;
  void OnDialogResult(const std::string& dialogName, int result) override;

  // Sets every control from the preferences, without events.
  void LoadPreferences();
  // Copies the controls into the preferences and writes them with the read marks.
  void SaveOptions();
  // The ten options' positions, the used voice switches' positions, then the three levels.
  std::vector<int> GetOptionValues() const;
  void RestoreOptions();
  bool HasChanges() const;
  void UpdateHelpText();

  std::array<Controls::MultiSelect, kOptionCount> optionSelects;
  std::array<Controls::MultiSelect, kVoiceSwitchCount> voiceSelects;
  std::array<Controls::VolumeSlider, kVolumeCount> volumeSliders;
  Objects::Text helpText;
  std::vector<int> openValues;
  int pendingAction = NoAction;

private:
  // Initialize ran, which ends by noting the values at opening: until then the controls hold
  // none of the player's options (a slider never bound is at level 0), and the screen hands
  // over and writes nothing.
  bool IsSetUp() const { return !openValues.empty(); }
  // The characters of the settings, never more than there are voice switches.
  static int CharacterCount();
  void BindOptions();
  void BindVolumes();
  void ToggleCharacterVoice(Controls::Control* sender);
  void OnResetButton(Controls::Control* sender);
  void OnSaveAndApplyVolume(Controls::Control* sender);
  void OnSaveOption(Controls::Control* sender);
  void CopyIntoPreference();
  void WriteSaveData();
  // Whether the writes after this one go on: not once another program's lock refused it,
  // which is said once a visit.
  bool GoOn(bool written, const SQLite::Connection& saveData, const char* what);
  void AskToSave(int action);
  void SetValues(const std::vector<int>& values);
  void CarryOut(int action);
  static void ApplyVolume();

  // Another program held the save database at a write of this visit, or it was out of reach.
  bool held = false;
  // The visit said that the options were not saved, for the lock or for a save database that
  // cannot take them.
  bool toldHeld = false;
  bool handedOver = false;
};

}  // namespace Scenes
