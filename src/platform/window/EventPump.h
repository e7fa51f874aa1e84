#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "platform/window/Messages.h"

union SDL_Event;

namespace Platform {

class DialogWindow;

// What the input-method events last reported, in cp932 with byte offsets.
struct CompositionState {
  std::string text;        // the composition string being edited
  int cursor = 0;          // caret, in bytes of `text`
  int selectionStart = 0;  // the target clause, in bytes of `text`
  int selectionLength = 0;
  std::string result;      // the string the last composition produced
};
CompositionState& Composition();

// Stands for the message loop: turns SDL events into the engine's window messages and
// calls the idle hook whenever the queue is empty.
class EventPump {
public:
  using Dispatch = std::function<void(const Message&)>;
  // Returns how many milliseconds may pass before it must be called again.
  using Idle = std::function<std::uint32_t()>;
  // Events of another window of ours (the debug window) go to that window instead.
  void AddWindow(DialogWindow& window);
  void RemoveWindow(std::uint32_t windowId);

  // Runs until Quit(). Waits in the event queue for at most what `idle` returned.
  void Run(const Dispatch& dispatch, const Idle& idle);
  // Handles every event waiting now; does not wait.
  void PumpPending(const Dispatch& dispatch);
  void Quit() { running = false; }

  // Queues a message for the main window, handled by the next pump.
  static void Post(const Message& message);
  // From now on the input method's composition arrives through the pump (while the
  // window system runs).
  static void OpenInputMethod();

  // Scripted input, queued as the keyboard, the mouse and the input method send it to the
  // main window: a key pressed or released (the keyboard state's key code), a button pressed
  // or released (0 left, 1 right, 2 middle), text typed or committed, a composition being
  // edited (positions in characters). Texts are UTF-8, as the input method gives them.
  static void QueueKeyDown(int keyCode);
  static void QueueKeyUp(int keyCode);
  static void QueueButton(int button, bool down);
  static void QueueText(const std::string& utf8);
  static void QueueComposition(const std::string& utf8, int start, int length);

private:
  static void QueueKey(int keyCode, bool down);
  void Translate(const SDL_Event& event, const Dispatch& dispatch);
  void TranslateText(const std::string& utf8, const Dispatch& dispatch);
  void UpdateActivation(const Dispatch& dispatch);

  std::map<std::uint32_t, DialogWindow*> windows;
  bool running = false;
  bool active = false;
  bool composing = false;
  // The scan code of the key last pressed, until the text it typed arrives; 0 while no key
  // press waits for its text.
  int lastScanCode = 0;
};

}  // namespace Platform
