/*
 * Test helpers that stand in for a control's owner and for a layout. EventLog hooks a Recorder
 * onto five events of a control and turns each firing into a line of text, which Take hands back
 * and clears. NamedChildren owns objects, finds them by exact name and offers a press-and-release
 * click.
 */
#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "controls/Button.h"
#include "util/Delegate.h"

namespace ControlTestSupport {

// Records the events a control fires, as an owner bound to them would see them.
class EventLog {
public:
  void Watch(Controls::Control& control) {
    // Each Recorder keeps a raw pointer back to this log, so the log must outlive any firing of
    // the watched control.
    for (int event : {Controls::Click, Controls::Enter, Controls::Leave, Controls::ClickAnimationStart, Controls::Changed})
      control.AddHandler(event, new Recorder(this, event));
  }
  // std::exchange leaves the vector empty, so each Take reports only the events since the previous
  // one.
  std::vector<std::string> Take() { return std::exchange(events, {}); }

  std::vector<std::string> events;

private:
  class Recorder : public Controls::Control::Handler {
  public:
    Recorder(EventLog* log, int event) : log(log), event(event) {}
    void Invoke(Controls::Control* sender) override {
      static const std::map<int, std::string> kNames = {{Controls::Click, "Click"},
                                                        {Controls::Enter, "Enter"},
                                                        {Controls::Leave, "Leave"},
                                                        {Controls::ClickAnimationStart, "ClickAnimationStart"},
                                                        {Controls::Changed, "Changed"}};
      // A line reads like "Click c", or just "Click" when the sender has no name.
      log->events.push_back(kNames.at(event) + (sender->name.empty() ? "" : " " + sender->name));
    }

  private:
    EventLog* log;
    int event;
  };
};

// Finds children by exact name, as a layout does.
class NamedChildren {
public:
  Controls::Button* AddButton(const std::string& name, int left) {
    auto button = std::make_unique<Controls::Button>();
    button->name = name;
    button->x = static_cast<float>(left);
    button->width = button->height = 10;
    button->alpha = 255;
    children.push_back(std::move(button));
    // The button lives on the heap under its unique_ptr, so the returned pointer stays valid when
    // the vector grows, until this object is destroyed.
    return static_cast<Controls::Button*>(children.back().get());
  }
  void Add(std::unique_ptr<Objects::Object> child) { children.push_back(std::move(child)); }
  Objects::Object* Find(const std::string& name) const {
    // The first child with the name wins; nullptr is returned when none matches.
    for (const auto& child : children)
      if (child->name == name) return child.get();
    return nullptr;
  }
  // A click of the player: press and release on the child's top-left pixel.
  static void Click(Controls::Button& button) {
    const Input::Point at{static_cast<int>(button.x), static_cast<int>(button.y)};
    button.OnLButtonDown(at);
    button.OnLButtonUp(at);
  }

  std::vector<std::unique_ptr<Objects::Object>> children;
};

}  // namespace ControlTestSupport
