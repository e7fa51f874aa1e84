/*
 * Reads one character's blog entries from the game database and builds up to eleven title buttons
 * over the layout's title boards, which show a window of the entry list starting at topIndex. The
 * scroll bar and the mouse wheel both move topIndex, and Refresh repaints every row from it. A
 * click on a row passes topIndex plus the row's place to ShowPhoto, which puts the entry's picture
 * into the photo layer of objectManager. Initialize must load the entries before it builds the
 * rows, because the rows take their sheet from the first entry and none are built for an empty
 * list.
 */
#include "game/scenes/BlogScene.h"

#include <algorithm>
#include <cstdio>

#include "controls/Button.h"
#include "controls/Scrollbar.h"
#include "debug/DebugManager.h"
#include "graphics/TextureBoardManager.h"
#include "io/ContentPath.h"
#include "io/DataBaseManager.h"
#include "objects/BoardObject.h"
#include "scenes/LayoutButtons.h"
#include "sqlite/PreparedStatement.h"
#include "util/Delegate.h"
#include "util/TextUtility.h"
#include "variables/SystemVariableManager.h"
#include "variables/VariableManager.h"

namespace Scenes {
namespace {

// Registers Create as the factory under the scene's name.
ORVANE_REGISTER(SceneRegistrar, BlogScene::kSceneName, &BlogScene::Create);

// The column order is the one LoadEntries reads by index: 0 flag, 1 sheet, 2 and 3 the title's
// place, 4 the photo.
constexpr const char* kSelectBlogEntries =
    "select flag_name,texture_name,list_u,list_v,contents from blog where character_id = ?";

// A row knows its place in the list, so that a click opens the entry shown there
// however many entries come before it.
class BlogRowClick : public Controls::Control::Handler {
public:
  BlogRowClick(BlogScene* owner, int row) : owner(owner), row(row) {}
  // row is the button's place among the built rows, not an entry index; OnRowClicked adds
  // topIndex.
  void Invoke(Controls::Control*) override { owner->OnRowClicked(row); }

private:
  BlogScene* owner;
  int row;
};

// Longer names are cut to 63 characters; for example kRowFormat with 3 gives "__title03__".
std::string BlogPartName(const char* format, int number) {
  char name[64];
  std::snprintf(name, sizeof name, format, number);
  return name;
}

// Hides a part both by its visible flag and by a zero alpha.
void HideBlogPart(Objects::Object& object) {
  object.visible = 0;
  object.alpha = 0;
}

// Both pictures of an entry come from its row: a name that would leave the "UI" folder
// drops the entry.
bool BlogPicturesSafe(const BlogScene::Entry& entry) {
  // Checks the sheet name, then the photo name; the first refused name is logged and ends the
  // check.
  for (const std::string* name : {&entry.textureName, &entry.contents}) {
    if (IO::IsSafeContentName(*name)) continue;
    Debug::DebugManager::Log("blog: refused picture name (" + *name + ")");
    return false;
  }
  return true;
}

int PlayFlagValue(const std::string& name) {
  const auto* variables = Variable::VariableManager::GetInstance();
  // Without a variable manager every flag reads 0, so the entry is left out.
  return variables ? variables->GetValue(name) : 0;
}

int SeenFlagValue(const std::string& name) {
  const auto* variables = Variable::SystemVariableManager::GetInstance();
  // A flag the system variables do not hold reads 0, that is, never seen.
  return variables && variables->Exists(name) ? variables->GetValue(name) : 0;
}

}  // namespace

std::unique_ptr<Scene> BlogScene::Create() { return std::make_unique<BlogScene>(); }

void BlogScene::Initialize() {
  SetupCamera();
  // The layout number is one above the index: index 0 loads "Photo_ch01".
  LoadShownLayout(layout, BlogPartName(kLayoutFormat, characterIndex + 1));
  BindStandardButtons();
  LoadEntries();
  BuildRows();
  BindScrollbar();
  Refresh();
  // The photo area is hidden so that nothing shows until a row is clicked.
  if (Objects::Object* area = layout.Find(kPhotoArea)) HideBlogPart(*area);
}

// The row without a flag only gives the locked picture. From the play screen an entry
// the running play has not unlocked is not listed at all.
void BlogScene::LoadEntries() {
  auto* databases = IO::DataBaseManager::GetInstance();
  auto select = databases ? databases->gameData.Prepare(kSelectBlogEntries) : nullptr;
  // A missing database or a failed prepare leaves the list empty, and BuildRows then builds no
  // rows.
  if (!select) {
    Debug::DebugManager::Log("blog: the entries cannot be read");
    return;
  }
  // Binds the character index to the statement's only placeholder.
  select->BindInt(1, characterIndex);
  while (select->Step()) {
    auto entry = std::make_unique<Entry>();
    select->GetText(0, entry->flagName);
    select->GetText(1, entry->textureName);
    select->GetInt(2, entry->listU);
    select->GetInt(3, entry->listV);
    select->GetText(4, entry->contents);
    if (entry->flagName.empty()) {
      // If several rows lack a flag, the last one read gives the locked picture.
      lockedU = entry->listU;
      lockedV = entry->listV;
      continue;
    }
    if (extrasMode == 0 && PlayFlagValue(entry->flagName) == 0) continue;
    // A refused entry is freed with its unique_ptr when the loop goes on.
    if (BlogPicturesSafe(*entry)) entries.push_back(std::move(entry));
  }
  select->Finalize();
}

// Each row takes the place and size of its slot's board; every row cuts its title from
// the first entry's sheet.
void BlogScene::BuildRows() {
  for (int slot = 1; slot <= kRowCount; ++slot) {
    // A slot with no board, or a part that is not a BoardObject, is skipped, so rows can number
    // fewer than slots and follow the built count rather than the slot number.
    auto* place = dynamic_cast<Objects::BoardObject*>(layout.Find(BlogPartName(kRowBoardFormat, slot)));
    if (!place) continue;
    HideBlogPart(*place);
    if (entries.empty()) continue;
    auto row = std::make_unique<Controls::Button>();
    row->visible = 0;
    // The position is cut to whole pixels.
    row->x = static_cast<float>(static_cast<int>(place->x));
    row->y = static_cast<float>(static_cast<int>(place->y));
    row->imageFile = entries.front()->textureName;
    for (Objects::Board* picture : {&row->normalRect, &row->hoverRect, &row->pressedRect, &row->disabledRect}) {
      picture->width = place->rect.width;
      picture->height = place->rect.height;
    }
    row->Initialize();
    // rows.size() is read before the push, so the handler gets this row's own place; the name on
    // the next line uses the same number.
    row->AddHandler(Controls::Click, new BlogRowClick(this, static_cast<int>(rows.size())));
    rows.push_back(row.get());
    layout.Insert(BlogPartName(kRowFormat, static_cast<int>(rows.size()) - 1), std::move(row), "");
  }
}

Controls::Scrollbar* BlogScene::Bar() const {
  return dynamic_cast<Controls::Scrollbar*>(layout.FindContaining(kScrollbarName));
}

void BlogScene::BindScrollbar() {
  Controls::Scrollbar* bar = Bar();
  if (!bar) return;
  bar->AddHandler(Controls::Changed, new Utility::Delegate<BlogScene, Controls::Control>(this, &BlogScene::OnScroll));
  // The bar is shown from eleven entries up.
  bar->visible = EntryCount() >= kRowCount ? 1 : 0;
}

bool BlogScene::Locked(const Entry& entry) const {
  // On the play screen no entry is locked; in the extras the seen flag is the one ToPhotoFlagName
  // derives from the entry's flag.
  return extrasMode != 0 && SeenFlagValue(Utility::ToPhotoFlagName(entry.flagName)) == 0;
}

void BlogScene::Refresh() {
  // With no entries there are no rows to repaint.
  if (entries.empty()) return;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    Controls::Button& row = *rows[i];
    // For example, with 14 entries and topIndex 3, rows 0 to 10 show entries 3 to 13.
    const int index = topIndex + static_cast<int>(i);
    if (index >= EntryCount()) {
      // Rows past the end of the list are hidden, as happens when there are fewer entries than
      // rows.
      row.visible = 0;
      continue;
    }
    const Entry& entry = *entries[static_cast<std::size_t>(index)];
    // The row is renamed after the entry it now shows, not after its place.
    row.name = BlogPartName(kRowFormat, index);
    row.visible = 1;
    row.alpha = 255;
    const bool locked = Locked(entry);
    for (Objects::Board* picture : {&row.normalRect, &row.hoverRect, &row.pressedRect, &row.disabledRect}) {
      // A locked entry cuts the locked picture from the sheet in place of its own title.
      picture->x = locked ? lockedU : entry.listU;
      picture->y = locked ? lockedV : entry.listV;
    }
  }
}

