#pragma once
#include <cstdint>
#include <map>
#include <memory>

#include "controls/ControlEvent.h"
#include "input/IKeyboardListener.h"
#include "input/IMouseListener.h"
#include "objects/Object.h"
#include "util/Delegate.h"

namespace Controls {

// Base of every object the player points at: an object that listens to the mouse and
// the keyboard, with a hit rectangle and a table of event handlers bound by its owner.
class Control : public Objects::Object, public Input::IMouseListener, public Input::IKeyboardListener {
public:
  using Handler = Utility::DelegateBase<Control>;

  Control() = default;
  ~Control() override = default;

  // 1 when the position lies on the control. The base tests the half-open rectangle of
  // `width` by `height` at the position plus offset, each truncated toward zero.
  virtual int HitTest(const Input::Point& position);
  // The control owns the handler; handlers of one event run in the order of addition.
  virtual void AddHandler(int event, Handler* handler);
  // Runs every handler of the event with this control as sender.
  void FireEvent(int event);

  // Records whether the cursor is over the control.
  void OnMouseMove(const Input::Point& position) override;

  int width = 0;
  int height = 0;
  // The last hit test of a cursor move, for owners to read.
  int mouseInside = 0;
  std::multimap<int, std::unique_ptr<Handler>> handlers;

protected:
  // Asks the cursor for a shape in this frame (Input::CursorState).
  static void RequestCursor(std::uint32_t shape);
};

}  // namespace Controls
