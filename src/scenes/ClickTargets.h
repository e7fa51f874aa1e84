#pragma once
#include <array>

namespace Scenes {

// Where the presses and releases of the mouse's two buttons go, between the two things that
// take clicks in turn: the open question, and the screen under it while none is open. A
// click belongs to what was shown when it was pressed:
// - a press goes nowhere until the frame that put what takes clicks now has been updated,
//   and so is drawn: a press read before that was made on what was shown before;
// - the later presses of a run of clicks (the second click of a double click, and on) go
//   only where the run's first press went, and nowhere once that is gone;
// - a release goes only where its press went, and nowhere once that is gone.
class ClickTargets {
public:
  static constexpr int kLeft = 0;
  static constexpr int kRight = 1;

  // A question opened or closed: clicks go to something not shown yet.
  void Change();
  // The frame that made the last change has been updated; its drawing shows it.
  void Shown();
  // Whether the press goes to what takes clicks now; `clicks` is its place in its run of
  // clicks, 1 for a press on its own.
  bool Press(int button, int clicks);
  // Whether the release goes to what takes clicks now.
  bool Release(int button);

private:
  static constexpr int kNowhere = -1;
  // What a button's run of clicks and its last press went to.
  struct Taken {
    int run = kNowhere;
    int press = kNowhere;
  };

  Taken* Of(int button);

  // Numbers what takes clicks, a new number at each change.
  int current = 0;
  bool shown = false;
  std::array<Taken, 2> buttons;
};

}  // namespace Scenes
