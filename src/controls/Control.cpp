/*
 * Gives controls a rectangle hit test, a handler table keyed by event, and cursor requests.
 */
#include "controls/Control.h"

#include "input/MouseDecorater.h"

namespace Controls {

int Control::HitTest(const Input::Point& position) {
  const int left = static_cast<int>(x + offsetX);
  const int top = static_cast<int>(y + offsetY);
  return position.x >= left && position.x < left + width && position.y >= top && position.y < top + height ? 1 : 0;
}

// A multimap places a new handler after those of the same event, so the order of addition holds.
void Control::AddHandler(int event, Handler* handler) { handlers.emplace(event, handler); }

void Control::FireEvent(int event) {
  for (auto it = handlers.lower_bound(event); it != handlers.end() && it->first == event; ++it)
    if (it->second) it->second->Invoke(this);
}

void Control::RequestCursor(std::uint32_t shape) {
  // Nothing happens without a cursor decorator.
  if (auto* cursor = Input::MouseDecorater::GetInstance()) cursor->SetCursorState(shape);
}

void Control::OnMouseMove(const Input::Point& position) { mouseInside = HitTest(position); }

}  // namespace Controls
