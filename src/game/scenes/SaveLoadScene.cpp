#include "game/scenes/SaveLoadScene.h"

#include <cstdio>
#include <filesystem>
#include <utility>

#include "debug/DebugManager.h"
#include "game/scenes/PlayScreenStart.h"
#include "graphics/TextureBoardManager.h"
#include "io/ContentPath.h"
#include "io/DataBaseManager.h"
#include "io/SaveManager.h"
#include "objects/BoardObject.h"
#include "scenario/AlreadyReadTextManager.h"
#include "scenes/IDialog.h"
#include "scenes/LayoutButtons.h"
#include "scenes/ScenarioScene.h"
#include "scenes/SceneManager.h"
#include "settings/SettingManager.h"
#include "sqlite/PreparedStatement.h"
#include "util/Delegate.h"
#include "util/TextUtility.h"
#include "variables/Preference.h"

namespace Scenes {
namespace {

using SaveLoadHandler = Utility::Delegate<SaveLoadScene, Controls::Control>;

ORVANE_REGISTER(SceneRegistrar, "SaveLoadScene", &SaveLoadScene::Create);

constexpr const char* kSelectSlot = "SELECT savedate, day, route FROM playdata WHERE id = ? ";
constexpr const char* kPanelPlace = "save_box%d_pos";
constexpr const char* kPanelName = "save_load_item_%02d";
constexpr const char* kPageButton = "save_load_%02d";
constexpr const char* kLoadBackground = "UI\\load_bg.png";
constexpr GlyphPosition kLoadTitle{340, 684};
constexpr GlyphPosition kLoadExplanation{360, 720};

std::string FormatNumber(const char* format, int number) {
  char text[64];
  std::snprintf(text, sizeof text, format, number);
  return text;
}

void MoveSource(Objects::Object* object, const GlyphPosition& glyph) {
  auto* picture = dynamic_cast<Objects::BoardObject*>(object);
  if (!picture) return;
  picture->rect.x = glyph.x;
  picture->rect.y = glyph.y;
  if (picture->board) picture->board->SetSourceRect(glyph.x, glyph.y);
}

std::string DialogMessage(std::string Setting::DialogueSetting::Messages::*message) {
  const auto* settings = Setting::SettingManager::GetInstance();
  return settings ? settings->dialog.messages.*message : std::string();
}

}  // namespace

std::unique_ptr<Scene> SaveLoadScene::Create() { return std::make_unique<SaveLoadScene>(); }

void SaveLoadScene::Initialize() {
  SetupCamera();
  LoadShownLayout(layout, kLayoutName);
  if (mode == Load) ShowLoadLook();
  BindStandardButtons();
  InitializePanels();
  BindPageButtons();
  ShowPage(StartPage());
  refreshPending = 0;
}

void SaveLoadScene::ShowLoadLook() {
  MoveSource(layout.Find("save_load_title"), kLoadTitle);
  MoveSource(layout.Find("save_load_exp"), kLoadExplanation);
  auto* background = dynamic_cast<Objects::BoardObject*>(layout.Find("save_bg"));
  auto* boards = Drawing::TextureBoardManager::GetInstance();
  if (!background || !boards) return;
  const std::string path = IO::ContentPath(IO::Texture, kLoadBackground);
  Drawing::TextureBoard* loaded =
      path.empty() ? nullptr : boards->CreateBoard(background->GetWidth(), background->GetHeight(), path);
  if (!loaded) return;
  if (background->board) boards->ReleaseBoard(background->board);
  background->board = loaded;
}

void SaveLoadScene::InitializePanels() {
  for (int i = 0; i < kPanelCount; ++i) {
    WVTPlayDataParts& panel = panels[static_cast<std::size_t>(i)];
    panel.Initialize();
    if (const Objects::Object* place = layout.Find(FormatNumber(kPanelPlace, i + 1))) {
      panel.x = place->x;
      panel.y = place->y;
    }
    panel.name = FormatNumber(kPanelName, i);
    panel.loadMode = mode == Load ? 1 : 0;
    panel.AddHandler(Controls::Click, new SaveLoadHandler(this, &SaveLoadScene::OnPanelClick));
  }
}

void SaveLoadScene::BindPageButtons() {
  for (int n = 1; n <= kPageCount; ++n) BindClick(layout, FormatNumber(kPageButton, n), this, &SaveLoadScene::OnPageButton);
  BindClick(layout, "save_load_left", this, &SaveLoadScene::OnPreviousPage);
  BindClick(layout, "save_load_right", this, &SaveLoadScene::OnNextPage);
}

int SaveLoadScene::StartPage() {
  auto* options = Variable::Preference::GetInstance();
  if (!options) return 0;
  const int last = options->lastsaveid;
  if (last < 0 || last >= IO::SaveManager::kSlotCount) return 0;
  // While the slot cannot be read, the last save's page is still the one the player expects.
  return reads.Find(last) != IO::SlotHolds::Nothing ? last / kPanelCount : 0;
}

void SaveLoadScene::ShowPage(int page) {
  if (page < 0 || page >= kPageCount) return;
  for (int n = 1; n <= kPageCount; ++n)
    if (Controls::Button* button = FindButton(layout, FormatNumber(kPageButton, n))) button->SetSelected(0);
  currentPage = page;
  if (Controls::Button* shown = FindButton(layout, FormatNumber(kPageButton, page + 1))) shown->SetSelected(1);
  auto select = reads.Prepare(kSelectSlot);
  for (int j = 0; j < kPanelCount; ++j) {
    WVTPlayDataParts& panel = panels[static_cast<std::size_t>(j)];
    panel.slotIndex = page * kPanelCount + j;
    if (select && !reads.Failed()) {
      ReadPanel(*select, panel);
      if (select->Failed()) reads.NoteFailure();
    } else {
      ShowEmpty(panel);
    }
    panel.unread = reads.Failed();
    panel.Refresh();
  }
  reads.TellGreyed();
}

void SaveLoadScene::ShowEmpty(WVTPlayDataParts& panel) {
  panel.saveTime = 0;
  panel.isEmpty = true;
  panel.isNew = 0;
  panel.thumbnailName.clear();
  panel.day = 0;
  panel.route = 0;
}

void SaveLoadScene::ReadPanel(SQLite::PreparedStatement& select, WVTPlayDataParts& panel) {
  ShowEmpty(panel);
  select.Reset();
  auto* saves = IO::SaveManager::GetInstance();
  std::int64_t time = 0;
  if (!saves || !select.BindInt(1, panel.slotIndex) || !select.Step() ||
      !saves->ReadSaveDate(select, panel.slotIndex, time))
    return;
  int day = 0, route = 0;
  select.GetInt(1, day);
  select.GetInt(2, route);
  panel.saveTime = time;
  panel.isEmpty = false;
  const auto* options = Variable::Preference::GetInstance();
  panel.isNew = options && options->lastsaveid == panel.slotIndex ? 1 : 0;
  // A save whose picture was lost shows none.
  const std::string picture = saves->GetThumbnailPath(panel.slotIndex);
  std::error_code ignored;
  if (!picture.empty() && std::filesystem::exists(Utility::ToUtf8(picture), ignored)) panel.thumbnailName = picture;
  panel.day = day;
  panel.route = route;
}

void SaveLoadScene::Update() {
  if (refreshPending != 0) {
    reads.Begin();
    ShowPage(currentPage);
    refreshPending = 0;
  }
  layout.Update();
  for (auto& panel : panels) panel.Update();
}

void SaveLoadScene::Render() {
  ApplyCamera(camera, Device());
  layout.Draw();
  objectManager.DrawAll();
  for (auto& panel : panels) panel.Draw();
}

void SaveLoadScene::Release() {
  layout.Release();
  objectManager.Shutdown();
  for (auto& panel : panels) panel.Release();
}

void SaveLoadScene::OnLButtonUp(const Input::Point& position) {
  layout.OnLButtonUp(position);
  for (auto& panel : panels) panel.OnLButtonUp(position);
}

void SaveLoadScene::OnMouseMove(const Input::Point& position) {
  layout.OnMouseMove(position);
  for (auto& panel : panels) panel.OnMouseMove(position);
}

void SaveLoadScene::OnPanelClick(Controls::Control* sender) {
  auto* panel = dynamic_cast<WVTPlayDataParts*>(sender);
  if (!panel || NumberInName(sender, kPanelName) < 0) return;
  if (panel->unread)
    ReadAgain(*panel);
  else if (mode == Load)
    LoadSlot(*panel);
  else
    SaveSlot(panel->slotIndex);
}

void SaveLoadScene::OnPageButton(Controls::Control* sender) {
  const int number = NumberInName(sender, kPageButton);
  if (number > 0) ShowPage(number - 1);
}

void SaveLoadScene::OnPreviousPage(Controls::Control*) {
  if (currentPage > 0) ShowPage(currentPage - 1);
}

void SaveLoadScene::OnNextPage(Controls::Control*) {
  if (currentPage < kPageCount - 1) ShowPage(currentPage + 1);
}

// The player acts on what the panel shows once it could be read.
void SaveLoadScene::ReadAgain(const WVTPlayDataParts& panel) {
  reads.Begin();
  ShowPage(currentPage);
  if (panel.unread) LogRefusal(panel.slotIndex);
}

void SaveLoadScene::LogRefusal(int slot) const {
  const char* refused = mode == Load ? " cannot be loaded: " : " was not saved: ";
  Debug::DebugManager::Log(IO::SaveManager::SavedPlayName(slot) + refused + reads.Cause());
}

void SaveLoadScene::SaveSlot(int slot) {
  reads.Begin();
  const IO::SlotHolds holds = reads.Find(slot);
  if (holds == IO::SlotHolds::Unread) return LogRefusal(slot);
  auto* manager = SceneManager::GetInstance();
  if (holds == IO::SlotHolds::Save) {
    if (manager) manager->ShowDialog(FormatNumber("%03d", slot), DialogMessage(&Setting::DialogueSetting::Messages::overWrite));
    return;
  }
  DoSave(slot);
}

// A panel shown empty loads nothing, whatever its slot still holds.
void SaveLoadScene::LoadSlot(const WVTPlayDataParts& panel) {
  auto* manager = SceneManager::GetInstance();
  if (!manager || panel.isEmpty) return;
  reads.Begin();
  const IO::SlotHolds holds = reads.Find(panel.slotIndex);
  if (holds == IO::SlotHolds::Unread)
    LogRefusal(panel.slotIndex);
  else if (holds == IO::SlotHolds::Save)
    manager->ShowDialog(FormatNumber("%03d", panel.slotIndex),
                        DialogMessage(&Setting::DialogueSetting::Messages::load));
}

void SaveLoadScene::OnDialogResult(const std::string& dialogName, int result) {
  Scene::OnDialogResult(dialogName, result);
  if (dialogName == "Title" || dialogName == "GameEnd" || result != kDialogYes) return;
  int slot = 0;
  if (std::sscanf(dialogName.c_str(), "%03d", &slot) != 1) slot = 0;
  if (mode == Load)
    DoLoad(slot);
  else
    DoSave(slot);
}

void SaveLoadScene::DoSave(int slot) {
  auto* play = dynamic_cast<ScenarioScene*>(parent);
  if (!play) {
    Debug::DebugManager::Log("nothing to save: the save screen was not opened over a play");
    return;
  }
  auto* saves = IO::SaveManager::GetInstance();
  auto* databases = IO::DataBaseManager::GetInstance();
  if (!saves || !databases) return;
  // A save refused for another program's lock, or for a save database out of reach, changed
  // nothing; the options would only wait for the lock again, or have nowhere to go.
  if (saves->Save(slot, *play).outOfReach) return;
  SQLite::Connection& saveData = databases->saveData;
  auto* options = Variable::Preference::GetInstance();
  auto* marks = Scenario::AlreadyReadTextManager::GetInstance();
  TellNotSaved(!options || options->Serialize(saveData), toldOptionsNotSaved, *databases, "The options were not saved");
  TellNotSaved(!options || options->SerializeCharacterVoice(saveData), toldVoicesNotSaved, *databases,
               "The voice switches were not saved");
  TellNotSaved(!marks || marks->Save(saveData), toldMarksNotSaved, *databases, "The read marks were not saved");
  refreshPending = 1;
}

void SaveLoadScene::TellNotSaved(bool written, bool& told, IO::DataBaseManager& databases, const char* what) {
  if (!written && !std::exchange(told, true)) databases.TellNotWritten(what);
}

void SaveLoadScene::DoLoad(int slot) {
  auto* manager = SceneManager::GetInstance();
  auto* saves = IO::SaveManager::GetInstance();
  if (!manager || !saves) return;
  reads.Begin();
  const IO::SlotHolds holds = reads.Find(slot);
  if (holds == IO::SlotHolds::Unread) return LogRefusal(slot);
  if (holds == IO::SlotHolds::Nothing) {
    Debug::DebugManager::Log(IO::SaveManager::SavedPlayName(slot) + " holds no save to load");
    return;
  }
  auto* play = dynamic_cast<ScenarioScene*>(parent);
  const bool fromTitle = play == nullptr;
  if (fromTitle) play = CreateInitializedPlayScreen();
  if (!play) return;
  if (saves->Load(*play, slot)) {
    manager->ReplaceScene(play, this);
    return;
  }
  if (fromTitle) manager->deletionQueue.push_back(play);
}

}  // namespace Scenes
