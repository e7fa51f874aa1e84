/*
 * Runs a voice gallery. A character button loads that character's volumes from special_voice_vol
 * and a standing picture; a volume button loads the volume's background and its voice items from
 * special_voice_menu; a voice button plays its voice when the item's flags are set. While the
 * voice plays, gain reports carry its position into reportedPosition, and Update hands the latest
 * one to RunVoiceTimeline, which runs the due rows of special_voice_character to change the
 * character or its face. The choices cascade: SelectCharacter ends by calling SelectVolume, and
 * each stops the voice and clears the voice highlight. Hovering a volume button shows that
 * volume's information text.
 */
#include "scenes/special/SpecialVoiceScene.h"

#include <algorithm>
#include <cstdio>

#include "debug/DebugManager.h"
#include "graphics/TextureBoard.h"
#include "graphics/TextureBoardManager.h"
#include "input/InputManager.h"
#include "io/ContentPath.h"
#include "io/DataBaseManager.h"
#include "io/FileManager.h"
#include "objects/BoardObject.h"
#include "objects/Character.h"
#include "objects/ObjectLoader.h"
#include "objects/ObjectManager.h"
#include "scenes/LayoutButtons.h"
#include "scenes/SceneManager.h"
#include "settings/SettingManager.h"
#include "sqlite/PreparedStatement.h"
#include "util/Delegate.h"
#include "util/TextUtility.h"
#include "variables/SystemVariableManager.h"

