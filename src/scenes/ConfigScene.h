#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "controls/MultiSelect.h"
#include "controls/VolumeSlider.h"
#include "objects/Text.h"
#include "scenes/Scene.h"

namespace Scenes {

// The options screen: the player's preferences as groups of choice buttons, three
// seven-step volume sliders and a voice switch per character. Full screen, cursor
// movement, the design cursor and the music and sound-effect volumes are written as soon
// as they change, everything else when the screen is left; leaving with changes asks
// whether to keep them.
class ConfigScene : public Scene {
public:
  static constexpr int kOptionCount = 10;
  static constexpr int kVoiceSwitchCount = 12;
  enum Volume { BgmVolume, SeVolume, VoiceVolume, kVolumeCount };
  // What to do once "AskSaveDialog" is answered.
  enum PendingAction { NoAction, ToTitle, ToParent };

  static std::unique_ptr<Scene> Create();

  void Initialize() override;
  void Release() override;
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
  void AskToSave(int action);
  void SetValues(const std::vector<int>& values);
  void CarryOut(int action);
  static void ApplyVolume();
};

}  // namespace Scenes
