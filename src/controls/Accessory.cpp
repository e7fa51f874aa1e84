/*
 * Draws an accessory image with child animations. It fades the image's alpha in or out and can fly
 * it along a fixed velocity, jumping back to a start point after it passes an end point. Clicking
 * it fires Click when it has a jump block. Initialize records the origin that ComputeFlightPath
 * measures from, so it comes before any flight path is computed. Update advances the children, the
 * fade and the flight in that order, and Draw passes the accessory's colours, alpha and matrix on
 * to its visible children.
 */
#include "controls/Accessory.h"

#include <algorithm>
#include <array>
#include <vector>

#include "graphics/DirectXGraphics.h"
#include "graphics/TextureBoardManager.h"
#include "input/CursorState.h"
#include "io/ContentPath.h"

namespace Controls {
namespace {

struct FloatPoint {
  float x, y;
};

// Where the line through p1 and p2 meets the line through p3 and p4, by the ratio of the
// two triangle areas; infinite or not a number for parallel lines.
FloatPoint Intersect(FloatPoint p1, FloatPoint p2, FloatPoint p3, FloatPoint p4) {
  const float s1 = ((p1.y - p3.y) * (p4.x - p3.x) - (p1.x - p3.x) * (p4.y - p3.y)) * 0.5f;
  const float s2 = ((p4.x - p3.x) * (p3.y - p2.y) - (p4.y - p3.y) * (p3.x - p2.x)) * 0.5f;
  // For example, the line from (0,0) to (10,0) against the line from (5,-5) to (5,5) gives s1 = 25
  // and s2 = 25, so k = 0.5 and the point is (5,0).
  const float k = s1 / (s1 + s2);
  return {p1.x + k * (p2.x - p1.x), p1.y + k * (p2.y - p1.y)};
}

}  // namespace

Accessory::~Accessory() { ReleaseBoard(board); }

void Accessory::Initialize() {
  const std::string path = IO::ContentPath(IO::Texture, "Accessory\\" + imageFile);
  auto* boards = Drawing::TextureBoardManager::GetInstance();
  // The board is made only once. Without a manager or a resolved path it stays null, and Draw then
  // shows only the children.
  if (!board && boards && !path.empty()) board = boards->CreateBoard(sourceRect.width, sourceRect.height, path);
  if (board) board->SetSourceRect(sourceRect.x, sourceRect.y);
  for (const auto& child : children) {
    // Children get the resolved texture path and start hidden.
    child->imageFile = path;
    child->Initialize();
    child->visible = 0;
  }
  fadeState = Steady;
  fadeStep = 0;
  // The origin anchors ComputeFlightPath's line.
  originX = x;
  originY = y;
}

void Accessory::Release() {
  ReleaseBoard(board);
  children.clear();
}

Objects::Animation* Accessory::GetChild(int index) const {
  // Out-of-range indices, including negative ones, give null.
  if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
  return children[static_cast<std::size_t>(index)].get();
}

Objects::Animation* Accessory::FindChild(const std::string& childName) const {
  // The first child of that name wins.
  const auto found =
      std::find_if(children.begin(), children.end(), [&childName](const auto& c) { return c->name == childName; });
  return found == children.end() ? nullptr : found->get();
}

void Accessory::Update() {
  for (const auto& child : children)
    if (child->visible != 0) child->Update();
  StepFade();
  StepFlight();
}

void Accessory::StepFade() {
  if (fadeState != FadingIn && fadeState != FadingOut) return;
  // A step of 0 completes the fade in one tick; for example, a step of 51 takes five ticks from 0
  // to 255.
  if (fadeStep == 0) fadeStep = 255;
  if (fadeState == FadingIn) {
    alpha = std::min(alpha + fadeStep, 255);
    if (alpha == 255) {
      fadeState = Steady;
      fadeStep = 0;
    }
    return;
  }
  alpha = std::max(alpha - fadeStep, 0);
  if (alpha == 0) {
    fadeState = Steady;
    // A faded-out accessory is queued for removal instead of staying invisible.
    QueueRemoval();
  }
}

// Once the next position has passed the end point along the velocity, the accessory
// comes back in at the start point.
void Accessory::StepFlight() {
  if (velocityX == 0.0f && velocityY == 0.0f) return;
  float nextX = x + velocityX;
  float nextY = y + velocityY;
  // The dot product of velocity and (end − next) turns negative once next is past the end. For
  // example, with velocity (2,0), end x 100 and next x 102, it is -4, so the accessory returns to
  // the start; landing exactly on the end keeps it there.
  if (velocityY * (flightEndY - nextY) + velocityX * (flightEndX - nextX) < 0.0f) {
    nextX = flightStartX;
    nextY = flightStartY;
  }
  x = nextX;
  y = nextY;
}

void Accessory::ComputeFlightPath() {
  if (velocityX == 0.0f && velocityY == 0.0f) return;
  const auto* graphics = Drawing::DirectXGraphics::GetInstance();
  // Without graphics, the screen counts as 0 by 0.
  const float screenWidth = graphics ? static_cast<float>(graphics->gameWidth) : 0.0f;
  const float screenHeight = graphics ? static_cast<float>(graphics->gameHeight) : 0.0f;
  const FloatPoint origin{originX, originY};
  const FloatPoint further{originX + 1000.0f * velocityX, originY + 1000.0f * velocityY};
  // The box is widened to take in an origin lying outside the screen, and the left and top edges
  // are moved out by the accessory's size so that it starts fully off-screen.
  const float left = (originX < 0.0f ? originX : 0.0f) - static_cast<float>(GetWidth());
  const float top = (originY < 0.0f ? originY : 0.0f) - static_cast<float>(GetHeight());
  const float right = screenWidth + (originX > screenWidth ? originX : 0.0f);
  const float bottom = screenHeight + (originY > screenHeight ? originY : 0.0f);
  const std::array<std::array<FloatPoint, 2>, 4> edges = {{
      {{{left, top}, {right, top}}},
      {{{left, top}, {left, bottom}}},
      {{{left, bottom}, {right, bottom}}},
      {{{right, top}, {right, bottom}}},
  }};
  std::vector<FloatPoint> kept;
  for (const auto& edge : edges) {
    // Parallel edges give infinite or NaN points, which fail the range test below.
    const FloatPoint p = Intersect(origin, further, edge[0], edge[1]);
    if (left <= p.x && p.x <= right && top <= p.y && p.y <= bottom) kept.push_back(p);
  }
  // Exactly two crossings are needed; a line through a corner can give more, and then the old
  // points are kept.
  if (kept.size() != 2) return;
  const auto along = [this](const FloatPoint& p) {
    // The parameter along the velocity orders the crossings. For example, with origin (100,100),
    // velocity (1,0), an 800-wide screen and width 50, the crossings (-50,100) and (800,100) score
    // -150 and 700, so the first is the start.
    return velocityX != 0.0f ? (p.x - originX) / velocityX : (p.y - originY) / velocityY;
  };
  const bool firstStarts = along(kept[0]) < along(kept[1]);
  const FloatPoint& start = firstStarts ? kept[0] : kept[1];
  const FloatPoint& end = firstStarts ? kept[1] : kept[0];
  flightStartX = start.x;
  flightStartY = start.y;
  flightEndX = end.x;
  flightEndY = end.y;
}

int Accessory::HitTestJump(const Input::Point& position) const {
  // Only an accessory with a jump block is clickable.
  if (jumpBlock.empty()) return 0;
  const int left = static_cast<int>(x);
  const int top = static_cast<int>(y);
  const int right = static_cast<int>(x + static_cast<float>(GetWidth()));
  const int bottom = static_cast<int>(y + static_cast<float>(GetHeight()));
  // The rectangle uses truncated coordinates and is half-open, so the right and bottom edges miss.
  return position.x >= left && position.x < right && position.y >= top && position.y < bottom ? 1 : 0;
}

void Accessory::OnLButtonDown(const Input::Point& position) {
  if (!HitTestJump(position)) return;
  // A click that misses leaves the cursor and events untouched.
  RequestCursor(Input::Hand);
  FireEvent(Click);
}

void Accessory::OnMouseMove(const Input::Point& position) {
  if (HitTestJump(position)) RequestCursor(Input::Hand);
}

void Accessory::Draw(const Platform::Matrix* parent) {
  // Alpha 0 hides the children too.
  if (alpha == 0) return;
  const Platform::Matrix matrix = DrawMatrix(parent);
  if (board) {
    ApplyColours(*board);
    board->Draw(&matrix);
  }
  for (const auto& child : children) {
    if (child->visible == 0) continue;
    // The children's own colours and alpha are overwritten on every draw.
    child->colorLeftTop = colorLeftTop;
    child->colorLeftBottom = colorLeftBottom;
    child->colorRightTop = colorRightTop;
    child->colorRightBottom = colorRightBottom;
    child->alpha = alpha;
    child->Draw(&matrix);
  }
}

}  // namespace Controls