void BlogScene::OnRowClicked(int row) {
  const int index = topIndex + row;
  // Clicks that land past the end of the list are ignored.
  if (index >= 0 && index < EntryCount()) ShowPhoto(index);
}

// Each photo replaces the one shown before, which gives its board back to the board
// manager as it goes.
void BlogScene::ShowPhoto(int index) {
  Objects::Object* area = layout.Find(kPhotoArea);
  // Without the photo area no photo is ever shown.
  if (!area) return;
  HideBlogPart(*area);
  if (index < 0 || index >= EntryCount()) return;
  const Entry& entry = *entries[static_cast<std::size_t>(index)];
  // A locked entry opens nothing and leaves the photo shown before in place.
  if (Locked(entry)) return;
  if (Objects::Object* shown = objectManager.FindInLayer(kPhotoLayer, kPhotoName))
    objectManager.RemoveFromLayer(shown, kPhotoLayer).reset();
  auto* boards = Drawing::TextureBoardManager::GetInstance();
  // The name was checked with IsSafeContentName when the entry was loaded.
  const std::string image = "UI\\" + entry.contents;
  const std::string path = IO::ContentPath(IO::Texture, image);
  Drawing::TextureBoard* board = boards && !path.empty() ? boards->CreateBoardFromImage(path) : nullptr;
  // If the board cannot be made, the earlier photo is already gone and the area stays empty.
  if (!board) return;
  auto photo = std::make_unique<Objects::BoardObject>();
  photo->name = kPhotoName;
  photo->image = image;
  photo->board = board;
  photo->alpha = 255;
  // The photo takes the area's position cut to whole pixels.
  photo->x = static_cast<float>(static_cast<int>(area->x));
  photo->y = static_cast<float>(static_cast<int>(area->y));
  objectManager.Add(std::move(photo), kPhotoLayer);
}

