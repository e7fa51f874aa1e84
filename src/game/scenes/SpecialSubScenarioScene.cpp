#include "game/scenes/SpecialSubScenarioScene.h"

#include <algorithm>
#include <cstdio>

#include "audio/SoundManager.h"
#include "debug/DebugManager.h"
#include "game/WVTScenarioScene.h"
#include "graphics/TextureBoardManager.h"
#include "io/ContentPath.h"
#include "io/DataBaseManager.h"
#include "io/StdioFileMediator.h"
#include "objects/BoardObject.h"
#include "scenario/ScriptFile.h"
#include "scenes/LayoutButtons.h"
#include "scenes/ScenarioScene.h"
#include "scenes/SceneManager.h"
#include "settings/SettingManager.h"
#include "sqlite/PreparedStatement.h"
#include "util/Delegate.h"
#include "variables/SystemVariableManager.h"
#include "variables/UnlockState.h"

namespace Scenes {
namespace {

using ListHandler = Utility::Delegate<SpecialSubScenarioScene, Controls::Control>;

ORVANE_REGISTER(SceneRegistrar, SpecialSubScenarioScene::kSceneName, &SpecialSubScenarioScene::Create);

constexpr const char* kExplanationAnchor = "textbox";
constexpr const char* kRecollectionScene = "MemoryScene";
constexpr const char* kStartSound = "S_se_001";
constexpr const char* kMenuScene = "SpecialMenuScene";

// A name of the list's own formats, which hold one number.
std::string NumberedName(const char* format, int number) {
  char name[64];
  std::snprintf(name, sizeof name, format, number);
  return name;
}

// The number of a control named by the format, or -1 when the name is not one of its.
int ExactNumberInName(const Controls::Control* control, const char* format) {
  const int number = NumberInName(control, format);
  return number >= 0 && NumberedName(format, number) == control->name ? number : -1;
}

}  // namespace

std::unique_ptr<Scene> SpecialSubScenarioScene::Create() { return std::make_unique<SpecialSubScenarioScene>(); }

void SpecialSubScenarioScene::Initialize() {
  SetupCamera();
  LoadShownLayout(layout, Names().layout);
  BindStandardButtons();
  SetupEntries();
  SetupExplanation();
  SetupButtons();
  SelectTab(dynamic_cast<Controls::Control*>(layout.Find(NumberedName(Names().tabFormat, 1))));
}

// The entries stay hidden until a page shows them.
void SpecialSubScenarioScene::SetupEntries() {
  for (int i = 1; i <= kEntries; ++i) {
    SubScenarioItem& entry = entries[i - 1];
    entry.isMemory = isMemory;
    entry.Initialize();
    if (const Objects::Object* box = layout.Find(NumberedName(Names().slotBoxFormat, i))) {
      entry.x = box->x;
      entry.y = box->y;
    }
    entry.name = NumberedName(kEntryFormat, i);
    entry.visible = 0;
    entry.AddHandler(Controls::Enter, new ListHandler(this, &SpecialSubScenarioScene::ShowExplanation));
    entry.AddHandler(Controls::Leave, new ListHandler(this, &SpecialSubScenarioScene::OnEntryLeave));
    entry.AddHandler(Controls::Click, new ListHandler(this, &SpecialSubScenarioScene::StartRecollection));
  }
}

void SpecialSubScenarioScene::SetupExplanation() {
  for (const auto& letter : explanation.letters) letter->SetAlpha(255);
  explanation.visible = 1;
  if (const Objects::Object* anchor = layout.Find(kExplanationAnchor)) {
    explanation.x = anchor->x;
    explanation.y = anchor->y;
  }
}

void SpecialSubScenarioScene::SetupButtons() {
  if (auto* previous = FindButton(layout, Names().previousButton))
    previous->AddHandler(Controls::Click, new ListHandler(this, &SpecialSubScenarioScene::OnPreviousPage));
  if (auto* next = FindButton(layout, Names().nextButton))
    next->AddHandler(Controls::Click, new ListHandler(this, &SpecialSubScenarioScene::OnNextPage));
  ClearItemRows();
  CountTabs();
  for (int k = 1; k <= tabCount; ++k)
    BindClick(layout, NumberedName(Names().tabFormat, k), this, &SpecialSubScenarioScene::SelectTab);
}

// The database's count alone could name tabs for ever: a type far beyond the tabs would
// have the list look for billions of buttons. The type is read wide, so that one beyond
// the int range is clamped rather than wrapped.
void SpecialSubScenarioScene::CountTabs() {
  auto* databases = IO::DataBaseManager::GetInstance();
  auto statement = databases ? databases->gameData.Prepare(
                                   "SELECT max(type) FROM special_subscenario_item where is_memory = ?")
                             : nullptr;
  if (!statement) return;
  statement->BindInt(1, isMemory);
  double largestType = 0.0;
  if (statement->Step()) statement->GetDouble(0, largestType);
  tabCount = static_cast<int>(std::clamp(largestType + 1.0, 0.0, static_cast<double>(TabButtonsPresent())));
}

int SpecialSubScenarioScene::TabButtonsPresent() const {
  int largest = 0;
  for (const auto& child : layout.children) {
    const auto* tab = dynamic_cast<const Controls::Button*>(child.get());
    if (tab) largest = std::max(largest, ExactNumberInName(tab, Names().tabFormat));
  }
  return largest;
}

void SpecialSubScenarioScene::SelectTab(Controls::Control* control) {
  const int number = control ? ExactNumberInName(control, Names().tabFormat) : -1;
  if (number < 1) return;
  const int tab = number - 1;
  for (int k = 1; k <= tabCount; ++k)
    if (auto* button = FindButton(layout, NumberedName(Names().tabFormat, k))) button->SetSelected(k - 1 == tab ? 1 : 0);
  ShowNamePlate(tab);
  page = 0;
  LoadItems(tab);
  UpdatePageButtons();
  ShowPage(0);
}

// A picture that gives no board leaves the plate as it was.
void SpecialSubScenarioScene::ShowNamePlate(int tab) {
  auto* plate = dynamic_cast<Objects::BoardObject*>(layout.Find(Names().namePlate));
  auto* boards = Drawing::TextureBoardManager::GetInstance();
  if (!plate || !boards) return;
  const std::string path = IO::ContentPath(IO::Texture, "UI\\" + NumberedName(Names().namePlatePictureFormat, tab));
  Drawing::TextureBoard* board = path.empty() ? nullptr : boards->CreateBoardFromImage(path);
  if (!board) return;
  ReleaseBoard(plate->board);
  plate->board = board;
}

// The columns are read by position: a table of fewer columns gives no entry.
void SpecialSubScenarioScene::LoadItems(int tab) {
  auto* databases = IO::DataBaseManager::GetInstance();
  auto statement = databases ? databases->gameData.Prepare(
                                   "select * from special_subscenario_item where type = ? and is_memory = ?")
                             : nullptr;
  if (!statement) return;
  statement->Reset();
  statement->BindInt(1, tab);
  statement->BindInt(2, isMemory);
  ClearItemRows();
  if (statement->ColumnCount() < kColumns) {
    Debug::DebugManager::Log("special_subscenario_item: a row needs " + std::to_string(kColumns) +
                             " columns, the table has " + std::to_string(statement->ColumnCount()) +
                             "; no entry is listed.");
    return;
  }
  while (statement->Step()) {
    auto row = std::make_unique<ItemRow>();
    statement->GetText(2, row->title);
    statement->GetText(3, row->explanation);
    statement->GetText(4, row->flagName);
    statement->GetText(5, row->scriptFile);
    itemRows.push_back(std::move(row));
  }
}

// The last page is the row count / 10, so a full last page is followed by an empty one.
void SpecialSubScenarioScene::UpdatePageButtons() {
  auto* previous = FindButton(layout, Names().previousButton);
  auto* next = FindButton(layout, Names().nextButton);
  if (!previous || !next) return;
  const int last = static_cast<int>(itemRows.size()) / kEntries;
  page = std::clamp(page, 0, last);
  previous->visible = page > 0 ? 1 : 0;
  next->visible = page != last ? 1 : 0;
}

// Entries are numbered over the whole tab. A page before the first or past the rows
// changes nothing.
void SpecialSubScenarioScene::ShowPage(int shownPage) {
  const int count = static_cast<int>(itemRows.size());
  const int first = kEntries * shownPage;
  if (shownPage < 0 || first > count) return;
  for (SubScenarioItem& entry : entries) entry.visible = 0;
  const int end = std::min(first + kEntries, count);
  for (int i = 0; first + i < end; ++i) {
    entries[i].visible = 1;
    entries[i].SetTitle(first + i + 1, itemRows[first + i].get());
  }
}

void SpecialSubScenarioScene::OnPreviousPage(Controls::Control*) {
  --page;
  UpdatePageButtons();
  ShowPage(page);
}

void SpecialSubScenarioScene::OnNextPage(Controls::Control*) {
  ++page;
  UpdatePageButtons();
  ShowPage(page);
}

SubScenarioItem* SpecialSubScenarioScene::EntryOf(const Controls::Control* control) {
  const int number = control ? ExactNumberInName(control, kEntryFormat) : -1;
  return number >= 1 && number <= kEntries ? &entries[static_cast<std::size_t>(number - 1)] : nullptr;
}

// Only this list binds rows to its entries, and only its own ItemRows.
const SpecialSubScenarioScene::ItemRow* SpecialSubScenarioScene::RowOfEntry(const Controls::Control* control) {
  const SubScenarioItem* entry = EntryOf(control);
  return entry ? static_cast<const ItemRow*>(entry->row) : nullptr;
}

void SpecialSubScenarioScene::ShowExplanation(Controls::Control* control) {
  const ItemRow* row = RowOfEntry(control);
  if (!row) return;
  const auto* settings = Setting::SettingManager::GetInstance();
  explanation.Clear();
  explanation.SetText(row->explanation, settings ? settings->special.memoryExplainFont : Setting::SettingFont{});
}

// The recollection screen is made current and initialised at once, so that its conductor
// exists when the script starts; the entry is stored as viewed before the scene plays.
// An entry whose script cannot be opened starts nothing.
void SpecialSubScenarioScene::StartRecollection(Controls::Control* control) {
  SubScenarioItem* entry = EntryOf(control);
  const ItemRow* row = RowOfEntry(control);
  auto* manager = SceneManager::GetInstance();
  if (!row || !manager) return;
  IO::StdioFileMediator script;
  if (!Scenario::OpenScript(script, row->scriptFile)) {
    Debug::DebugManager::Log("special_subscenario_item: the script cannot be opened (" + row->scriptFile + ")");
    return;
  }
  script.Close();
  auto* recollection = dynamic_cast<ScenarioScene*>(manager->CreateScene(kRecollectionScene));
  if (!recollection) return;
  if (auto* sounds = Audio::SoundManager::GetInstance()) {
    sounds->StopChannel(Audio::Se);
    sounds->Load(kStartSound, Audio::Se);
    sounds->Play(kStartSound, 0);
  }
  manager->PushScene(recollection, this);
  manager->pendingScenes.remove(recollection);
  recollection->Initialize();
  if (auto* variables = Variable::SystemVariableManager::GetInstance()) variables->SetValue(row->flagName, Variable::Viewed);
  entry->SetMarks(0, 1);
  recollection->conductor.Start(row->scriptFile);
}

void SpecialSubScenarioScene::ClearItemRows() {
  for (SubScenarioItem& entry : entries) entry.row = nullptr;
  itemRows.clear();
}

void SpecialSubScenarioScene::Release() {
  layout.Release();
  objectManager.Shutdown();
  ClearItemRows();
  for (SubScenarioItem& entry : entries) entry.Release();
}

void SpecialSubScenarioScene::Update() {
  layout.Update();
  for (SubScenarioItem& entry : entries) entry.Update();
}

void SpecialSubScenarioScene::Render() {
  ApplyCamera(camera, Device());
  layout.Draw();
  objectManager.DrawAll();
  for (SubScenarioItem& entry : entries) entry.Draw();
  explanation.Draw();
}

void SpecialSubScenarioScene::OnLButtonUp(const Input::Point& position) {
  layout.OnLButtonUp(position);
  for (SubScenarioItem& entry : entries) entry.OnLButtonUp(position);
}

void SpecialSubScenarioScene::OnMouseMove(const Input::Point& position) {
  layout.OnMouseMove(position);
  for (SubScenarioItem& entry : entries) entry.OnMouseMove(position);
}

void SpecialSubScenarioScene::Activate() {
  if (firstActivation == 1) {
    firstActivation = 0;
    return;
  }
  WVTScenarioScene::PlayMenuBgm();
  if (auto* sounds = Audio::SoundManager::GetInstance()) sounds->UnloadChannel(Audio::Voice);
}

void SpecialSubScenarioScene::OnBackButton(Controls::Control*) {
  auto* manager = SceneManager::GetInstance();
  if (!manager) return;
  if (parent) {
    manager->BackScene(this);
    return;
  }
  manager->ReplaceScene(manager->CreateScene(kMenuScene), this);
  WVTScenarioScene::PlayMenuBgm();
}

}  // namespace Scenes
