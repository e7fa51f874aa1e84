#pragma once
#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "objects/Text.h"
#include "scenes/Scene.h"

namespace Drawing {
class TextureBoard;
}
namespace Objects {
class Character;
}

namespace Scenes {

// The voice gallery: a character, one of its volumes, and the volume's voices behind
// buttons that open as their flags are reached. A voice plays with the volume's
// background and standing character, whose lips move with it and whose character or face
// changes at fixed times of the voice.
class SpecialVoiceScene : public Scene, public Audio::SoundManager::IGainListener {
public:
  struct VoiceItem {
    std::string voiceName;
    std::vector<std::string> flags;
    std::string buttonName;
  };
  struct VolumeRow {
    std::string backgroundName;
    std::string characterFile;
    std::string information;
  };
  // What happens at a time of a voice.
  struct TimelineEvent {
    enum Kind { ShowCharacter = 0, SetFace = 1 };
    int kind = 0;
    int time = 0;
    std::string layerName;
    std::string characterFile;
    int face = 0;  // from 1
  };

  static constexpr const char* kStandingLayer = "立ち絵中";

  static std::unique_ptr<Scene> Create();

  SpecialVoiceScene();
  ~SpecialVoiceScene() override;

  void Initialize() override;
  void Release() override;
  // The position last reported by the voice moves the timeline here, on the main thread.
  void Update() override;
  void Render() override;
  void OnBackButton(Controls::Control* control) override;
  // Also called on the sound timer thread for the end notice: only records the position.
  void OnGain(std::uint16_t level, std::int32_t position) override;

  void SelectCharacter(Controls::Control* sender);
  void SelectVolume(Controls::Control* sender);
  void PlayVoice(Controls::Control* sender);
  // Runs, in order, every event due at the position; -1 (the voice's end) makes all due.
  void RunVoiceTimeline(std::int32_t position);
  void LoadCharacter(const std::string& layerName, const std::string& fileName);
  void SetBackground(const std::string& name);
  static bool IsUnlocked(const std::vector<std::string>& flags);
  const std::string& GetVoiceName() const { return voiceName; }

  int selectedCharacter = 0;
  int selectedVolume = 0;
  int selectedVoice = 0;
  int characterCount = 0;
  int volumeCount = 0;
  int voiceCount = 0;
  std::vector<std::unique_ptr<VoiceItem>> voiceItems;
  std::vector<std::unique_ptr<VolumeRow>> volumes;
  std::list<std::unique_ptr<TimelineEvent>> timeline;
  Drawing::TextureBoard* background = nullptr;
  std::unique_ptr<Objects::Character> character;
  Objects::Text information;
  std::string voiceName;
  std::vector<std::string> buttonNames;

private:
  static constexpr std::int64_t kNoReport = INT64_MIN;

  void LoadButtonNames();
  void LoadCounts();
  void BindButtons();
  void LoadVolumes();
  void LoadVoiceItems();
  void LoadTimeline(const std::string& voice);
  void ShowVoiceButtons();
  void HighlightVoiceSlot(int number);
  void ShowInformation();
  void ReleaseCharacter();
  void ReleaseBackground();
  void ApplyReportedPosition();
  void StopVoice();

  // The last reported play position not yet applied, or kNoReport.
  std::atomic<std::int64_t> reportedPosition{kNoReport};
  // Buttons that have PlayVoice already.
  std::vector<std::string> boundVoiceButtons;
};

}  // namespace Scenes