// For example, 14 entries give 3; any count up to eleven gives 0.
int BlogScene::LastTop() const { return std::max(EntryCount() - kRowCount, 0); }

// Thumb positions count from the bar's minimum.
int BlogScene::GetScrollTop() const {
  const Controls::Scrollbar* bar = Bar();
  if (!bar) return 0;
  const int range = bar->maximum - bar->minimum;
  if (range <= 0) return 0;
  // Reads the thumb along the bar's own axis.
  const int thumb = (bar->vertical == 1 ? bar->thumbY : bar->thumbX) - bar->minimum;
  // For example, minimum 0, maximum 200, thumb 100 and 14 entries give 100/200×3 = 1.5, cut to 1.
  // With fewer than eleven entries the factor is negative, and OnScroll clamps the result.
  return static_cast<int>(static_cast<float>(thumb) / static_cast<float>(range) *
                          static_cast<float>(EntryCount() - kRowCount));
}

void BlogScene::SetScrollFromTop(int top) {
  Controls::Scrollbar* bar = Bar();
  if (!bar) return;
  int thumb = 0;
  // With eleven entries or fewer the thumb stays at the minimum. With 14 entries, top 3 and a
  // range of 200, it goes to the maximum.
  if (EntryCount() > kRowCount)
    thumb = static_cast<int>(static_cast<float>(top) / static_cast<float>(EntryCount() - kRowCount) *
                             static_cast<float>(bar->maximum - bar->minimum));
  (bar->vertical == 1 ? bar->thumbY : bar->thumbX) = bar->minimum + thumb;
}

void BlogScene::OnScroll(Controls::Control*) {
  if (entries.empty()) return;
  // The clamp keeps topIndex within 0 to LastTop whatever the thumb gives.
  topIndex = std::clamp(GetScrollTop(), 0, LastTop());
  Refresh();
}

void BlogScene::OnWheel(std::int32_t delta) {
  if (entries.empty()) return;
  // Only the sign of delta counts: each wheel event moves one row however large it is.
  const int step = delta > 0 ? -1 : delta < 0 ? 1 : 0;
  topIndex = std::clamp(topIndex + step, 0, LastTop());
  Refresh();
  // Moves the thumb to match the row the wheel chose.
  SetScrollFromTop(topIndex);
}

void BlogScene::Release() {
  entries.clear();
  // rows only points into the layout, which frees the buttons on its own Release.
  rows.clear();
  layout.Release();
  objectManager.Shutdown();
}

void BlogScene::Update() {
  layout.Update();
  objectManager.UpdateAll();
}

void BlogScene::Render() {
  ApplyCamera(camera, Device());
  layout.Draw();
  // The photo layer is drawn after the layout, so it lies over it.
  objectManager.DrawAll();
}

}  // namespace Scenes
