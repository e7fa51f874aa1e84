#include "game/scenes/SpecialMenuScene.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "controls/RegionButton.h"
#include "debug/DebugManager.h"
#include "game/WVTScenarioScene.h"
#include "game/scenes/SpecialSubScenarioScene.h"
#include "io/DataBaseManager.h"
#include "scenes/LayoutButtons.h"
#include "scenes/SceneManager.h"
#include "sqlite/PreparedStatement.h"
#include "util/Delegate.h"
#include "util/TextUtility.h"
#include "variables/SystemVariableManager.h"

namespace Scenes {
namespace {

using MenuHandler = Utility::Delegate<SpecialMenuScene, Controls::Control>;

ORVANE_REGISTER(SceneRegistrar, SpecialMenuScene::kSceneName, &SpecialMenuScene::Create);

constexpr const char* kTitleSceneName = "TitleScene";

// The leading corners of an area, up to the first whose x is -1.
template <std::size_t N>
Controls::PolygonRegion LeadingCorners(const std::array<Input::Point, N>& area) {
  std::vector<Input::Point> corners;
  for (const Input::Point& corner : area) {
    if (corner.x == -1) break;
    corners.push_back(corner);
  }
  return Controls::PolygonRegion(std::move(corners));
}

template <std::size_t N>
void ReadCorners(SQLite::PreparedStatement& statement, int firstColumn, std::array<Input::Point, N>& area) {
  for (std::size_t i = 0; i < N; ++i) {
    const int column = firstColumn + 2 * static_cast<int>(i);
    statement.GetInt(column, area[i].x);
    statement.GetInt(column + 1, area[i].y);
  }
}

// True when some name the query gives is a system variable above 0; a name the system
// variables do not hold counts as not set.
bool AnyFlagSet(SQLite::Connection& connection, const char* sql) {
  const auto* variables = Variable::SystemVariableManager::GetInstance();
  auto statement = connection.Prepare(sql);
  if (!statement || !variables) return false;
  std::string flagName;
  while (statement->Step())
    if (statement->GetText(0, flagName) && variables->Exists(flagName) && variables->GetValue(flagName) > 0) return true;
  return false;
}

// An ending's flag is named "...ED", in any case: its last two letters are those single bytes,
// not the halves of a double-byte letter.
bool NamesAnEnding(const std::string& name) {
  std::size_t last = std::string::npos, beforeLast = std::string::npos;
  for (std::size_t pos = 0; pos < name.size(); pos += Utility::CharLength(name, pos)) {
    beforeLast = last;
    last = pos;
  }
  return beforeLast != std::string::npos && last == beforeLast + 1 && last + 1 == name.size() &&
         (name[beforeLast] == 'E' || name[beforeLast] == 'e') && (name[last] == 'D' || name[last] == 'd');
}

}  // namespace

std::unique_ptr<Scene> SpecialMenuScene::Create() { return std::make_unique<SpecialMenuScene>(); }

void SpecialMenuScene::Initialize() {
  SetupCamera();
  LoadShownLayout(layout, kLayoutName);
  BindStandardButtons();
  LoadMenu();
  CreateButtons();
}

void SpecialMenuScene::Release() {
  layout.Release();
  objectManager.Shutdown();
  ClearRows();
}

void SpecialMenuScene::ClearRows() { rows.clear(); }

// The columns are read by position: a table of fewer columns gives no row.
void SpecialMenuScene::LoadMenu() {
  ClearRows();
  auto* databases = IO::DataBaseManager::GetInstance();
  auto statement = databases ? databases->gameData.Prepare("select * from special_menu") : nullptr;
  if (!statement) return;
  if (statement->ColumnCount() < kColumns) {
    Debug::DebugManager::Log("special_menu: a row needs " + std::to_string(kColumns) + " columns, the table has " +
                             std::to_string(statement->ColumnCount()) + "; no menu button is made.");
    return;
  }
  while (statement->Step()) {
    auto row = std::make_unique<MenuRow>();
    statement->GetText(1, row->buttonName);
    statement->GetText(2, row->sceneName);
    ReadCorners(*statement, 3, row->hitArea);
    ReadCorners(*statement, 11, row->hoverArea);
    rows.push_back(std::move(row));
  }
}

void SpecialMenuScene::CreateButtons() {
  for (const auto& row : rows) ReplaceButton(*row);
  if (!AnyEndingReached())
    for (const char* buttonName : kEndingLockedButtons) Lock(buttonName);
  if (!AnySubScenarioReached()) Lock(kSubScenarioLockedButton);
}

// The layout's button gives way to a polygon button with its pictures and sound, drawn
// last; it has no click effect, so a click opens its screen at once.
void SpecialMenuScene::ReplaceButton(const MenuRow& row) {
  const auto* found = FindButton(layout, row.buttonName);
  if (!found) return;
  auto button = std::make_unique<Controls::RegionButton>();
  button->name = found->name;
  button->x = found->x;
  button->y = found->y;
  button->imageFile = found->imageFile;
  button->clickSound = found->clickSound;
  button->normalRect = found->normalRect;
  button->hoverRect = found->hoverRect;
  button->pressedRect = found->pressedRect;
  button->disabledRect = found->disabledRect;
  button->Initialize();
  button->baseRegion = LeadingCorners(row.hitArea);
  button->activeRegion = std::make_unique<Controls::PolygonRegion>(LeadingCorners(row.hoverArea));
  button->AddHandler(Controls::Click, new MenuHandler(this, &SpecialMenuScene::OnButton));
  button->AddHandler(Controls::Enter, new MenuHandler(this, &SpecialMenuScene::OnButtonEnter));
  std::erase_if(layout.children, [found](const auto& child) { return child.get() == found; });
  layout.Insert(row.buttonName, std::move(button), "");
}

void SpecialMenuScene::Lock(const std::string& buttonName) {
  if (auto* button = FindButton(layout, buttonName)) button->enabled = 0;
}

// The held values decide, never the save database another program may hold locked.
bool SpecialMenuScene::AnyEndingReached() {
  const auto* variables = Variable::SystemVariableManager::GetInstance();
  if (!variables) return false;
  return std::any_of(variables->variables.begin(), variables->variables.end(),
                     [](const auto& flag) { return flag.second > 0 && NamesAnEnding(flag.first); });
}

bool SpecialMenuScene::AnySubScenarioReached() {
  auto* databases = IO::DataBaseManager::GetInstance();
  return databases &&
         AnyFlagSet(databases->gameData, "select flag_name from special_subscenario_item where is_memory = 0");
}

const SpecialMenuScene::MenuRow* SpecialMenuScene::RowOf(const Controls::Control* control) const {
  if (!control) return nullptr;
  const auto found = std::find_if(rows.begin(), rows.end(),
                                  [control](const auto& row) { return row->buttonName == control->name; });
  return found != rows.end() ? found->get() : nullptr;
}

void SpecialMenuScene::OnButton(Controls::Control* control) {
  const MenuRow* row = RowOf(control);
  auto* manager = SceneManager::GetInstance();
  if (!row || row->sceneName.empty() || !manager) return;
  Scene* next = manager->CreateScene(row->sceneName);
  if (!next) return;
  if (row->sceneName == SpecialSubScenarioScene::kSceneName) {
    auto* list = dynamic_cast<SpecialSubScenarioScene*>(next);
    if (!list) return;
    list->isMemory = control->name.find(kMemoryWord) != std::string::npos ? 1 : 0;
  }
  manager->PushScene(next, this);
}

void SpecialMenuScene::OnButtonEnter(Controls::Control*) {
  auto* sounds = Audio::SoundManager::GetInstance();
  if (!sounds) return;
  sounds->StopChannel(Audio::Se);
  sounds->Load(kHoverSound, Audio::Se);
  sounds->Play(kHoverSound, 0);
}

void SpecialMenuScene::OnBackButton(Controls::Control*) {
  auto* manager = SceneManager::GetInstance();
  if (!manager) return;
  if (parent) {
    manager->BackScene(this);
    return;
  }
  manager->ReplaceScene(manager->CreateScene(kTitleSceneName), this);
  WVTScenarioScene::PlayMenuBgm();
}

}  // namespace Scenes
