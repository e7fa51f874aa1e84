/*
 * Drives the image button: Initialize makes one board over the sheet, Draw picks the sheet area of
 * the shown state each frame, and the mouse handlers move `state` between Normal, Hover and the
 * click states. A press on the button sets Hover, and a release on it while it is Hover completes
 * the click. Without a click effect the click fires Click at once. With an effect it enters
 * ClickAnimation, during which the mouse is ignored, and with the zoom effect Update grows and
 * fades a cloned board until it is transparent, then fires Click.
 */
#include "controls/Button.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "graphics/TextureBoardManager.h"
#include "input/CursorState.h"
#include "io/ContentPath.h"

namespace Controls {
namespace {

// About 1/30 of scale per update: over the fifteen updates of the fade the copy grows from 1.0 to
// about 1.5.
constexpr float kZoomGrowth = 0.033333335f;
// 255 / 17 = 15, so alpha 255 reaches 0 in exactly kZoomFrames updates.
constexpr int kZoomFade = 17;

}  // namespace

Button::~Button() { Release(); }

void Button::Initialize() {
  auto* boards = Drawing::TextureBoardManager::GetInstance();
  if (!board && boards) {
    const std::string path = IO::ContentPath(IO::Texture, "UI\\" + imageFile);
    // An empty path leaves the button without a board, and Update and Draw then return at once.
    if (!path.empty()) board = boards->CreateBoard(normalRect.width, normalRect.height, path);
  }
  if (!board) return;
  board->SetSourceRect(normalRect.x, normalRect.y);
  // The control's hit size comes from the board actually created.
  width = board->vertex->width;
  height = board->vertex->height;
}

void Button::Release() {
  ReleaseBoard(board);
  ReleaseBoard(zoomBoard);
  region.reset();
}

bool Button::Zooms() const { return clickEffect == kZoomEffect; }

void Button::Update() {
  if (!board || visible == 0) return;
  if (state == ClickAnimation) {
    // Only the zoom effect ends the animation here; with any other effect this call leaves the
    // state as it is.
    if (!Zooms() || !zoomBoard) return;
    Drawing::Vertex& vertex = *zoomBoard->vertex;
    zoomBoard->scale += kZoomGrowth;
    vertex.colorLeftTop = vertex.colorLeftBottom = vertex.colorRightTop = vertex.colorRightBottom = kOpaqueWhite;
    // Clamped at 0 before the cast so the byte cannot wrap; once it is 0 the button returns to
    // Normal and fires Click.
    vertex.alpha = static_cast<std::uint8_t>(std::max(vertex.alpha - kZoomFade, 0));
    if (vertex.alpha == 0) {
      state = Normal;
      FireEvent(Controls::Click);
    }
    return;
  }
  if (selected == 1) state = Hover;
  // Only the low byte of `alpha` reaches the board.
  board->vertex->alpha = static_cast<std::uint8_t>(alpha & 0xFF);
}

void Button::Draw(const Platform::Matrix* parent) {
  if (!board || visible == 0) return;
  const Platform::Matrix matrix = DrawMatrix(parent);
  // Selection shows the hover image, a disabled button shows the disabled image whatever its
  // state, and the hand is asked for only on a real hover of a button that takes clicks.
  int shown = selected != 0 ? Hover : state;
  if (enabled == 0)
    shown = Disabled;
  else if (shown == Hover && selected == 0 && displayOnly != 1)
    RequestCursor(Input::Hand);
  const Objects::Board* source = shown == Normal                                  ? &normalRect
                                 : shown == Hover                                 ? &hoverRect
                                 : shown == Pressed || shown == ClickAnimation ? &pressedRect
                                                                                  : &disabledRect;
  // A fixed source point overrides the image of every state.
  if (fixedSourceRect.x != -1)
    board->SetSourceRect(fixedSourceRect.x, fixedSourceRect.y);
  else
    board->SetSourceRect(source->x, source->y);
  board->Draw(&matrix);
  // The zoom copy is drawn without the parent matrix, at the absolute position that StartZoom gave
  // it.
  if (state == ClickAnimation && zoomBoard && Zooms()) zoomBoard->Draw(nullptr);
}

int Button::HitTest(const Input::Point& position) {
  if (alpha != 255) return 0;
  if (region) return region->Contains(position) ? 1 : 0;
  return Control::HitTest(position);
}

bool Button::IgnoresButtons() const { return IgnoresMoves() || displayOnly == 1; }

bool Button::IgnoresMoves() const {
  return state == Disabled || state == ClickAnimation || visible == 0 || enabled == 0 || alpha != 255;
}

void Button::OnLButtonDown(const Input::Point& position) {
  if (IgnoresButtons()) return;
  // A press only marks Hover; the click is decided on release.
  if (HitTest(position)) {
    state = Hover;
    RequestCursor(Input::Hand);
  } else {
    state = Normal;
    RequestCursor(Input::Arrow);
  }
}

void Button::OnLButtonUp(const Input::Point& position) {
  if (IgnoresButtons()) return;
  // Hover comes both from a press and from a move onto the button, so a release on it completes a
  // click whenever it was hovered.
  if (HitTest(position) && state == Hover) {
    CompleteClick();
    RequestCursor(Input::Hand);
  } else {
    state = Normal;
    RequestCursor(Input::Arrow);
  }
}

void Button::OnMouseMove(const Input::Point& position) {
  if (IgnoresMoves()) return;
  if (HitTest(position)) {
    // Enter and Leave fire only on a change into or out of Hover.
    if (state != Hover) FireEvent(Controls::Enter);
    state = Hover;
    if (displayOnly != 1) RequestCursor(Input::Hand);
  } else {
    if (state == Hover) FireEvent(Controls::Leave);
    state = Normal;
    RequestCursor(Input::Arrow);
  }
}

void Button::CompleteClick() {
  // Any non-empty effect goes through ClickAnimation, but only the zoom effect ends it in Update.
  if (clickEffect.empty()) {
    state = Pressed;
    FireEvent(Controls::Click);
  } else {
    state = ClickAnimation;
    FireEvent(Controls::ClickAnimationStart);
    if (Zooms()) StartZoom();
  }
  PlayClickSound();
}

// The copy is placed once, centred on the button where it stands at its first click.
void Button::StartZoom() {
  auto* boards = Drawing::TextureBoardManager::GetInstance();
  if (!zoomBoard && boards) {
    zoomBoard = boards->CloneBoard(board);
    if (!zoomBoard) return;
    // Integer halves: x 100.7 and width 81 give 140, and the copy's half width is then subtracted.
    zoomBoard->x = static_cast<int>(x + static_cast<float>(width / 2)) - zoomBoard->vertex->width / 2;
    zoomBoard->y = static_cast<int>(y + static_cast<float>(height / 2)) - zoomBoard->vertex->height / 2;
    zoomBoard->SetSourceRect(pressedRect.x, pressedRect.y);
  }
  if (!zoomBoard) return;
  // Each click restarts the copy at full opacity and scale 1.
  zoomBoard->vertex->alpha = 255;
  zoomBoard->scale = 1.0f;
}

void Button::PlayClickSound() {
  auto* sounds = Audio::SoundManager::GetInstance();
  // The sound is loaded as a sound effect before every play; nothing plays without a name or a
  // sound manager.
  if (clickSound.empty() || state == Disabled || !sounds) return;
  sounds->Load(clickSound, Audio::Se);
  sounds->Play(clickSound, 0);
}

void Button::SetSelected(int value) {
  // Leaving selection drops the Hover that Update kept while the button was selected; the next
  // move sets Hover again if the cursor is on the button.
  if (selected == 1) state = Normal;
  selected = value;
}

}  // namespace Controls
