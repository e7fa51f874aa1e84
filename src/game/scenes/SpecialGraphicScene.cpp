#include "game/scenes/SpecialGraphicScene.h"

#include <algorithm>

#include "controls/RegionButton.h"
#include "debug/DebugManager.h"
#include "io/DataBaseManager.h"
#include "objects/BoardObject.h"
#include "scenes/LayoutButtons.h"
#include "scenes/SceneManager.h"
#include "scenes/special/EventGraphicScene.h"
#include "sqlite/PreparedStatement.h"
#include "util/Delegate.h"
#include "util/TextUtility.h"
#include "variables/SystemVariableManager.h"
#include "variables/UnlockState.h"

namespace Scenes {
namespace {

ORVANE_REGISTER(SceneRegistrar, SpecialGraphicScene::kSceneName, &SpecialGraphicScene::Create);

// Column 0 is not read; 1 to 4 are texts, 5 to 12 the corners of the hit area.
constexpr int kGalleryColumns = 13;
constexpr int kFirstCornerColumn = 5;

bool FlagHeld(const Variable::SystemVariableManager* variables, const std::string& flag) {
  return variables && variables->Exists(flag) && variables->GetValue(flag) != 0;
}

int GraphicValue(const Variable::SystemVariableManager* variables, const std::string& graphic) {
  return variables && variables->Exists(graphic) ? variables->GetValue(graphic) : Variable::Locked;
}

}  // namespace

std::unique_ptr<Scene> SpecialGraphicScene::Create() { return std::make_unique<SpecialGraphicScene>(); }

void SpecialGraphicScene::Initialize() {
  SetupCamera();
  LoadShownLayout(layout, kLayoutName);
  BindStandardButtons();
  LoadRows();
  CreateItems();
}

// The layout goes first: it owns the buttons and marks the items point to.
void SpecialGraphicScene::Release() {
  Scene::Release();
  rows.clear();
  items.clear();
}

// The rows are read by position, so a table of fewer columns gives no thumbnail.
void SpecialGraphicScene::LoadRows() {
  auto* databases = IO::DataBaseManager::GetInstance();
  if (!databases) return;
  auto statement = databases->gameData.Prepare("select * from special_eventgraphic");
  if (!statement) {
    Debug::DebugManager::Log("special_eventgraphic: the table cannot be read; the gallery is empty.");
    return;
  }
  rows.clear();
  const int columns = statement->ColumnCount();
  if (columns < kGalleryColumns) {
    Debug::DebugManager::Log("special_eventgraphic: a thumbnail needs " + std::to_string(kGalleryColumns) +
                             " columns, the table has " + std::to_string(columns) + "; no thumbnail is placed.");
    statement->Finalize();
    return;
  }
  while (statement->Step()) {
    auto row = std::make_unique<GalleryRow>();
    std::string flags;
    statement->GetText(1, row->buttonName);
    statement->GetText(2, row->markName);
    statement->GetText(3, row->graphicName);
    statement->GetText(4, flags);
    Utility::Split(flags, ";", row->requiredFlags);
    for (std::size_t corner = 0; corner < row->area.size(); ++corner)
      statement->GetInt(kFirstCornerColumn + static_cast<int>(corner), row->area[corner]);
    rows.push_back(std::move(row));
  }
  statement->Finalize();
}

void SpecialGraphicScene::CreateItems() {
  items.clear();
  for (const auto& row : rows) CreateItem(*row);
}

// The new button takes the layout button's place in the drawing order: right after the
// background, under everything the layout file lists after it.
void SpecialGraphicScene::CreateItem(const GalleryRow& row) {
  auto* layoutButton = dynamic_cast<Controls::Button*>(layout.Find(row.buttonName));
  auto* mark = dynamic_cast<Objects::BoardObject*>(layout.Find(row.markName));
  if (!layoutButton || !mark) {
    Debug::DebugManager::Log("special_eventgraphic: the row of the button " + row.buttonName +
                             " is skipped: the layout has no " +
                             (layoutButton ? "mark " + row.markName : "button " + row.buttonName));
    return;
  }
  auto item = std::make_unique<EventGraphicItem>();
  std::unique_ptr<Controls::RegionButton> button = item->Setup(row.area, row.requiredFlags, *layoutButton, mark);
  std::erase_if(layout.children, [layoutButton](const auto& child) {
    if (child.get() != layoutButton) return false;
    child->Release();
    return true;
  });
  layout.Insert(item->name, std::move(button), kBackgroundName);
  item->AddHandler(Controls::Click, new Utility::Delegate<SpecialGraphicScene, Controls::Control>(
                                        this, &SpecialGraphicScene::OpenEventGraphic));
  ShowLockAndMark(*item, row);
  items.push_back(std::move(item));
}

// A locked thumbnail is drawn disabled and ignores the mouse. Without flags of its own the
// graphic's state decides; a state beyond "seen" leaves the layout's mark as it is.
void SpecialGraphicScene::ShowLockAndMark(EventGraphicItem& item, const GalleryRow& row) {
  const auto* variables = Variable::SystemVariableManager::GetInstance();
  const int graphic = GraphicValue(variables, row.graphicName);
  item.button->state = Controls::Normal;
  int markShown = -1;
  if (row.requiredFlags.empty()) {
    if (graphic == Variable::Locked) item.button->state = Controls::Disabled;
    if (graphic == Variable::Locked || graphic == Variable::Viewed) markShown = 0;
    if (graphic == Variable::New) markShown = 1;
  } else if (!std::all_of(row.requiredFlags.begin(), row.requiredFlags.end(),
                          [variables](const std::string& flag) { return FlagHeld(variables, flag); })) {
    item.button->state = Controls::Disabled;
    markShown = 0;
  } else {
    markShown = graphic > Variable::New ? 0 : 1;
  }
  if (markShown >= 0 && item.newMark) item.newMark->visible = markShown;
}

// The graphic counts as seen from its first opening on; the gallery under the viewer
// keeps its thumbnails as they are until it is opened again.
void SpecialGraphicScene::OpenEventGraphic(Controls::Control* control) {
  auto* item = dynamic_cast<EventGraphicItem*>(control);
  if (!item) return;
  const auto row = std::find_if(rows.begin(), rows.end(),
                                [item](const auto& candidate) { return candidate->buttonName == item->name; });
  if (row == rows.end() || (*row)->graphicName.empty()) return;
  const std::string graphic = (*row)->graphicName;
  if (auto* variables = Variable::SystemVariableManager::GetInstance()) variables->SetValue(graphic, Variable::Viewed);
  if (item->newMark) item->newMark->visible = 0;
  auto* manager = SceneManager::GetInstance();
  if (!manager) return;
  auto* viewer = dynamic_cast<EventGraphicScene*>(manager->CreateScene(kViewerName));
  if (!viewer) return;
  viewer->Open(graphic, 0);
  viewer->openedFromPlayScreen = 0;
  manager->PushScene(viewer, this);
}

}  // namespace Scenes
