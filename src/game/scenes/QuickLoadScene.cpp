#include "game/scenes/QuickLoadScene.h"

#include <algorithm>
#include <cstdio>

#include "controls/Scrollbar.h"
#include "debug/DebugManager.h"
#include "io/SaveManager.h"
#include "scenes/IDialog.h"
#include "scenes/LayoutButtons.h"
#include "scenes/ScenarioScene.h"
#include "scenes/SceneManager.h"
#include "settings/SettingManager.h"
#include "sqlite/PreparedStatement.h"
#include "util/Delegate.h"
#include "variables/Preference.h"

namespace Scenes {
namespace {

using QuickLoadHandler = Utility::Delegate<QuickLoadScene, Controls::Control>;

ORVANE_REGISTER(SceneRegistrar, "QuickLoadScene", &QuickLoadScene::Create);

constexpr const char* kSelectEntry = "SELECT savedate, day, route FROM playdata WHERE id = ? ";
constexpr const char* kRowPlace = "qload_box%d";
constexpr const char* kRowName = "qload_item_%02d";

std::string Format(const char* format, int number) {
  char text[64];
  std::snprintf(text, sizeof text, format, number);
  return text;
}

}  // namespace

std::unique_ptr<Scene> QuickLoadScene::Create() { return std::make_unique<QuickLoadScene>(); }

void QuickLoadScene::Initialize() {
  SetupCamera();
  LoadShownLayout(layout, kLayoutName);
  BindStandardButtons();
  BindClick(layout, "qload_upup", this, &QuickLoadScene::OnPageUp);
  BindClick(layout, "qload_up", this, &QuickLoadScene::OnLineUp);
  BindClick(layout, "qload_down", this, &QuickLoadScene::OnLineDown);
  BindClick(layout, "qload_downdown", this, &QuickLoadScene::OnPageDown);
  for (int i = 0; i < kRowCount; ++i) {
    WVTQuickLoadPlayData& row = rows[static_cast<std::size_t>(i)];
    row.Initialize();
    if (const Objects::Object* place = layout.Find(Format(kRowPlace, i + 1))) {
      row.x = place->x;
      row.y = place->y;
    }
    row.name = Format(kRowName, i);
    row.AddHandler(Controls::Click, new QuickLoadHandler(this, &QuickLoadScene::OnRowClick));
  }
  scrollBar = dynamic_cast<Controls::Scrollbar*>(layout.Find("qload_scroll"));
  if (scrollBar) scrollBar->AddHandler(Controls::Changed, new QuickLoadHandler(this, &QuickLoadScene::OnScrollChanged));
  ScrollTo(FirstRow());
}

// The next quick save takes the id after the newest; after 200 the ring starts again at 100.
int QuickLoadScene::NewestId() {
  const auto* options = Variable::Preference::GetInstance();
  const int next = options ? options->lastquicksaveid : 0;
  if (next == IO::SaveManager::kFirstQuickSave) return IO::SaveManager::kLastQuickSave;
  if (next > IO::SaveManager::kFirstQuickSave && next <= IO::SaveManager::kLastQuickSave) return next - 1;
  return -1;
}

int QuickLoadScene::FirstRow() {
  const int newest = NewestId();
  if (newest < 0) return 0;
  return std::clamp(newest - kFirstId - (kRowCount - 1), 0, kLastTop);
}

void QuickLoadScene::ScrollTo(int index) {
  topIndex = std::clamp(index, 0, kLastTop);
  MoveThumb();
  RefreshSlots();
}

void QuickLoadScene::MoveThumb() {
  if (!scrollBar) return;
  const int knob = static_cast<int>(static_cast<double>(topIndex) / kLastTop * (scrollBar->maximum - scrollBar->minimum));
  if (scrollBar->vertical == 1)
    scrollBar->thumbY = knob;
  else
    scrollBar->thumbX = knob;
}

void QuickLoadScene::RefreshSlots() {
  auto select = reads.Prepare(kSelectEntry);
  const int newest = NewestId();
  for (int i = 0; i < kRowCount; ++i) {
    WVTQuickLoadPlayData& row = rows[static_cast<std::size_t>(i)];
    row.number = topIndex + i;
    if (select && !reads.Failed()) {
      ReadRow(*select, row, newest);
      if (select->Failed()) reads.NoteFailure();
    } else {
      ShowEmpty(row);
    }
    row.unread = reads.Failed();
    row.Refresh();
  }
  reads.TellGreyed();
}

void QuickLoadScene::ShowEmpty(WVTQuickLoadPlayData& row) {
  row.saveTime = 0;
  row.isEmpty = true;
  row.isNew = 0;
  row.day = 0;
  row.route = 0;
}

// A save date that does not parse shows the entry empty.
void QuickLoadScene::ReadRow(SQLite::PreparedStatement& select, WVTQuickLoadPlayData& row, int newestId) {
  ShowEmpty(row);
  const int id = row.number + kFirstId;
  select.Reset();
  auto* saves = IO::SaveManager::GetInstance();
  std::int64_t time = 0;
  if (!saves || !select.BindInt(1, id) || !select.Step() || !saves->ReadSaveDate(select, id, time)) return;
  int day = 0, route = 0;
  select.GetInt(1, day);
  select.GetInt(2, route);
  row.saveTime = time;
  row.isEmpty = false;
  row.isNew = id == newestId ? 1 : 0;
  row.day = day;
  row.route = route;
}

void QuickLoadScene::OnPageUp(Controls::Control*) { ScrollTo(topIndex - kRowCount); }
void QuickLoadScene::OnLineUp(Controls::Control*) { ScrollTo(topIndex - 1); }
void QuickLoadScene::OnLineDown(Controls::Control*) { ScrollTo(topIndex + 1); }
void QuickLoadScene::OnPageDown(Controls::Control*) { ScrollTo(topIndex + kRowCount); }

void QuickLoadScene::OnWheel(std::int32_t delta) {
  layout.OnWheel(delta);
  if (delta > 0)
    OnLineUp(nullptr);
  else if (delta < 0)
    OnLineDown(nullptr);
}

// The thumb stays where the player put it.
void QuickLoadScene::OnScrollChanged(Controls::Control* sender) {
  auto* bar = dynamic_cast<Controls::Scrollbar*>(sender);
  if (!bar) return;
  const int range = bar->maximum - bar->minimum;
  const int knob = bar->vertical == 1 ? bar->thumbY : bar->thumbX;
  topIndex = range == 0 ? 0 : std::clamp(static_cast<int>(static_cast<double>(knob) / range * kLastTop), 0, kLastTop);
  RefreshSlots();
}

void QuickLoadScene::OnRowClick(Controls::Control* sender) {
  const int i = NumberInName(sender, kRowName);
  if (i < 0 || i >= kRowCount) return;
  const WVTQuickLoadPlayData& row = rows[static_cast<std::size_t>(i)];
  const int id = row.number + kFirstId;
  // A greyed row's click reads the rows again; the player acts on what they then show.
  if (row.unread) {
    reads.Begin();
    RefreshSlots();
    if (row.unread) LogRefusal(id);
    return;
  }
  // A row shown empty loads nothing, whatever its quick save still holds.
  auto* manager = SceneManager::GetInstance();
  if (row.isEmpty || !manager) return;
  reads.Begin();
  const IO::SlotHolds holds = reads.Find(id);
  if (holds == IO::SlotHolds::Unread) LogRefusal(id);
  if (holds != IO::SlotHolds::Save) return;
  const auto* settings = Setting::SettingManager::GetInstance();
  manager->ShowDialog(Format("%03d", id), settings ? settings->dialog.messages.load : std::string());
}

void QuickLoadScene::OnDialogResult(const std::string& dialogName, int result) {
  Scene::OnDialogResult(dialogName, result);
  if (dialogName == "Title" || dialogName == "GameEnd" || result != kDialogYes) return;
  int id = 0;
  if (std::sscanf(dialogName.c_str(), "%03d", &id) == 1) LoadQuickSave(id);
}

void QuickLoadScene::LogRefusal(int id) const {
  Debug::DebugManager::Log(IO::SaveManager::SavedPlayName(id) + " cannot be loaded: " + reads.Cause());
}

// The screen stays open when the load fails.
void QuickLoadScene::LoadQuickSave(int id) {
  auto* play = dynamic_cast<ScenarioScene*>(parent);
  auto* saves = IO::SaveManager::GetInstance();
  auto* manager = SceneManager::GetInstance();
  if (play && saves && manager && saves->Load(*play, id)) manager->ReplaceScene(play, this);
}

void QuickLoadScene::Update() {
  layout.Update();
  for (auto& row : rows) row.Update();
  if (background) background->Update();
}

void QuickLoadScene::Render() {
  if (background) background->Draw();
  ApplyCamera(camera, Device());
  layout.Draw();
  for (auto& row : rows) row.Draw();
}

void QuickLoadScene::Release() {
  layout.Release();
  objectManager.Shutdown();
  for (auto& row : rows) row.Release();
  scrollBar = nullptr;
  if (background) background->Release();
  background.reset();
}

// The scroll bar is a child of the layout and hears the mouse through it.
void QuickLoadScene::OnLButtonUp(const Input::Point& position) {
  layout.OnLButtonUp(position);
  for (auto& row : rows) row.OnLButtonUp(position);
}

void QuickLoadScene::OnMouseMove(const Input::Point& position) {
  layout.OnMouseMove(position);
  for (auto& row : rows) row.OnMouseMove(position);
}

}  // namespace Scenes
