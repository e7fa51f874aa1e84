/*
 * Runs a save slot control's own layout: Initialize loads the layout named at construction and
 * then asks the subclass to Refresh, and each Draw puts the layout at the control's position,
 * greyed when the slot is unread. The protected helpers serve the subclasses: moving a board to a
 * glyph, the new mark, the empty-slot pictures and hit tests.
 */
#include "scenes/save/SlotControl.h"

#include "graphics/TextureBoard.h"
#include "objects/BoardObject.h"
#include "scenes/LayoutButtons.h"

namespace Scenes {

SlotControl::~SlotControl() { layout.Release(); }

void SlotControl::Initialize() {
  LoadShownLayout(layout, layoutName);
  Refresh();
}

void SlotControl::Release() { layout.Release(); }

void SlotControl::Update() { layout.Update(); }

void SlotControl::Draw() {
  layout.x = x;
  layout.y = y;
  // An unread slot is drawn at alpha 96 of 255 instead of fully opaque.
  layout.alpha = unread ? kGreyedAlpha : 255;
  layout.Draw();
}

void SlotControl::MoveGlyph(Objects::Object* object, const GlyphPosition& glyph) {
  auto* board = dynamic_cast<Objects::BoardObject*>(object);
  if (!board) return;
  board->rect.x = glyph.x;
  board->rect.y = glyph.y;
  if (board->board) board->board->SetSourceRect(glyph.x, glyph.y);
}

void SlotControl::ShowNewMark(int isNew) {
  Objects::Object* mark = layout.Find("save_box01_new");
  if (!mark) return;
  // visible takes the int as given, so any nonzero value shows the mark; alpha is set to match.
  mark->alpha = isNew != 0 ? 255 : 0;
  mark->visible = isNew;
}

void SlotControl::ShowUnlessUnread(Objects::Object* object) const {
  if (object) object->visible = unread ? 0 : 1;
}

bool SlotControl::InsideRect(const Input::Point& position, int left, int top, int width, int height) {
  return position.x >= left && position.x < left + width && position.y >= top && position.y < top + height;
}

}  // namespace Scenes