namespace Scenes {
namespace {

using Handler = Utility::Delegate<SpecialVoiceScene, Controls::Control>;

ORVANE_REGISTER(SceneRegistrar, "SpecialVoiceScene", &SpecialVoiceScene::Create);

constexpr const char* kVoiceLayoutName = "SP_Voice";
constexpr const char* kCharacterPrefix = "sp_voice_chara";
constexpr const char* kVolumePrefix = "sp_voice_VOL";
constexpr const char* kSlotPrefix = "sp_voice_titlebase";
constexpr const char* kNameCaption = "sp_voice_charname";
constexpr const char* kInformationPlace = "textbox";
// The name caption is a strip in one picture: character index 2 reads from (360, 40).
constexpr int kCaptionX = 360;
constexpr int kCaptionHeight = 20;

SQLite::Connection* GameData() {
  auto* databases = IO::DataBaseManager::GetInstance();
  return databases ? &databases->gameData : nullptr;
}

// This is null when there is no database manager, so every query below then simply finds nothing.
std::unique_ptr<SQLite::PreparedStatement> Prepare(const char* sql) {
  SQLite::Connection* gameData = GameData();
  return gameData ? gameData->Prepare(sql) : nullptr;
}

// A name from the database that becomes a file name stays inside its folder, or is
// refused with a log line.
std::string SafeName(const std::string& name, const char* table) {
  if (IO::IsSafeContentName(name)) return name;
  Debug::DebugManager::Log(std::string(table) + ": refused file name (" + name + ")");
  return std::string();
}

// The index a numbered button stands for, from 0; `fallback` without a sender.
int IndexFromName(const Controls::Control* sender, const char* format, int fallback) {
  // sp_voice_chara03 gives index 2.
  const int number = NumberInName(sender, format);
  return number < 0 ? fallback : number - 1;
}

// Highlights the button numbered `chosen` (from 1) alone among those numbered 1 to `count`.
void HighlightAlone(const Objects::LayoutObject& layout, const std::string& prefix, bool twoDigits, int count,
                    int chosen) {
  // When chosen is 0 or beyond count, every button is left unselected, which is how the voice
  // slots are cleared.
  for (int n = 1; n <= count; ++n) {
    const std::string buttonName = twoDigits ? Utility::AppendTwoDigits(prefix, n) : Utility::AppendNumber(prefix, n);
    if (Controls::Button* button = FindButton(layout, buttonName)) button->SetSelected(n == chosen ? 1 : 0);
  }
}

}  // namespace

std::unique_ptr<Scene> SpecialVoiceScene::Create() { return std::make_unique<SpecialVoiceScene>(); }

SpecialVoiceScene::SpecialVoiceScene() = default;

// The end notice may still come from the timer thread while the members go.
SpecialVoiceScene::~SpecialVoiceScene() {
  // The scene stops listening before the character and background go; ReleaseCharacter also
  // removes the character as a listener.
  if (auto* sound = Audio::SoundManager::GetInstance()) sound->RemoveGainListener(this);
  ReleaseCharacter();
  ReleaseBackground();
}

void SpecialVoiceScene::Initialize() {
  SetupCamera();
  LoadShownLayout(layout, kVoiceLayoutName);
  BindStandardButtons();
  // The counts decide how many numbered buttons BindButtons binds, so they come first.
  // SelectCharacter(nullptr) then picks the first character, which in turn picks its first volume.
  LoadButtonNames();
  LoadCounts();
  BindButtons();
  SelectCharacter(nullptr);
}

void SpecialVoiceScene::LoadButtonNames() {
  buttonNames.clear();
  // These are all the button names anywhere in the menu, so ShowVoiceButtons can hide every one
  // before showing the current volume's.
  auto statement = Prepare("select button_name from special_voice_menu");
  while (statement && statement->Step()) {
    std::string buttonName;
    statement->GetText(0, buttonName);
    buttonNames.push_back(buttonName);
  }
}

void SpecialVoiceScene::LoadCounts() {
  auto count = [](const char* column) {
    char sql[96];
    // Only the fixed column names below are formatted into the query. Each count is the number of
    // distinct ids, or 0 when the query fails.
    std::snprintf(sql, sizeof sql, "select count(distinct(%s)) from special_voice_menu", column);
    auto statement = Prepare(sql);
    int value = 0;
    if (statement && statement->Step()) statement->GetInt(0, value);
    return value;
  };
  // Buttons are then numbered from 1 to the count, characters as sp_voice_chara01 and volumes as
  // sp_voice_VOL1.
  characterCount = count("character_id");
  volumeCount = count("vol_id");
  voiceCount = count("voice_id");
}

void SpecialVoiceScene::BindButtons() {
  for (int n = 1; n <= characterCount; ++n)
    BindClick(layout, Utility::AppendTwoDigits(kCharacterPrefix, n), this, &SpecialVoiceScene::SelectCharacter);
  for (int n = 1; n <= volumeCount; ++n)
    BindClick(layout, Utility::AppendNumber(kVolumePrefix, n), this, &SpecialVoiceScene::SelectVolume);
}

void SpecialVoiceScene::StopVoice() {
  if (auto* sound = Audio::SoundManager::GetInstance()) sound->UnloadChannel(Audio::Voice);
}

void SpecialVoiceScene::HighlightVoiceSlot(int number) { HighlightAlone(layout, kSlotPrefix, false, voiceCount, number); }

void SpecialVoiceScene::SelectCharacter(Controls::Control* sender) {
  StopVoice();
  HighlightVoiceSlot(0);
  // The index counts from 0 and is also bound as character_id, so button 01 reads character_id 0.
  selectedCharacter = IndexFromName(sender, "sp_voice_chara%2d", 0);
  HighlightAlone(layout, kCharacterPrefix, true, characterCount, selectedCharacter + 1);
  auto* caption = dynamic_cast<Objects::BoardObject*>(layout.Find(kNameCaption));
  if (caption && caption->board) caption->board->SetSourceRect(kCaptionX, kCaptionHeight * selectedCharacter);
  LoadVolumes();
  // The standing picture comes from the first volume's file; with no volumes, the previous
  // character stays.
  if (!volumes.empty()) LoadCharacter(kStandingLayer, volumes.front()->characterFile);
  SelectVolume(nullptr);
}

void SpecialVoiceScene::LoadVolumes() {
  volumes.clear();
  auto statement = Prepare("select * from special_voice_vol where character_id = ? order by vol_id");
  // The list stays empty if the statement cannot be made or bound. Rows come ordered by vol_id, so
  // a position in the list is later used as the volume index.
  if (!statement || !statement->BindInt(1, selectedCharacter)) return;
  while (statement->Step()) {
    auto volume = std::make_unique<VolumeRow>();
    statement->GetText(2, volume->backgroundName);
    statement->GetText(3, volume->characterFile);
    statement->GetText(4, volume->information);
    // Refused names become empty: an empty background is never loaded, and an empty character file
    // fails to load.
    volume->backgroundName = SafeName(volume->backgroundName, "special_voice_vol");
    volume->characterFile = SafeName(volume->characterFile, "special_voice_vol");
    volumes.push_back(std::move(volume));
  }
}

void SpecialVoiceScene::SelectVolume(Controls::Control* sender) {
  StopVoice();
  HighlightVoiceSlot(0);
  selectedVolume = IndexFromName(sender, "sp_voice_VOL%d", 0);
  HighlightAlone(layout, kVolumePrefix, false, volumeCount, selectedVolume + 1);
  LoadVoiceItems();
  // A volume index beyond the rows leaves the background as it was.
  if (selectedVolume >= 0 && selectedVolume < static_cast<int>(volumes.size()))
    SetBackground(volumes[selectedVolume]->backgroundName);
  ShowVoiceButtons();
}

void SpecialVoiceScene::LoadVoiceItems() {
  voiceItems.clear();
  auto statement = Prepare("select * from special_voice_menu where character_id = ? and vol_id = ?");
  // The volume index counts from 0 and is bound as vol_id, in the same way the character index is
  // bound as character_id.
  if (!statement || !statement->BindInt(1, selectedCharacter) || !statement->BindInt(2, selectedVolume)) return;
  while (statement->Step()) {
    auto item = std::make_unique<VoiceItem>();
    std::string flags;
    statement->GetText(3, item->voiceName);
    statement->GetText(4, flags);
    statement->GetText(5, item->buttonName);
    item->voiceName = SafeName(item->voiceName, "special_voice_menu");
    // Flags such as "a;b" become two names, and both must be set for the item to play.
    Utility::Split(flags, ";", item->flags);
    voiceItems.push_back(std::move(item));
  }
}

void SpecialVoiceScene::ShowVoiceButtons() {
  // All known voice buttons are hidden first. The current volume's buttons come back only when at
  // least one of its items is unlocked, and then every one of them returns, locked ones too;
  // PlayVoice turns the locked ones away.
  for (const std::string& buttonName : buttonNames)
    if (Controls::Button* button = FindButton(layout, buttonName)) button->visible = 0;
  bool anyUnlocked = false;
  for (const auto& item : voiceItems) anyUnlocked = anyUnlocked || IsUnlocked(item->flags);
  if (!anyUnlocked) return;
  for (const auto& item : voiceItems) {
    Controls::Button* button = FindButton(layout, item->buttonName);
    if (!button) continue;
    button->visible = 1;
    button->clickEffect = Controls::Button::kZoomEffect;
    // Buttons outlive a change of volume, so each one gets the PlayVoice handler only once,
    // recorded by name, however often it is shown again.
    if (std::find(boundVoiceButtons.begin(), boundVoiceButtons.end(), item->buttonName) != boundVoiceButtons.end())
      continue;
    button->AddHandler(Controls::Click, new Handler(this, &SpecialVoiceScene::PlayVoice));
    boundVoiceButtons.push_back(item->buttonName);
  }
}

bool SpecialVoiceScene::IsUnlocked(const std::vector<std::string>& flags) {
  const auto* variables = Variable::SystemVariableManager::GetInstance();
  // Every flag must exist and be above 0. An item without flags is always unlocked, and without
  // the variable manager any flag fails.
  for (const std::string& flag : flags)
    if (!variables || !variables->Exists(flag) || variables->GetValue(flag) <= 0) return false;
  return true;
}

void SpecialVoiceScene::SetBackground(const std::string& name) {
  auto* boards = Drawing::TextureBoardManager::GetInstance();
  const std::string path = name.empty() ? std::string() : IO::ContentPath(IO::Texture, "Background\\" + name + ".png");
  // An empty or refused name, or a picture that fails to load, keeps the current background; the
  // old one is given back only once the new one has loaded.
  if (!boards || path.empty()) return;
  Drawing::TextureBoard* loaded = boards->CreateBoardFromImage(path);
  if (!loaded) return;
  ReleaseBackground();
  background = loaded;
}

void SpecialVoiceScene::ReleaseBackground() {
  if (auto* boards = Drawing::TextureBoardManager::GetInstance()) boards->ReleaseBoard(background);
  background = nullptr;
}

void SpecialVoiceScene::PlayVoice(Controls::Control* sender) {
  StopVoice();
  if (!sender) return;
  int position = -1;
  // The item is found by comparing button names with the sender's name, and the first match wins.
  for (std::size_t i = 0; i < voiceItems.size() && position < 0; ++i) {
    const Controls::Button* button = FindButton(layout, voiceItems[i]->buttonName);
    if (button && button->name == sender->name) position = static_cast<int>(i);
  }
  if (position < 0 || !IsUnlocked(voiceItems[position]->flags)) return;
  const std::string voice = voiceItems[position]->voiceName;
  selectedVoice = position;
  HighlightVoiceSlot(position + 1);
  // Reports left over from the previous voice are dropped, so they cannot run the new timeline.
  reportedPosition = kNoReport;
  LoadTimeline(voice);
  // Events at time 0 run before the voice starts, so the first picture and face are set at once.
  RunVoiceTimeline(0);
  StopVoice();
  auto* sound = Audio::SoundManager::GetInstance();
  if (!sound || !sound->Load(voice, Audio::Voice)) return;
  // Both the character and the scene listen to this voice; the scene's reports drive the timeline
  // through OnGain.
  if (character) sound->AddGainListener(voice, character.get());
  sound->AddGainListener(voice, this);
  sound->Play(voice, 0);
  // voiceName is set only once the voice plays, and LoadCharacter registers any new character for
  // it.
  voiceName = voice;
}

void SpecialVoiceScene::LoadTimeline(const std::string& voice) {
  timeline.clear();
  auto statement = Prepare("select * from special_voice_character where voice_name = ?");
  if (!statement || !statement->BindText(1, voice)) return;
  while (statement->Step()) {
    auto event = std::make_unique<TimelineEvent>();
    std::uint32_t time = 0;
    statement->GetInt(1, event->kind);
    statement->GetInt64(2, time);
    event->time = static_cast<int>(time);
    statement->GetText(3, event->layerName);
    statement->GetText(4, event->characterFile);
    // Faces in the table count from 1, and RunVoiceTimeline passes face - 1.
    statement->GetInt(5, event->face);
    event->characterFile = SafeName(event->characterFile, "special_voice_character");
    timeline.push_back(std::move(event));
  }
}

// Events are taken out of the timeline before they run: a new character registers for
// the voice, which must not see a half-run list.
void SpecialVoiceScene::RunVoiceTimeline(std::int32_t position) {
  // Without a character nothing runs, ShowCharacter events included, and all events stay for a
  // later position.
  if (!character) return;
  const auto due = static_cast<std::uint32_t>(position);
  std::list<std::unique_ptr<TimelineEvent>> running;
  for (auto event = timeline.begin(); event != timeline.end();) {
    const auto at = event++;
    // Due events are moved out in list order. An event at time 1500 runs on the first report at or
    // past 1500 and never again, while later events stay.
    if (static_cast<std::uint32_t>((*at)->time) <= due) running.splice(running.end(), timeline, at);
  }
  for (const auto& event : running) {
    if (event->kind == TimelineEvent::ShowCharacter) {
      LoadCharacter(event->layerName, event->characterFile);
      if (character) character->SetFace(event->face - 1);
    } else if (event->kind == TimelineEvent::SetFace && character) {
      character->SetFace(event->face - 1);
    }
  }
}

void SpecialVoiceScene::ReleaseCharacter() {
  if (!character) return;
  // The listener is removed before the character is released, so no report reaches it afterwards.
  if (auto* sound = Audio::SoundManager::GetInstance()) sound->RemoveGainListener(character.get());
  character->Release();
  character.reset();
}

void SpecialVoiceScene::LoadCharacter(const std::string& layerName, const std::string& fileName) {
  // The old character goes even when the new file fails, which leaves no character.
  ReleaseCharacter();
  const auto* files = IO::FileManager::GetInstance();
  Objects::ObjectLoader loader;
  std::unique_ptr<Objects::Object> loaded;
  if (files && !fileName.empty()) loaded = loader.Load(files->GetPath(IO::Object) + "Character\\" + fileName + ".qzobj");
  // Only an object that is a Character is kept; anything else, or nothing loaded, is logged and
  // dropped.
  if (!dynamic_cast<Objects::Character*>(loaded.get())) {
    Debug::DebugManager::Log("キャラクターファイルが見つかりません:" + fileName + "\n");
    return;
  }
  character.reset(static_cast<Objects::Character*>(loaded.release()));
  // The character stands at the position of the layer named by the event, or by kStandingLayer for
  // a volume's picture.
  const Setting::SettingPoint at =
      Objects::ObjectManager::GetLayerPosition(Objects::ObjectManager::GetLayerIndex(layerName));
  character->x = static_cast<float>(at.x);
  character->y = static_cast<float>(at.y);
  character->alpha = 255;
  character->visible = 1;
  if (auto* sound = Audio::SoundManager::GetInstance()) {
    // The character is registered for the voice playing now, so one changed mid-voice keeps
    // getting its reports.
    sound->AddGainListener(voiceName, character.get());
    sound->AddGainListener(voiceName, this);
  }
}

// This may run off the scene's thread, so it only stores the latest position for Update to apply.
void SpecialVoiceScene::OnGain(std::uint16_t, std::int32_t position) { reportedPosition = position; }

void SpecialVoiceScene::ApplyReportedPosition() {
  // exchange takes each report once, and several reports between two frames collapse to the last
  // one.
  const std::int64_t position = reportedPosition.exchange(kNoReport);
  if (position != kNoReport) RunVoiceTimeline(static_cast<std::int32_t>(position));
}

void SpecialVoiceScene::Update() {
  ApplyReportedPosition();
  layout.Update();
  if (character) character->Update();
  ShowInformation();
}

void SpecialVoiceScene::ShowInformation() {
  auto* input = Input::InputManager::GetInstance();
  const Input::Point cursor = input ? input->GetCursorPosition() : Input::Point{};
  const VolumeRow* hovered = nullptr;
  // The first volume button under the cursor, numbered from 1 up to the number of volume rows,
  // chooses the text.
  for (std::size_t n = 1; n <= volumes.size() && !hovered; ++n) {
    Controls::Button* button = FindButton(layout, Utility::AppendNumber(kVolumePrefix, static_cast<int>(n)));
    if (button && button->HitTest(cursor)) hovered = volumes[n - 1].get();
  }
  if (!hovered) {
    information.Clear();
    return;
  }
  // The same text is not set again each frame; new text is placed at the textbox object's
  // position.
  if (information.text == hovered->information) return;
  information.Clear();
  if (const Objects::Object* place = layout.Find(kInformationPlace)) {
    information.x = place->x;
    information.y = place->y;
  }
  information.visible = 1;
  const auto* settings = Setting::SettingManager::GetInstance();
  information.SetText(hovered->information, settings ? settings->special.voiceInformationFont : Setting::SettingFont{});
}

void SpecialVoiceScene::Render() {
  ApplyCamera(camera, Device());
  // Drawn in order: background, character, buttons, and the hover text on top.
  if (background) background->Draw(nullptr);
  if (character) character->Draw();
  layout.Draw();
  information.Draw();
}

void SpecialVoiceScene::OnBackButton(Controls::Control*) {
  StopVoice();
  if (auto* manager = SceneManager::GetInstance()) manager->BackScene(this);
}

void SpecialVoiceScene::Release() {
  // Stopping listening first keeps reports from arriving while the lists are cleared.
  if (auto* sound = Audio::SoundManager::GetInstance()) sound->RemoveGainListener(this);
  layout.Release();
  objectManager.Shutdown();
  voiceItems.clear();
  volumes.clear();
  timeline.clear();
  ReleaseBackground();
  ReleaseCharacter();
}

}  // namespace Scenes
