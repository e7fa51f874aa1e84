/*
 * Loads Ogg sounds by name from a per-channel folder into a name-keyed table and plays, stops,
 * pauses, fades and unloads them. The table, the fade list, the gain-listener registrations and
 * the channel volumes are shared with a periodic timer tick, so every access takes one recursive
 * mutex, which lets public methods call each other while holding it. Initialize must come before
 * Load, which refuses everything while no device is set. Serialize and Deserialize store the music
 * and looping effects in the sounddata table and bring them back.
 */
#include "audio/SoundManager.h"

#include <algorithm>
#include <atomic>

#include "debug/DebugManager.h"
#include "io/ContentPath.h"
#include "platform/movie/MovieAudioOutput.h"
#include "platform/system/PeriodicTimer.h"
#include "platform/sound/SoundDevice.h"
#include "platform/sound/StreamingSoundSink.h"
#include "settings/SettingManager.h"
#include "sqlite/Connection.h"
#include "sqlite/PreparedStatement.h"
#include "sqlite/Transaction.h"
#include "variables/Preference.h"

namespace Audio {
namespace {

const char* const kChannelFolders[kChannelCount] = {"BGM", "SE", "Voice"};

}  // namespace

// Leaving every registration here means the timer never calls a listener that no longer exists;
// when the manager is already gone there is nothing to leave.
SoundManager::IGainListener::~IGainListener() {
  if (SoundManager* manager = SoundManager::GetInstance()) manager->RemoveGainListener(this);
}

SoundManager::SoundManager() = default;

// The timer goes first so that no tick runs while the sounds are cleared. The movie sink factory
// holds a raw pointer to the device, so it is cleared before the device is destroyed.
SoundManager::~SoundManager() {
  timer.reset();
  UnloadAll();
  Platform::SetMovieAudioOutput(nullptr);
  device.reset();
}

void SoundManager::Initialize() { Initialize(Platform::SoundDevice::Create(), true); }

void SoundManager::Initialize(std::unique_ptr<Platform::SoundDevice> soundDevice, bool startTimer) {
  device = std::move(soundDevice);
  if (!device) return;
  Platform::SetMovieAudioOutput(
      [output = device.get()] { return std::make_unique<Platform::StreamingSoundSink>(*output); });
  // No sound is loaded yet, so this only sets each channel's gain to 1.0, which maps to volume 0
  // (full).
  for (std::int32_t channel = Bgm; channel <= Voice; ++channel) SetVolume(1.0, channel);
  if (startTimer) timer = std::make_unique<Platform::PeriodicTimer>(kTimerPeriod, [this] { OnTimer(); });
}

std::int32_t SoundManager::ToDirectSoundVolume(double gain) {
  if (gain < 0.1) return Platform::kVolumeMin;
  return static_cast<std::int32_t>(3000.0 * gain - 3000.0);
}

// Half the gain through the same mapping: gain 1.0 gives -1500, and any gain below 0.2 gives the
// minimum. Used as the target when music is lowered under a voice.
std::int32_t SoundManager::HalfGainVolume(double gain) {
  if (gain / 2.0 < 0.1) return Platform::kVolumeMin;
  return static_cast<std::int32_t>(1500.0 * gain - 3000.0);
}

// A sound without a buffer counts as volume 0.
std::int32_t SoundManager::BufferVolume(Sound& sound) { return sound.buffer ? sound.buffer->GetVolume() : 0; }

// The pointer is only usable while the lock is held, since the timer may unload the sound at any
// tick.
Sound* SoundManager::GetSound(const std::string& name) {
  std::lock_guard<std::recursive_mutex> guard(lock);
  auto it = sounds.find(name);
  return it == sounds.end() ? nullptr : it->second.get();
}

std::optional<SoundManager::SoundStatus> SoundManager::GetSoundStatus(const std::string& name) {
  std::lock_guard<std::recursive_mutex> guard(lock);
  Sound* sound = GetSound(name);
  if (!sound) return std::nullopt;
  // Status and fields are read together under the lock so the copy is consistent.
  const bool playing = sound->buffer && (sound->buffer->GetStatus() & Platform::kStatusPlaying) != 0;
  return SoundStatus{sound->channel, sound->state, sound->loop, sound->paused, BufferVolume(*sound), playing};
}

int SoundManager::Load(const std::string& name, std::int32_t channel) {
  // Fails with 0 on an empty name, before Initialize, or for a channel outside 0 to 2.
  if (name.empty() || !device || !IsChannel(channel)) return 0;
  // Loading a name that is already loaded replaces it; Unload also drops its fades and listeners
  // first.
  Unload(name);
  int loopStart = 0;
  int loopEnd = 0;
  if (channel == Bgm) {
    // Less than one tick: every loaded music track stops at once.
    FadeOutChannel(Bgm, 10);
    // Music with loop points from the settings gets a non-zero loopEnd, so Play does not loop its
    // buffer.
    MusicLoopPoints(name, loopStart, loopEnd);
  }
  // Sound names come from scripts: one that leaves the sound folder is refused.
  const std::string path = IO::ContentPath(IO::Sound, std::string(kChannelFolders[channel]) + "\\" + name + ".ogg");
  // An empty path means the content path could not be resolved or was refused.
  if (path.empty()) return 0;
  auto sound = std::make_unique<Sound>(static_cast<SoundChannel>(channel));
  // Open runs without the lock, so decoding the first second does not hold up the timer tick.
  if (!sound->Open(device.get(), path, loopStart, loopEnd)) {
    Debug::DebugManager::Log("サウンドファイルの読み込みに失敗しました。(" + name + ")");
    return 0;
  }
  std::lock_guard<std::recursive_mutex> guard(lock);
  // Switched-off voices start at the minimum volume; other sounds start at their channel's volume.
  sound->buffer->SetVolume(LoadVolume(name, channel));
  // Replaces any sound of the same name that another thread loaded while this one was opening.
  sounds.insert_or_assign(name, std::move(sound));
  return 1;
}

void SoundManager::MusicLoopPoints(const std::string& name, int& loopStart, int& loopEnd) {
  const Setting::SettingManager* settings = Setting::SettingManager::GetInstance();
  // Without settings, the caller's zeros are left as they are.
  if (!settings) return;
  const auto& tracks = settings->bgm.bgm;
  auto track = std::find_if(tracks.begin(), tracks.end(), [&name](const auto& bgm) { return bgm.name == name; });
  if (track == tracks.end()) return;
  loopStart = static_cast<int>(track->loopStart);
  loopEnd = static_cast<int>(track->loopEnd);
}

std::int32_t SoundManager::LoadVolume(const std::string& name, std::int32_t channel) {
  // IsVoiceEnabled can return values other than 0 and 1; anything but 1 counts as off.
  if (channel == Voice && IsVoiceEnabled(name) != 1) return Platform::kVolumeMin;
  return ToDirectSoundVolume(volumes[channel]);
}

void SoundManager::Play(const std::string& name, int loop) {
  std::lock_guard<std::recursive_mutex> guard(lock);
  Sound* sound = GetSound(name);
  if (!sound) return;
  // A sound that is not paused restarts from the beginning, while a paused one resumes where it
  // stopped.
  if (!sound->paused) sound->buffer->SetCurrentPosition(0);
  sound->paused = 0;
  sound->state = Sound::Playing;
  bool looping;
  // Music always records loop 1, but its buffer loops only when the track has no loop points.
  // Other channels loop only when asked with 1 and no loopEnd is set.
  if (sound->channel == Bgm) {
    looping = sound->loopEnd == 0;
    sound->loop = 1;
  } else {
    looping = loop == 1 && sound->loopEnd == 0;
    sound->loop = loop;
  }
  sound->buffer->Play(looping);
}

void SoundManager::PlayChannel(std::int32_t channel) {
  std::lock_guard<std::recursive_mutex> guard(lock);
  // Unlike Play, this never rewinds, so each sound continues from its current position.
  for (auto& [name, sound] : sounds) {
    if (sound->channel != channel) continue;
    bool looping;
    if (channel == Bgm) {
      looping = sound->loopEnd == 0;
      sound->loop = 1;
    } else if (sound->loop == 1) {
      looping = sound->loopEnd == 0;
    } else {
      looping = false;
      sound->loop = 0;
    }
    sound->paused = 0;
    sound->state = Sound::Playing;
    sound->buffer->Play(looping);
  }
}

// A stopped sound is neither playing nor paused, so the next timer tick unloads it.
void SoundManager::StopSound(Sound& sound) {
  sound.paused = 0;
  sound.buffer->Stop();
  sound.buffer->SetCurrentPosition(0);
  sound.state = Sound::Stopped;
}

void SoundManager::Stop(const std::string& name) {
  std::lock_guard<std::recursive_mutex> guard(lock);
  if (Sound* sound = GetSound(name)) StopSound(*sound);
}

void SoundManager::StopChannel(std::int32_t channel) {
  std::lock_guard<std::recursive_mutex> guard(lock);
  for (auto& [name, sound] : sounds)
    if (sound->channel == channel) StopSound(*sound);
}

void SoundManager::PauseChannel(std::int32_t channel) {
  std::lock_guard<std::recursive_mutex> guard(lock);
  for (auto& [name, sound] : sounds) {
    if (sound->channel != channel) continue;
    // The paused flag keeps the timer from unloading the sound and makes Play resume instead of
    // rewinding.
    sound->paused = 1;
    sound->buffer->Stop();
    sound->state = Sound::Paused;
  }
}

void SoundManager::FadeOutSound(Sound& sound, int milliseconds) {
  // For example, 1000 ms is 20 ticks of 50 ms; anything under 50 ms gives 0 ticks and stops the
  // sound at once.
  const int ticks = milliseconds / static_cast<int>(kTimerPeriod);
  if (ticks <= 0) {
    StopSound(sound);
    return;
  }
  // Signed, and at least one step down, so that a quiet sound neither jumps up nor
  // fades for ever; below the floor the tick lowers it by 50 anyway.
  const std::int32_t step = std::min(-((BufferVolume(sound) - kFadeFloor) / ticks), -1);
  fades.push_back(std::make_unique<Fade>(Fade{&sound, step, kFadeOutTarget}));
  sound.state = Sound::FadingOut;
}

void SoundManager::FadeOut(const std::string& name, int milliseconds) {
  std::lock_guard<std::recursive_mutex> guard(lock);
  if (Sound* sound = GetSound(name)) FadeOutSound(*sound, milliseconds);
}

void SoundManager::FadeOutChannel(std::int32_t channel, int milliseconds) {
  std::lock_guard<std::recursive_mutex> guard(lock);
  for (auto& [name, sound] : sounds)
    if (channel == -1 || sound->channel == channel) FadeOutSound(*sound, milliseconds);
}

// Must run before the sound is destroyed, or the timer would later step a fade or notify through a
// pointer to a deleted sound.
void SoundManager::Forget(Sound* sound) {
  auto [first, last] = gainListeners.equal_range(sound);
  gainListeners.erase(first, last);
  fades.remove_if([sound](const std::unique_ptr<Fade>& fade) { return fade->sound == sound; });
}

void SoundManager::Unload(const std::string& name) {
  std::lock_guard<std::recursive_mutex> guard(lock);
  auto it = sounds.find(name);
  if (it == sounds.end()) return;
  Forget(it->second.get());
  // The entry leaves the table before the sound is destroyed, all under the lock.
  std::unique_ptr<Sound> sound = std::move(it->second);
  sounds.erase(it);
  sound.reset();
}

void SoundManager::UnloadChannel(std::int32_t channel) {
  // Names are collected first because Unload erases entries, which would invalidate the loop's
  // iterators; each Unload then takes the lock again.
  std::vector<std::string> names;
  {
    std::lock_guard<std::recursive_mutex> guard(lock);
    for (auto& [name, sound] : sounds)
      if (sound->channel == channel) names.push_back(name);
  }
  for (const std::string& name : names) Unload(name);
}

void SoundManager::UnloadAll() {
  std::lock_guard<std::recursive_mutex> guard(lock);
  // Fades and registrations are cleared before the sounds so nothing is left pointing at a
  // destroyed sound; listeners get no end notice.
  fades.clear();
  gainListeners.clear();
  sounds.clear();
}

void SoundManager::SetVolume(double gain, std::int32_t channel) {
  // The negated range test also refuses NaN, since every comparison with NaN is false.
  if (!IsChannel(channel) || !(gain >= 0.0 && gain <= 1.0)) return;
  std::lock_guard<std::recursive_mutex> guard(lock);
  volumes[channel] = gain;
  const std::int32_t volume = ToDirectSoundVolume(gain);
  for (auto& [name, sound] : sounds)
    if (sound->channel == channel) sound->buffer->SetVolume(volume);
}

double SoundManager::GetVolume(std::int32_t channel) const {
  if (!IsChannel(channel)) return 0.0;
  std::lock_guard<std::recursive_mutex> guard(lock);
  return volumes[channel];
}

void SoundManager::AddGainListener(const std::string& name, IGainListener* listener) {
  std::lock_guard<std::recursive_mutex> guard(lock);
  Sound* sound = GetSound(name);
  // An unknown name is ignored, and the same listener is registered with a sound only once.
  if (!sound) return;
  auto [first, last] = gainListeners.equal_range(sound);
  if (std::any_of(first, last, [listener](const auto& entry) { return entry.second == listener; })) return;
  gainListeners.emplace(sound, listener);
}

void SoundManager::RemoveGainListener(IGainListener* listener) {
  std::lock_guard<std::recursive_mutex> guard(lock);
  std::erase_if(gainListeners, [listener](const auto& entry) { return entry.second == listener; });
}

void SoundManager::NotifyGainListeners() {
  std::lock_guard<std::recursive_mutex> guard(lock);
  for (auto& [sound, listener] : gainListeners) {
    std::int32_t position = 0;
    if (sound->buffer) {
      const std::uint32_t bytes = sound->buffer->GetCurrentPosition();
      const std::uint32_t perMillisecond = sound->format.avgBytesPerSec / 1000;
      // For example, 44100 Hz 16-bit stereo has 176400 bytes per second, giving 176 per
      // millisecond, so a cursor at 352800 bytes reports 2004 ms. Below 1000 bytes per second, the
      // raw byte count is reported.
      position = static_cast<std::int32_t>(perMillisecond == 0 ? bytes : bytes / perMillisecond);
    }
    // Runs on the caller's thread while the manager's lock is held.
    listener->OnGain(sound->GetLevel(), position);
  }
}

int SoundManager::IsVoiceEnabled(const std::string& voiceName) {
  std::lock_guard<std::recursive_mutex> guard(lock);
  // The list is built before this manager exists; afterwards only its play values
  // change, so the timer thread reads it without the list's owner locking.
  const Variable::Preference* preference = Variable::Preference::GetInstance();
  if (!preference) return 1;
  const std::atomic<int>* other = nullptr;
  // The list ends at the first empty name. A prefix match decides at once; for example, with
  // entries "A" and "Other", the name "A_001" takes A's switch and "B_001" takes Other's.
  for (int position = 0;; ++position) {
    const std::string entry = preference->GetCharacterVoiceName(position);
    if (entry.empty()) break;
    const std::atomic<int>& play = preference->characterVoices[position]->play;
    if (entry == "Other") {
      // Only the first "Other" entry is remembered.
      if (!other) other = &play;
    } else if (voiceName.compare(0, entry.size(), entry) == 0) {
      return play;
    }
  }
  return other ? other->load() : 1;
}

// Finished sounds go first so that no fade steps a sound that is about to be erased. Voice volumes
// are set before DuckMusic so that the duck decision sees this tick's values.
void SoundManager::OnTimer() {
  std::lock_guard<std::recursive_mutex> guard(lock);
  UnloadFinishedSounds();
  StepFades();
  ApplyVoiceSwitches();
  DuckMusic();
}

void SoundManager::UnloadFinishedSounds() {
  for (auto it = sounds.begin(); it != sounds.end();) {
    Sound* sound = it->second.get();
    const bool playing = (sound->buffer->GetStatus() & Platform::kStatusPlaying) != 0;
    // A sound stays while it plays, is paused or is still in state Loaded; any other sound whose
    // buffer has stopped is unloaded.
    if (playing || sound->paused != 0 || sound->state == Sound::Loaded) {
      ++it;
      continue;
    }
    auto [first, last] = gainListeners.equal_range(sound);
    // Listeners hear the end (level 0, position -1) before Forget erases their registrations.
    for (auto entry = first; entry != last; ++entry) entry->second->OnGain(0, -1);
    Forget(sound);
    // Erasing through the returned iterator keeps the loop valid.
    it = sounds.erase(it);
  }
}

void SoundManager::StepFades() {
  for (auto it = fades.begin(); it != fades.end();) {
    Fade& fade = **it;
    Sound& sound = *fade.sound;
    const std::int32_t volume = BufferVolume(sound);
    std::int32_t next = volume + fade.step;
    // Once the sound is at or below -3000, a downward fade moves 50 per tick regardless of its
    // step, never going under the minimum.
    if (fade.step < 0 && volume <= kFadeFloor) next = std::max(volume - 50, Platform::kVolumeMin);
    // Out of range the buffer keeps its old volume.
    sound.buffer->SetVolume(next);
    // The volume is read back because the buffer may have kept its old value, and the end test
    // uses what was actually reached.
    const std::int32_t reached = BufferVolume(sound);
    const bool ended = fade.step < 0 ? reached <= fade.target : reached >= fade.target;
    if (!ended) {
      ++it;
      continue;
    }
    // Only a fade-out stops the sound; a finished duck just leaves the music playing at its new
    // level.
    if (fade.step < 0 && fade.target == kFadeOutTarget) StopSound(sound);
    sound.state = Sound::Playing;
    it = fades.erase(it);
  }
}

void SoundManager::ApplyVoiceSwitches() {
  // Every tick resets each voice to the channel volume or to the switched-off level, so a change
  // of switch takes effect within one tick.
  const std::int32_t enabled = ToDirectSoundVolume(volumes[Voice]);
  for (auto& [name, sound] : sounds)
    if (sound->channel == Voice) sound->buffer->SetVolume(IsVoiceEnabled(name) == 1 ? enabled : kSwitchedOffVoice);
}

bool SoundManager::IsVoicePresent() {
  return std::any_of(sounds.begin(), sounds.end(), [](const auto& entry) {
    const Sound& sound = *entry.second;
    // A voice without a buffer counts as present, and a voice at the minimum volume does not.
    return sound.channel == Voice && (!sound.buffer || sound.buffer->GetVolume() != Platform::kVolumeMin);
  });
}

void SoundManager::DuckMusic() {
  const int present = IsVoicePresent() ? 1 : 0;
  // Acts only when voice presence changes since the last duck.
  if (present == ducked) return;
  bool faded = false;
  for (auto& [name, sound] : sounds) {
    // Music that is fading out is left to its fade.
    if (sound->channel != Bgm || sound->state == Sound::FadingOut) continue;
    // A tenth of the way from -3000 per tick, divided unsigned as the timings expect.
    Fade fade{sound.get(), 0, 0};
    if (present) {
      // For example, at gain 1.0 and volume 0 the distance is 3000, so the music steps by -300 to
      // -1500 in five ticks.
      const auto distance = static_cast<std::uint32_t>(BufferVolume(*sound) - kFadeFloor);
      fade.step = -static_cast<std::int32_t>(distance / 10);
      fade.target = HalfGainVolume(volumes[Bgm]);
      sound->state = Sound::DuckingDown;
    } else {
      const std::int32_t full = ToDirectSoundVolume(volumes[Bgm]);
      // For example, at gain 0.5 the full volume is -1500, so the music steps back up by 150 per
      // tick.
      fade.step = static_cast<std::int32_t>(static_cast<std::uint32_t>(full - kFadeFloor) / 10);
      fade.target = full;
      sound->state = Sound::DuckingUp;
    }
    fades.push_back(std::make_unique<Fade>(fade));
    faded = true;
  }
  // With no music to change, the state is not recorded, so a track loaded later is still ducked on
  // a later tick.
  if (faded) ducked = present;
}

bool SoundManager::IsSafeSoundName(const std::string& name) {
  // Refuses empty names, names that start at a root, and names containing NUL or "..". For
  // example, "a..b" is also refused.
  if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
  return name.find('\0') == std::string::npos && name.find("..") == std::string::npos;
}

std::vector<SoundManager::SavedSound> SoundManager::CollectSavedSounds() {
  std::lock_guard<std::recursive_mutex> guard(lock);
  std::vector<SavedSound> saved;
  for (auto& [name, sound] : sounds) {
    // The table is ordered by name, so rows come out in name order. Voices are never kept, and an
    // effect is kept only with a non-zero loop.
    const bool kept = sound->channel == Bgm || (sound->channel == Se && sound->loop != 0);
    if (kept && sound->state != Sound::FadingOut) saved.push_back({name, sound->channel, sound->loop});
  }
  return saved;
}

int SoundManager::RestoreSavedSound(const SavedSound& saved) {
  if ((saved.channel != Bgm && saved.channel != Se) || !IsSafeSoundName(saved.name)) {
    Debug::DebugManager::Log("sounddata: refused row (" + std::to_string(saved.channel) + ")");
    return 0;
  }
  // Load takes the lock itself, so it is called before the lock is taken here.
  if (!Load(saved.name, saved.channel)) return 0;
  std::lock_guard<std::recursive_mutex> guard(lock);
  // Load always creates a sound with loop 0, so the saved request is put back here for PlayChannel
  // to use.
  if (Sound* sound = GetSound(saved.name)) sound->loop = saved.loop;
  return 1;
}

void SoundManager::Serialize(SQLite::Connection& connection, int id) {
  SQLite::Transaction transaction(connection);
  auto remove = connection.Prepare("DELETE FROM sounddata WHERE playdata_id = ?");
  // Each early return leaves without Commit, so the transaction does not keep a partial set of
  // rows.
  if (!remove || !remove->BindInt(1, id) || !remove->Execute()) return;
  auto insert = connection.Prepare("INSERT INTO sounddata (playdata_id, filename, type, loop) VALUES (?, ?, ?, ?)");
  if (!insert) return;
  for (const SavedSound& saved : CollectSavedSounds()) {
    // Reset makes the prepared insert reusable with the next row's bindings.
    insert->Reset();
    if (!insert->BindInt(1, id) || !insert->BindText(2, saved.name) || !insert->BindInt(3, saved.channel) ||
        !insert->BindInt(4, saved.loop) || !insert->Execute())
      return;
  }
  transaction.Commit();
}

void SoundManager::Deserialize(SQLite::Connection& connection, int id) {
  // A failing row is skipped alone, because RestoreSavedSound's result is not checked.
  UnloadAll();
  {
    // The statement lives only in this block, so it is released before playback starts.
    auto select = connection.Prepare("SELECT filename, type, loop FROM sounddata WHERE playdata_id = ?");
    if (!select || !select->BindInt(1, id)) {
      Debug::DebugManager::Log("sound deserialize error(" + std::to_string(id) + ")");
      return;
    }
    while (select->Step()) {
      SavedSound saved;
      select->GetText(0, saved.name);
      select->GetInt(1, saved.channel);
      select->GetInt(2, saved.loop);
      RestoreSavedSound(saved);
    }
  }
  // Music loops unless it has loop points; effects loop only when their restored loop is 1.
  PlayChannel(Bgm);
  PlayChannel(Se);
}

}  // namespace Audio
