/*
 * Runs the title screen through two entry points. Initialize clears what the last play left, loads
 * the layout, binds the menu buttons and starts the fade and the menu music. Activate runs each
 * time the screen becomes current: it loads the system voices once, speaks a title call, restarts
 * the idle timer and the fade, and writes the system variables. Update then fades in the logo,
 * then the menu names, and only after both checks the idle timer. A menu click finds the button's
 * entry by name and pushes that entry's screen over this one.
 */
#include "game/scenes/TitleScene.h"

#include <cstdlib>

#include "audio/SoundManager.h"
#include "controls/Button.h"
#include "controls/TextEdit.h"
#include "game/WVTScenarioScene.h"
#include "io/DataBaseManager.h"
#include "io/SaveManager.h"
#include "platform/system/Clock.h"
#include "scenario/HistoryManager.h"
#include "scenes/LayoutButtons.h"
#include "scenes/MenuScreens.h"
#include "scenes/MovieScene.h"
#include "scenes/SceneManager.h"
#include "settings/SettingManager.h"
#include "sqlite/PreparedStatement.h"
#include "util/Delegate.h"
#include "variables/PlayData.h"
#include "variables/Preference.h"
#include "variables/SystemVariableManager.h"
#include "variables/VariableManager.h"

namespace Scenes {
namespace {

ORVANE_REGISTER(SceneRegistrar, "TitleScene", &TitleScene::Create);

constexpr const char* kSelectVoices = "select * from systemvoice";
constexpr const char* kMenuBase = "title_menu_bace";
constexpr const char* kSaveLoadScene = "SaveLoadScene";

struct MenuRow {
  const char* button;
  const char* sceneName;
  int voiceGroup;
};
// Each clickable menu button, with the screen it opens and the system-voice group spoken on the
// click; the quit button has no row and is bound on its own.
constexpr MenuRow kMenu[] = {{"title_Start", "NameEntryScene", 2},
                             {"title_Config", "ConfigScene", 4},
                             {"title_Load", kSaveLoadScene, 3},
                             {"title_Special", "SpecialMenuScene", 5}};

// The names faded in the second phase, which include the menu base and the quit button besides the
// kMenu buttons; the list is built on the first call.
const std::vector<std::string>& MenuNames() {
  static const std::vector<std::string> names = {"title_Start",   "title_Load", "title_Config",
                                                 "title_Special", "title_GameEnd", kMenuBase};
  return names;
}

// A name kept in the save database passes the name field's filter again: the database
// may have been written by anything.
std::string StoredName(const Variable::SystemVariableManager& system, const std::string& key) {
  return Controls::TextEdit::Limit(Controls::TextEdit::ReplaceRefused(system.GetString(key)));
}

}  // namespace

std::unique_ptr<Scene> TitleScene::Create() { return std::make_unique<TitleScene>(); }

void TitleScene::Initialize() {
  ClearLastPlay();
  SetupCamera();
  LoadShownLayout(layout, kLayoutName);
  BindMenu();
  StartFade();
  WVTScenarioScene::PlayMenuBgm();
}

// The voice channel is left alone: the title call of the activation goes on.
void TitleScene::ClearLastPlay() {
  auto* databases = IO::DataBaseManager::GetInstance();
  auto* saves = IO::SaveManager::GetInstance();
  // A save database not open holds no quick saves of this run; its own line said why.
  if (databases && saves && databases->saveData.IsOpen() && !saves->serializer.DeleteQuickSaves(databases->saveData))
    databases->saveData.LogFailure("The quick saves were not deleted");
  if (auto* options = Variable::Preference::GetInstance()) options->lastquicksaveid = 0;
  if (auto* history = Scenario::HistoryManager::GetInstance()) history->Clear();
  auto* play = Variable::PlayData::GetInstance();
  if (play) play->jumpLocked = 0;
  if (auto* sounds = Audio::SoundManager::GetInstance()) {
    sounds->UnloadChannel(Audio::Bgm);
    sounds->UnloadChannel(Audio::Se);
  }
  auto* variables = Variable::VariableManager::GetInstance();
  // With either manager missing, the variables are not re-initialised from the game database.
  if (variables && databases) variables->Initialize(databases->gameData);
  const auto* system = Variable::SystemVariableManager::GetInstance();
  // Only an empty first name brings back the stored names, so a play that already has one keeps
  // both of its names.
  if (play && system && play->firstName.empty()) {
    play->firstName = StoredName(*system, "lastfirstname");
    play->familyName = StoredName(*system, "lastfamilyname");
  }
}

void TitleScene::BindMenu() {
  using Handler = Utility::Delegate<TitleScene, Controls::Control>;
  // Entries are keyed by button name, the same key OnMenuItemClick looks up; a layout button with
  // no entry gets no handler.
  for (const MenuRow& row : kMenu)
    menuEntries[row.button] = std::make_unique<MenuEntry>(MenuEntry{row.sceneName, row.voiceGroup});
  for (const auto& child : layout.children) {
    auto* button = dynamic_cast<Controls::Button*>(child.get());
    if (!button || !menuEntries.contains(button->name)) continue;
    button->clickEffect = Controls::Button::kZoomEffect;
    button->AddHandler(Controls::Click, new Handler(this, &TitleScene::OnMenuItemClick));
  }
  // The quit button shares the click handler, which tells it apart by name before the entry
  // lookup.
  if (auto* quit = FindButton(layout, kQuitButton)) {
    quit->clickEffect = Controls::Button::kZoomEffect;
    quit->AddHandler(Controls::Click, new Handler(this, &TitleScene::OnMenuItemClick));
  }
}

void TitleScene::Release() {
  layout.Release();
  objectManager.Shutdown();
  menuEntries.clear();
}

// The music goes on: a screen closing over the title does not start it again.
void TitleScene::Activate() {
  WVTScenarioScene::menuBgmName.clear();
  LoadSystemVoices();
  PlayTitleVoice(kActivationVoiceGroup);
  // The idle timer counts from this moment; Update compares against it only once both fades are
  // over.
  activatedAt = Platform::TimeGetTime();
  StartFade();
  SaveSystemVariables();
}

// Values not written stay held, and a later write takes them. A save database not open takes
// nothing; its own line said why.
void TitleScene::SaveSystemVariables() {
  auto* system = Variable::SystemVariableManager::GetInstance();
  auto* databases = IO::DataBaseManager::GetInstance();
  if (system && databases && databases->saveData.IsOpen() && !system->Serialize(databases->saveData))
    databases->TellNotWritten("The system variables were not saved");
}

void TitleScene::StartFade() {
  fadePhase = 1;
  // Every faded name starts hidden at alpha 0, and phase 1 begins with the logo.
  SetChildrenAlpha({kLogo}, 0);
  SetChildrenAlpha(MenuNames(), 0);
  fadeAlpha = 0;
}

void TitleScene::LoadSystemVoices() {
  // The voices are read once per scene; a table that gave no rows is read again at the next
  // activation.
  if (!systemVoices.empty()) return;
  auto* databases = IO::DataBaseManager::GetInstance();
  auto select = databases ? databases->gameData.Prepare(kSelectVoices) : nullptr;
  if (!select) return;
  while (select->Step()) {
    int group = 0;
    std::string voice;
    // A row whose group or voice cannot be read is skipped; several rows of one group all stay,
    // because the multimap keeps duplicates.
    if (select->GetInt(0, group) && select->GetText(1, voice)) systemVoices.emplace(group, voice);
  }
}

void TitleScene::PlayTitleVoice(int group) {
  const auto [first, last] = systemVoices.equal_range(group);
  const auto count = std::distance(first, last);
  if (count == 0) return;
  // The count check guards the modulo: a group with three voices uses rand() % 3, an offset of 0
  // to 2 from its first voice.
  const std::string voice = std::next(first, std::rand() % count)->second;
  auto* sounds = Audio::SoundManager::GetInstance();
  if (!sounds) return;
  // The voice playing before is stopped first, even when the new one fails to load.
  sounds->UnloadChannel(Audio::Voice);
  if (sounds->Load(voice, Audio::Voice)) sounds->Play(voice, 0);
}

void TitleScene::SetChildrenAlpha(const std::vector<std::string>& names, int alpha) {
  for (const std::string& childName : names) {
    Objects::Object* child = layout.Find(childName);
    // A name the layout does not have is skipped.
    if (!child) continue;
    child->ownAlpha = 1;
    child->alpha = alpha;
  }
}

void TitleScene::Update() {
  layout.Update();
  // Phase 1 ends in phase 2 and phase 2 in phase 0, so the idle movie can start only after the
  // logo and then the menu are fully shown.
  if (fadePhase == 1)
    StepFade({kLogo}, 2);
  else if (fadePhase == 2)
    StepFade(MenuNames(), 0);
  else if (Platform::TimeGetTime() - activatedAt > kIdleMilliseconds)
    ShowIdleMovie();
}

// The names show 0, 5, ... 250, then 255 as the next phase begins.
void TitleScene::StepFade(const std::vector<std::string>& names, int nextPhase) {
  // With kFadeStep 5, a fade takes 52 updates, the last of them setting 255 and changing the
  // phase.
  const int next = fadeAlpha + kFadeStep;
  if (next > 255) {
    SetChildrenAlpha(names, 255);
    fadePhase = nextPhase;
    fadeAlpha = 0;
    return;
  }
  SetChildrenAlpha(names, fadeAlpha);
  fadeAlpha = next;
}

// The movie screen makes a new title screen when the movie ends or is skipped.
void TitleScene::ShowIdleMovie() {
  auto* manager = SceneManager::GetInstance();
  // Without a registered movie screen, the title stays and its music is not faded.
  if (!manager || !SceneRegistry::Find("MovieScene")) return;
  if (auto* sounds = Audio::SoundManager::GetInstance()) sounds->FadeOutChannel(Audio::Bgm, kIdleMusicFade);
  auto* movie = dynamic_cast<MovieScene*>(manager->CreateScene("MovieScene"));
  if (!movie) return;
  const auto* settings = Setting::SettingManager::GetInstance();
  // Without a settings manager, the movie name is empty.
  movie->movieName = settings ? settings->system.openingMovieName : std::string();
  movie->nextSceneName = "TitleScene";
  manager->ReplaceScene(movie, this);
}

void TitleScene::Render() {
  ApplyCamera(camera, Device());
  layout.Draw();
  objectManager.DrawAll();
}

// The voice plays even when the button's screen cannot be made.
void TitleScene::OnMenuItemClick(Controls::Control* sender) {
  if (!sender) return;
  if (sender->name == kQuitButton) {
    OnQuitButton(nullptr);
    return;
  }
  const auto found = menuEntries.find(sender->name);
  if (found == menuEntries.end()) return;
  const MenuEntry& entry = *found->second;
  auto* manager = SceneManager::GetInstance();
  Scene* next = manager ? manager->CreateScene(entry.sceneName) : nullptr;
  PlayTitleVoice(entry.voiceGroup);
  if (!next) return;
  // Any screen the click makes that has the save-load interface opens in load mode.
  if (auto* saveLoad = dynamic_cast<ISaveLoadScreen*>(next)) saveLoad->SetMode(ISaveLoadScreen::Load);
  manager->PushScene(next, this);
}

}  // namespace Scenes
