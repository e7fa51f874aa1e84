/*
 * Shows one event graphic page by page from the game database: eventgraphicclick_info gives each
 * page's picture pieces, and eventgraphicclick_rect gives its click regions and their voices. Open
 * loads the event and shows the requested page; in View a left click turns the page, and the last
 * page leads back. A page wider or taller than the screen gets three resting offsets and arrow
 * buttons. StartPan sets a tween, and StepPan moves offsetX or offsetY along it each Update while
 * input waits. The icon button enters Click mode, where clicking a region plays its voice.
 */
#include "scenes/special/EventGraphicScene.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "debug/DebugManager.h"
#include "graphics/DirectXGraphics.h"
#include "graphics/TextureBoard.h"
#include "graphics/TextureBoardManager.h"
#include "input/CursorState.h"
#include "input/MouseDecorater.h"
#include "io/ContentPath.h"
#include "io/DataBaseManager.h"
#include "scenes/LayoutButtons.h"
#include "scenes/SceneManager.h"
#include "sqlite/PreparedStatement.h"

namespace Scenes {
namespace {

ORVANE_REGISTER(SceneRegistrar, "EventGraphicScene", &EventGraphicScene::Create);

constexpr const char* kLayoutName = "SP_Graphic_click";
constexpr const char* kCloseButton = "sp_graphic_click_x";
constexpr const char* kIconButton = "sp_graphic_click_icon";
// Up, down, left, right: the order of the arrow table's columns.
constexpr std::array<const char*, 4> kArrowButtons{"sp_graphic_click_up", "sp_graphic_click_down",
                                                   "sp_graphic_click_left", "sp_graphic_click_right"};
// Rows follow PanMode and columns follow kArrowButtons: a left-right page shows the left and right
// arrows, an up-down page shows the up and down ones, and a page without panning shows none.
constexpr int kArrowTable[3][4] = {{0, 0, 0, 0}, {0, 0, 1, 1}, {1, 1, 0, 0}};

}  // namespace

EventGraphicScene::Piece::~Piece() {
  if (auto* boards = Drawing::TextureBoardManager::GetInstance()) boards->ReleaseBoard(board);
}

std::unique_ptr<Scene> EventGraphicScene::Create() { return std::make_unique<EventGraphicScene>(); }

void EventGraphicScene::Open(const std::string& eventName, int page) {
  SetupCamera();
  LoadShownLayout(layout, kLayoutName);
  LoadClickInfo(eventName);
  BindButtons();
  ShowPage(page);
  // mode starts at -1, so on a first Open this SetMode takes effect. It shows the View buttons in
  // place of the click-mode set that ShowPage showed while mode was still -1.
  if (mode != View) SetMode(View);
}

// Without the database manager or a statement, the rows and page count stay as they were; a fresh
// scene then has pageCount 0, and ShowPage goes straight back.
void EventGraphicScene::LoadClickInfo(const std::string& eventName) {
  auto* databases = IO::DataBaseManager::GetInstance();
  if (!databases) return;
  auto rows = databases->gameData.Prepare("select * from eventgraphicclick_info where eventname = ? order by display_order");
  if (!rows) return;
  rows->BindText(1, eventName);
  infoRows.clear();
  while (rows->Step()) {
    auto row = std::make_unique<ClickInfoRow>();
    rows->GetText(1, row->eventName);
    rows->GetText(2, row->imageFile);
    rows->GetInt(3, row->page);
    rows->GetInt(4, row->x);
    rows->GetInt(5, row->y);
    rows->GetInt(6, row->width);
    rows->GetInt(7, row->height);
    infoRows.push_back(std::move(row));
  }
  // pageCount is the number of distinct display_order values, and ShowPage stops there, so pages
  // are taken as numbered from 0 without gaps.
  auto count =
      databases->gameData.Prepare("SELECT count(distinct display_order) FROM eventgraphicclick_info where eventname = ?");
  if (!count) return;
  count->BindText(1, eventName);
  pageCount = 0;
  if (count->Step()) count->GetInt(0, pageCount);
}

void EventGraphicScene::BindButtons() {
  BindClick(layout, kCloseButton, this, &EventGraphicScene::OnCloseButton);
  BindClick(layout, kIconButton, this, &EventGraphicScene::OnIconButton);
  BindClick(layout, kArrowButtons[0], this, &EventGraphicScene::OnUpButton);
  BindClick(layout, kArrowButtons[2], this, &EventGraphicScene::OnLeftButton);
  BindClick(layout, kArrowButtons[3], this, &EventGraphicScene::OnRightButton);
  BindClick(layout, kArrowButtons[1], this, &EventGraphicScene::OnDownButton);
}

void EventGraphicScene::ShowPage(int page) {
  // This is also the way out: View mode asks for currentPage + 1, and past the last page the scene
  // returns to its opener.
  if (page >= pageCount) {
    GoBack();
    return;
  }
  // The old pieces give back their boards as they are cleared.
  pieces.clear();
  std::string eventName;
  for (const auto& row : infoRows)
    if (row->page == page) {
      AddPiece(*row);
      eventName = row->eventName;
    }
  currentPage = page;
  // Click regions are keyed by the event name taken from this page's rows, which stays empty when
  // the page has no rows, and by the page number as display_order.
  LoadClickRects(eventName, page);
  // Reset before computing, since ComputePanPositions leaves panMode untouched when the page has
  // no pieces.
  panMode = PanNone;
  panIndex = 1;
  ComputePanPositions();
  UpdateArrowButtons();
  panIndex = 1;
  // The page starts at the middle resting offset along the direction it pans, and at 0 along any
  // other.
  offsetX = panMode == PanLeftRight ? panPositions[1].x : 0;
  offsetY = panMode == PanUpDown ? panPositions[1].y : 0;
}

// A piece whose picture cannot be shown stays without a board and counts as empty.
void EventGraphicScene::AddPiece(const ClickInfoRow& row) {
  auto piece = std::make_unique<Piece>();
  piece->x = row.x;
  piece->y = row.y;
  const std::string path = IO::ContentPath(IO::Texture, "Event\\" + row.imageFile);
  auto* boards = Drawing::TextureBoardManager::GetInstance();
  // A row without size gets no board, since the vertex is made at the row's width and height.
  if (row.width <= 0 || row.height <= 0) {
    Debug::DebugManager::Log("eventgraphicclick_info: a piece without size is not shown (" + row.imageFile + ")");
  } else if (boards && !path.empty()) {
    piece->board = boards->CreateBoardFromImage(path);
    // A board whose vertex cannot be made is given back at once; the piece is still kept and
    // counts in the page's extent at its x and y.
    if (piece->board && piece->board->CreateVertex(row.width, row.height)) {
      // The picture is shown from its top-left corner, cut at the row's size.
      piece->board->SetSourceRect(0, 0);
    } else if (piece->board) {
      boards->ReleaseBoard(piece->board);
      piece->board = nullptr;
    }
  }
  pieces.push_back(std::move(piece));
}

void EventGraphicScene::LoadClickRects(const std::string& eventName, int page) {
  auto* databases = IO::DataBaseManager::GetInstance();
  auto rects = databases ? databases->gameData.Prepare(
                               "select * from eventgraphicclick_rect where event_name = ? and display_order = ?")
                         : nullptr;
  if (!rects) return;
  rects->BindText(1, eventName);
  rects->BindInt(2, page);
  clickRects.clear();
  while (rects->Step()) {
    auto rect = std::make_unique<ClickRect>();
    rects->GetText(1, rect->text);
    rects->GetInt(2, rect->x);
    rects->GetInt(3, rect->y);
    rects->GetInt(4, rect->width);
    rects->GetInt(5, rect->height);
    rects->GetText(6, rect->voice);
    // A refused voice name is emptied, so the region still counts for the icon and the hand
    // cursor.
    if (!IO::IsSafeContentName(rect->voice)) {
      Debug::DebugManager::Log("eventgraphicclick_rect: refused voice name (" + rect->voice + ")");
      rect->voice.clear();
    }
    clickRects.push_back(std::move(rect));
  }
}

// There are three resting offsets: 0 shows the left or top edge, 1 centres the page, and 2 shows
// the right or bottom edge. For a screen 800 wide and pieces from x 0 to right 1400, [0].x = 0,
// [1].x = (800 + 0 - 1400) / 2 = -300, and [2].x = 800 - 1400 = -600.
void EventGraphicScene::ComputePanPositions() {
  if (pieces.empty()) return;
  // A lone piece never pans and rests at offset 0, whatever its size.
  if (pieces.size() == 1) {
    panMode = PanNone;
    panIndex = 1;
    panPositions.fill(Position{});
    return;
  }
  int right = 0, bottom = 0, minX = 0, minY = 0;
  for (const auto& piece : pieces) {
    // A piece without a board adds its corner to the extent but no size.
    const int width = piece->board ? piece->board->vertex->width : 0;
    const int height = piece->board ? piece->board->vertex->height : 0;
    right = std::max(right, piece->x + width);
    bottom = std::max(bottom, piece->y + height);
    // minX and minY start at 0, so they only go below 0 for pieces placed left of or above the
    // origin.
    minX = std::min(minX, piece->x);
    minY = std::min(minY, piece->y);
  }
  const auto* graphics = Drawing::DirectXGraphics::GetInstance();
  const int width = graphics ? graphics->gameWidth : 0;
  const int height = graphics ? graphics->gameHeight : 0;
  panPositions[0] = {minX, minY};
  panPositions[1] = {(width + minX - right) / 2, (height + minY - bottom) / 2};
  panPositions[2] = {width - right, height - bottom};
  // Width is checked first, so a page both wider and taller than the screen pans left-right only.
  if (right > width)
    panMode = PanLeftRight;
  else if (bottom > height)
    panMode = PanUpDown;
  else
    panMode = PanNone;
}

void EventGraphicScene::UpdateArrowButtons() {
  auto show = [this](const char* buttonName, int visible) {
    if (Objects::Object* button = layout.Find(buttonName)) button->visible = visible;
  };
  // Outside View, meaning Click mode or the -1 before the first SetMode, only the close button is
  // shown.
  if (mode != View) {
    show(kCloseButton, 1);
    show(kIconButton, 0);
    for (const char* arrow : kArrowButtons) show(arrow, 0);
    return;
  }
  show(kCloseButton, 0);
  show(kIconButton, 1);
  for (std::size_t i = 0; i < kArrowButtons.size(); ++i) show(kArrowButtons[i], kArrowTable[panMode][i]);
  // The icon that enters Click mode shows only when the page has click regions, and its alpha
  // follows its visibility.
  if (auto* icon = FindButton(layout, kIconButton)) {
    icon->visible = clickRects.empty() ? 0 : 1;
    icon->alpha = clickRects.empty() ? 0 : 255;
  }
}

void EventGraphicScene::SetMode(int newMode) {
  // Setting the same mode does nothing, so the voice is not stopped either.
  if (mode == newMode) return;
  mode = newMode;
  UpdateArrowButtons();
  StopVoice();
}

void EventGraphicScene::StopVoice() {
  if (auto* sound = Audio::SoundManager::GetInstance()) sound->StopChannel(Audio::Voice);
}

void EventGraphicScene::GoBack() {
  if (auto* manager = SceneManager::GetInstance()) manager->BackScene(this);
}

// `along` is 1 for left-right, 2 for up-down; `step` -1 or +1.
void EventGraphicScene::StartPan(int step, int along) {
  // Only the arrows of the page's pan direction act, and a step past either end is ignored: from
  // index 1, right goes to 2; from 2, right does nothing.
  if (panMode != along) return;
  const int target = panIndex + step;
  if (target < 0 || target > 2) return;
  const auto Coordinate = [along](const Position& position) { return along == PanLeftRight ? position.x : position.y; };
  // The tween covers the distance between the two resting offsets over kPanFrames frames; from
  // [1].x -300 to [2].x -600, that distance is -300.
  panTween.Set(Utility::IncrementCalculator::EaseOut,
               static_cast<float>(Coordinate(panPositions[target]) - Coordinate(panPositions[panIndex])), kPanFrames);
  panFrom = panIndex;
  panTo = target;
  // Panning is set directly, not through SetMode, so the buttons stay as they are and the voice
  // keeps playing. Mouse input is ignored until StepPan ends the pan.
  mode = Panning;
  panFrame = 0;
}

void EventGraphicScene::OnUpButton(Controls::Control*) { StartPan(-1, PanUpDown); }
void EventGraphicScene::OnDownButton(Controls::Control*) { StartPan(1, PanUpDown); }
void EventGraphicScene::OnLeftButton(Controls::Control*) { StartPan(-1, PanLeftRight); }
void EventGraphicScene::OnRightButton(Controls::Control*) { StartPan(1, PanLeftRight); }

void EventGraphicScene::StepPan() {
  if (mode != Panning || panMode == PanNone) return;
  int& moving = panMode == PanLeftRight ? offsetX : offsetY;
  const auto Coordinate = [this](const Position& position) { return panMode == PanLeftRight ? position.x : position.y; };
  // The offset is the start position plus the eased share of the distance at this frame.
  moving = Coordinate(panPositions[panFrom]) + static_cast<int>(panTween.Value(panFrame));
  // After the last tween frame, the offset snaps to the target's exact position, so rounding never
  // leaves the page short of it. View resumes at the new index.
  if (++panFrame <= panTween.frames) return;
  moving = Coordinate(panPositions[panTo]);
  mode = View;
  panIndex = panTo;
}

void EventGraphicScene::Update() {
  // The pan moves the offset before the boards are placed, so they show this frame's position.
  StepPan();
  for (const auto& piece : pieces)
    if (piece->board) {
      piece->board->x = piece->x + offsetX;
      piece->board->y = piece->y + offsetY;
    }
  layout.Update();
}

void EventGraphicScene::Render() {
  // Pieces are drawn first, with the layout's buttons over them.
  ApplyCamera(camera, Device());
  for (const auto& piece : pieces)
    if (piece->board) piece->board->Draw(nullptr);
  layout.Draw();
}

void EventGraphicScene::OnCloseButton(Controls::Control*) {
  // The close button shows only outside View: opened from the play screen it leaves the scene, and
  // otherwise it returns to View.
  if (openedFromPlayScreen == 1)
    GoBack();
  else
    SetMode(View);
}

void EventGraphicScene::OnIconButton(Controls::Control*) { SetMode(Click); }

// A click on a visible button, left and top edges inside, must not also turn the page or play a
// region.
bool EventGraphicScene::IsOverViewerButton(const Input::Point& point) const {
  for (const char* buttonName :
       {kCloseButton, kIconButton, kArrowButtons[0], kArrowButtons[1], kArrowButtons[2], kArrowButtons[3]}) {
    const Objects::Object* button = layout.Find(buttonName);
    if (!button || button->visible == 0) continue;
    const int left = static_cast<int>(button->x);
    const int top = static_cast<int>(button->y);
    if (point.x >= left && point.x < left + button->GetWidth() && point.y >= top && point.y < top + button->GetHeight())
      return true;
  }
  return false;
}

const EventGraphicScene::ClickRect* EventGraphicScene::FindClickRect(const Input::Point& point) const {
  // Regions are in page coordinates and are moved by the resting offset at panIndex; clicks are
  // ignored while panning, so that is the offset on screen.
  const int dx = panMode == PanLeftRight ? panPositions[panIndex].x : 0;
  const int dy = panMode == PanUpDown ? panPositions[panIndex].y : 0;
  for (const auto& rect : clickRects) {
    const int left = rect->x + dx;
    const int top = rect->y + dy;
    if (point.x >= left && point.x < left + rect->width && point.y >= top && point.y < top + rect->height)
      return rect.get();
  }
  return nullptr;
}

void EventGraphicScene::OnLButtonUp(const Input::Point& point) {
  if (mode == Panning) return;
  // The layout sees the click first, so a button's handler has already run, and may have changed
  // mode or page, before the checks below.
  layout.OnLButtonUp(point);
  if (IsOverViewerButton(point)) return;
  // In View, a click anywhere off the buttons turns the page.
  if (mode == View) {
    ShowPage(currentPage + 1);
    return;
  }
  const ClickRect* rect = FindClickRect(point);
  auto* sound = Audio::SoundManager::GetInstance();
  if (!rect || !sound) return;
  // The previous voice is unloaded first, so a new region cuts it off.
  sound->UnloadChannel(Audio::Voice);
  if (sound->Load(rect->voice, Audio::Voice)) sound->Play(rect->voice, 0);
}

void EventGraphicScene::OnRButtonUp(const Input::Point& point) {
  if (mode == Panning) return;
  Scene::OnRButtonUp(point);
  // A right click leaves the scene from View, or in any mode when the scene was opened from the
  // play screen; from Click mode otherwise, it only returns to View.
  if (mode == View || openedFromPlayScreen == 1)
    GoBack();
  else
    SetMode(View);
}

void EventGraphicScene::OnMouseMove(const Input::Point& point) {
  if (mode == Panning) return;
  layout.OnMouseMove(point);
  // The hand cursor is set only over a click region in Click mode.
  if (mode != Click || !FindClickRect(point)) return;
  if (auto* cursor = Input::MouseDecorater::GetInstance()) cursor->SetCursorState(Input::Hand);
}

void EventGraphicScene::Release() {
  layout.Release();
  objectManager.Shutdown();
  infoRows.clear();
  clickRects.clear();
  pieces.clear();
  // Stopping the voice last ends a region's voice together with the scene.
  StopVoice();
}

}  // namespace Scenes
