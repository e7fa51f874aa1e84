/*
 * Runs a music room. The tracks come from the game database's special_sound table in index order,
 * and each is bound to a numbered title button whose hit region becomes the track's four corners.
 * The play, stop and pause buttons drive the sound manager's Bgm channel, and SetPlayerState keeps
 * playerState and the highlighted state button in step. Initialize empties the Bgm channel, and
 * Release brings the menu music back.
 */
#include "scenes/special/SpecialSoundScene.h"

#include "audio/SoundManager.h"
#include "debug/DebugManager.h"
#include "graphics/TextureBoard.h"
#include "io/ContentPath.h"
#include "io/DataBaseManager.h"
#include "objects/BoardObject.h"
#include "scenes/LayoutButtons.h"
#include "scenes/MenuMusic.h"
#include "sqlite/PreparedStatement.h"
#include "util/TextUtility.h"

namespace Scenes {
namespace {

ORVANE_REGISTER(SceneRegistrar, "SpecialSoundScene", &SpecialSoundScene::Create);

constexpr const char* kSoundLayoutName = "SP_Sound";
constexpr const char* kTitlePrefix = "sp_sound_title";
constexpr const char* kCaption = "sp_sound_nowplay";
// These follow PlayerState after None: button i is highlighted for state i + 1.
constexpr std::array<const char*, 3> kStateButtons{"sp_sound_play", "sp_sound_stop", "sp_sound_pause"};

// " bgm01\r\n" becomes "bgm01", and text made only of whitespace becomes empty.
std::string Trimmed(const std::string& text) {
  constexpr const char* kSpace = " \t\r\n\f\v";
  const std::size_t first = text.find_first_not_of(kSpace);
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

}  // namespace

std::unique_ptr<Scene> SpecialSoundScene::Create() { return std::make_unique<SpecialSoundScene>(); }

void SpecialSoundScene::Initialize() {
  SetupCamera();
  LoadShownLayout(layout, kSoundLayoutName);
  BindStandardButtons();
  // Tracks are read before BindButtons, which binds one title button per track and gives it that
  // track's region.
  LoadTracks();
  BindButtons();
  if (auto* sound = Audio::SoundManager::GetInstance()) sound->UnloadChannel(Audio::Bgm);
}

// A name that would leave the music folder is refused: its row stays without music.
void SpecialSoundScene::LoadTracks() {
  auto* databases = IO::DataBaseManager::GetInstance();
  auto statement = databases ? databases->gameData.Prepare("select * from special_sound order by [index]") : nullptr;
  while (statement && statement->Step()) {
    auto track = std::make_unique<Track>();
    std::string name;
    statement->GetText(1, name);
    track->musicName = Trimmed(name);
    if (!IO::IsSafeContentName(track->musicName)) {
      Debug::DebugManager::Log("special_sound: refused music name (" + track->musicName + ")");
      track->musicName.clear();
    }
    // Columns 4 to 11 hold the four corners as x, y pairs: corner 2 reads columns 8 and 9.
    statement->GetInt(2, track->captionX);
    statement->GetInt(3, track->captionY);
    for (int corner = 0; corner < 4; ++corner) {
      statement->GetInt(4 + 2 * corner, track->region[corner].x);
      statement->GetInt(5 + 2 * corner, track->region[corner].y);
    }
    tracks.push_back(std::move(track));
  }
}

void SpecialSoundScene::BindButtons() {
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    // Titles are numbered from 01, so the first track binds sp_sound_title01; a track without its
    // button is skipped.
    const std::string titleName = Utility::AppendTwoDigits(kTitlePrefix, static_cast<int>(i) + 1);
    Controls::Button* title = BindClick(layout, titleName, this, &SpecialSoundScene::SelectTrack);
    if (!title) continue;
    const auto& corners = tracks[i]->region;
    // The button's hit region becomes the track's quadrilateral, replacing the region it had.
    title->region = std::make_unique<Controls::PolygonRegion>(std::vector<Input::Point>(corners.begin(), corners.end()));
  }
  BindClick(layout, kStateButtons[0], this, &SpecialSoundScene::OnPlayButton);
  BindClick(layout, kStateButtons[1], this, &SpecialSoundScene::OnStopButton);
  BindClick(layout, kStateButtons[2], this, &SpecialSoundScene::OnPauseButton);
}

void SpecialSoundScene::Release() {
  // The Bgm channel is emptied before the menu music starts again.
  layout.Release();
  objectManager.Shutdown();
  tracks.clear();
  if (auto* sound = Audio::SoundManager::GetInstance()) sound->UnloadChannel(Audio::Bgm);
  PlayMenuMusic();
}

void SpecialSoundScene::Render() {
  ApplyCamera(camera, Device());
  layout.Draw();
  objectManager.DrawAll();
}

void SpecialSoundScene::LoadTrack(const Track& track) {
  auto* sound = Audio::SoundManager::GetInstance();
  if (!sound) return;
  sound->UnloadChannel(Audio::Bgm);
  sound->Load(track.musicName, Audio::Bgm);
}

void SpecialSoundScene::SelectTrack(Controls::Control* sender) {
  // The number in the sender's name counts from 1: sp_sound_title03 selects index 2.
  const int index = NumberInName(sender, "sp_sound_title%2d") - 1;
  if (index < 0 || index >= static_cast<int>(tracks.size())) return;
  const Track& track = *tracks[index];
  auto* caption = dynamic_cast<Objects::BoardObject*>(layout.Find(kCaption));
  // The caption is cut from one shared picture at the track's own source position.
  if (caption && caption->board) caption->board->SetSourceRect(track.captionX, track.captionY);
  selectedTrack = index;
  // A chosen track is loaded anew before it plays, so it starts from the beginning even when it
  // was paused.
  LoadTrack(track);
  SetPlayerState(Playing);
  if (auto* sound = Audio::SoundManager::GetInstance()) sound->PlayChannel(Audio::Bgm);
}

void SpecialSoundScene::OnPlayButton(Controls::Control*) {
  PlayTrack(selectedTrack);
  SetPlayerState(Playing);
}

void SpecialSoundScene::PlayTrack(int index) {
  if (index < 0 || index >= static_cast<int>(tracks.size())) return;
  if (playerState != Paused) LoadTrack(*tracks[index]);
  SetPlayerState(Playing);
  if (auto* sound = Audio::SoundManager::GetInstance()) sound->PlayChannel(Audio::Bgm);
}

void SpecialSoundScene::OnStopButton(Controls::Control*) {
  if (auto* sound = Audio::SoundManager::GetInstance()) sound->StopChannel(Audio::Bgm);
  SetPlayerState(Stopped);
}

void SpecialSoundScene::OnPauseButton(Controls::Control*) {
  if (auto* sound = Audio::SoundManager::GetInstance()) sound->PauseChannel(Audio::Bgm);
  SetPlayerState(Paused);
}

void SpecialSoundScene::SetPlayerState(int state) {
  // None (0) matches no button, so every state button is cleared.
  for (std::size_t i = 0; i < kStateButtons.size(); ++i)
    if (auto* button = FindButton(layout, kStateButtons[i]))
      button->SetSelected(static_cast<int>(i) + 1 == state ? 1 : 0);
  playerState = state;
}

}  // namespace Scenes
