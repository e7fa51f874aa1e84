/*
 * Tracks which click target a press belongs to. current numbers the target and shown tells whether
 * it has been drawn. Press records, per button, where its run and its last press went, and Release
 * tells whether that press still matches the current target.
 */
#include "scenes/ClickTargets.h"

namespace Scenes {

void ClickTargets::Change() {
  ++current;
  shown = false;
}

void ClickTargets::Shown() { shown = true; }

ClickTargets::Taken* ClickTargets::Of(int button) {
  return button == kLeft || button == kRight ? &buttons[static_cast<std::size_t>(button)] : nullptr;
}

bool ClickTargets::Press(int button, int clicks) {
  Taken* taken = Of(button);
  if (!taken) return false;
  // Only a first press sets the run. A second press (clicks 2) keeps the first press's run, so
  // after a Change in between, run differs from current and the press goes nowhere.
  if (clicks <= 1) taken->run = shown ? current : kNowhere;
  taken->press = taken->run == current ? current : kNowhere;
  return taken->press != kNowhere;
}

bool ClickTargets::Release(int button) {
  Taken* taken = Of(button);
  if (!taken) return false;
  const bool goes = taken->press != kNowhere && taken->press == current;
  taken->press = kNowhere;
  return goes;
}

}  // namespace Scenes
