#pragma once
#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "audio/Sound.h"
#include "audio/SoundChannel.h"
#include "util/Singleton.h"

namespace Platform {
class PeriodicTimer;
class SoundDevice;
}  // namespace Platform

namespace SQLite {
class Connection;
}

namespace Audio {

// Plays music, sound effects and voices on three channels with one volume each, and
// keeps the loaded sounds by name. A 50 ms timer unloads finished sounds, steps the
// fades, applies the voice switches and lowers the music while a voice is loaded.
class SoundManager : public Utility::Singleton<SoundManager> {
public:
  // Receives a sound's level and play position in milliseconds; level 0 with position
  // -1 means that the sound has ended and been unloaded. The end notice comes on the
  // timer thread under the manager's lock, so it may only record values. A listener
  // leaves every registration when it is deleted; a derived class that can be notified
  // while its own members are torn down calls RemoveGainListener in its destructor.
  class IGainListener {
  public:
    virtual void OnGain(std::uint16_t level, std::int32_t position) = 0;

  protected:
    virtual ~IGainListener();
  };

  struct Fade {
    Sound* sound = nullptr;
    std::int32_t step = 0;    // added per tick; negative to lower
    std::int32_t target = 0;  // where the fade ends
  };

  // What a saved play keeps of one sound.
  struct SavedSound {
    std::string name;
    std::int32_t channel = 0;
    int loop = 0;
  };

  static constexpr std::uint32_t kTimerPeriod = 50;
  static constexpr std::int32_t kFadeFloor = -3000;
  static constexpr std::int32_t kFadeOutTarget = -5000;
  static constexpr std::int32_t kSwitchedOffVoice = -9900;

  SoundManager();
  // Every movie must be closed first: the movie sinks made here hold buffers of the device.
  ~SoundManager() override;

  // Opens the default sound device and starts the timer; movies play their sound on the
  // device from then on.
  void Initialize();
  // The same with a given device; tests run the timer's tick by hand.
  void Initialize(std::unique_ptr<Platform::SoundDevice> soundDevice, bool startTimer);

  int Load(const std::string& name, std::int32_t channel);
  void Play(const std::string& name, int loop);
  void PlayChannel(std::int32_t channel);
  void Stop(const std::string& name);
  void StopChannel(std::int32_t channel);
  void PauseChannel(std::int32_t channel);
  void FadeOut(const std::string& name, int milliseconds);
  // -1 fades every channel.
  void FadeOutChannel(std::int32_t channel, int milliseconds);
  void Unload(const std::string& name);
  void UnloadChannel(std::int32_t channel);
  void UnloadAll();
  void SetVolume(double gain, std::int32_t channel);
  double GetVolume(std::int32_t channel) const;
  void AddGainListener(const std::string& name, IGainListener* listener);
  void RemoveGainListener(IGainListener* listener);
  void NotifyGainListeners();
  // 1 when the player's voice switches let the voice file play: the first entry other
  // than "Other" that begins the name decides, else "Other", else it plays.
  int IsVoiceEnabled(const std::string& voiceName);

  // Replaces the table sounddata's rows of a play-data id by what CollectSavedSounds
  // gives, in one transaction that any failure rolls back.
  void Serialize(SQLite::Connection& connection, int id);
  // Unloads everything, loads the id's saved sounds and plays the music and effects.
  void Deserialize(SQLite::Connection& connection, int id);

  // What a save keeps: every music track and every looping sound effect, in name order,
  // except those fading out.
  std::vector<SavedSound> CollectSavedSounds();
  // Loads one saved sound back and gives it its loop request; a channel other than
  // music or sound effects and a name that could leave the channel's folder are
  // refused with a log line. 1 when it loaded.
  int RestoreSavedSound(const SavedSound& saved);

  // One 50 ms tick of the timer.
  void OnTimer();

  // The loaded sound of that name, or null; only while nothing else changes the table.
  Sound* GetSound(const std::string& name);

  // What a loaded sound is doing, copied under the lock, since the timer thread may
  // unload the sound at any moment after.
  struct SoundStatus {
    SoundChannel channel;
    Sound::State state;
    int loop;
    int paused;
    std::int32_t volume;  // the buffer's, in hundredths of a decibel
    bool playing;         // the buffer plays
  };
  // Empty when no sound of that name is loaded.
  std::optional<SoundStatus> GetSoundStatus(const std::string& name);

  // Gain to volume in hundredths of a decibel: -10000 below 0.1, else
  // truncate(3000 × gain − 3000).
  static std::int32_t ToDirectSoundVolume(double gain);

private:
  using SoundTable = std::map<std::string, std::unique_ptr<Sound>>;

  void StopSound(Sound& sound);
  void FadeOutSound(Sound& sound, int milliseconds);
  // Erases the sound's registrations and fades, without notice.
  void Forget(Sound* sound);
  void UnloadFinishedSounds();
  void StepFades();
  void ApplyVoiceSwitches();
  void DuckMusic();
  bool IsVoicePresent();
  std::int32_t LoadVolume(const std::string& name, std::int32_t channel);
  // The loop points of the first music entry of the settings with exactly that name; 0
  // and 0 without one.
  static void MusicLoopPoints(const std::string& name, int& loopStart, int& loopEnd);
  static std::int32_t BufferVolume(Sound& sound);
  static std::int32_t HalfGainVolume(double gain);
  static bool IsChannel(std::int32_t channel) { return channel >= Bgm && channel <= Voice; }
  static bool IsSafeSoundName(const std::string& name);

  std::unique_ptr<Platform::PeriodicTimer> timer;
  int ducked = 0;
  std::unique_ptr<Platform::SoundDevice> device;
  mutable std::recursive_mutex lock;
  std::array<double, kChannelCount> volumes{};
  SoundTable sounds;
  std::multimap<Sound*, IGainListener*> gainListeners;
  std::list<std::unique_ptr<Fade>> fades;
};

}  // namespace Audio
