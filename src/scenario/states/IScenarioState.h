#pragma once
#include <cstdint>

#include "scenario/StateId.h"

namespace Input {
struct Point;
}
namespace Objects {
class TextBox;
}

namespace Scenario {

class IScenarioScreen;

// One state of the conductor: what runs each frame, by play mode, and what the player's
// input does while the state is current. The conductor is the only caller, except `Draw`,
// which the play screen calls for the current state.
class IScenarioState {
public:
  virtual ~IScenarioState() = default;

  virtual void OnEnter(IScenarioScreen& screen) = 0;
  virtual void OnLeave(IScenarioScreen& screen) = 0;
  // The step in the normal mode; the result is the next state.
  virtual StateId Update(IScenarioScreen& screen) = 0;
  virtual StateId UpdateAuto(IScenarioScreen& screen) = 0;
  // The step in both skip modes and the jump.
  virtual StateId UpdateSkip(IScenarioScreen& screen) = 0;
  virtual void Draw(IScenarioScreen& screen) = 0;
  virtual void OnLButtonDown(IScenarioScreen&, const Input::Point&) {}
  virtual void OnLButtonUp(IScenarioScreen&, const Input::Point&) {}
  virtual void OnRButtonDown(IScenarioScreen&, const Input::Point&) {}
  virtual void OnRButtonUp(IScenarioScreen&, const Input::Point&) {}
  virtual void OnMouseWheel(IScenarioScreen&, std::int32_t) {}
  virtual void OnMouseMove(IScenarioScreen&, const Input::Point&) {}
  virtual void OnKeyDown(IScenarioScreen&, std::int32_t) {}
  virtual void OnKeyUp(IScenarioScreen&, std::int32_t) {}

  // To the current text box's window, unless the box is closing; the play screen passes
  // its clicks that are the window's alone this way too.
  static void ForwardLButtonDown(IScenarioScreen& screen, const Input::Point& position);
  static void ForwardLButtonUp(IScenarioScreen& screen, const Input::Point& position);
  // Whether the point is on a button of the current text box's window that a release there
  // is passed on to.
  static bool OnBoxButton(IScenarioScreen& screen, const Input::Point& position);

protected:
  // The state's own normal step, for the modes that do not differ.
  StateId UpdateDefault(IScenarioScreen& screen) { return Update(screen); }
  // The pointer's moves to the current text box's window, unless the box is closing.
  static void ForwardMouseMove(IScenarioScreen& screen, const Input::Point& position);
};

// Script commands and states share these on the current text box.
namespace PageSteps {
// Stops the page's voice, if any, and forgets it.
void StopVoice(Objects::TextBox& box);
void MarkRead(const Objects::TextBox& box);
// Milliseconds elapsed on the engine clock since `since`, in wrapping arithmetic.
std::uint32_t Elapsed(std::uint32_t since);
// The auto-mode speed of the options, 0 to 2; the configuration screen may store -1.
int AutoSpeed();
// The number of letters of the box's message.
std::uint32_t LetterCount(const Objects::TextBox& box);
}  // namespace PageSteps

}  // namespace Scenario
