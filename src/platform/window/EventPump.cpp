/*
 * Turns SDL events into the engine's window messages. Run alternates PumpPending, which drains the
 * SDL queue through Translate, with the idle hook and a bounded wait. Translate hands events of
 * registered dialog windows to those windows and unpacks posted messages. It turns keys, text and
 * input-method editing into character and composition messages, keeping the composition in the
 * shared CompositionState those messages refer to. The Queue functions push synthetic SDL events,
 * so scripted input takes the same path as real input on the next pump. Each pump also checks for
 * a lost display before SDL looks for events, reports activation changes, and turns a pending
 * termination signal into an end-of-session message.
 */
#include "platform/window/EventPump.h"

#include <SDL.h>
#include <signal.h>

#include <string>
#include <utility>

#include "platform/system/LogOutput.h"
#include "platform/window/DialogWindow.h"
#include "platform/window/DisplayLoss.h"
#include "platform/window/KeyCodes.h"
#include "platform/window/Session.h"
#include "util/TextUtility.h"

namespace Platform {
namespace {

// Registers one user event type on the first call and returns that same value afterwards, so Post
// and Translate agree on it.
std::uint32_t MessageEventType() {
  static const std::uint32_t type = SDL_RegisterEvents(1);
  return type;
}

// Keys for which the message loop's translation produces a character message.
int ControlCharacter(SDL_Keycode key) {
  switch (key) {
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_RETURN: return 13;
    case SDLK_ESCAPE: return 27;
    default: return 0;
  }
}

// wParam is the character's low byte; lParam packs the scan code's low byte into bits 16 to 23
// with a repeat count of 1, e.g. scan code 0x28 gives 0x00280001.
Message CharMessage(int byte, int scanCode) {
  return Message{kWmChar, static_cast<std::uintptr_t>(byte & 0xFF),
                 static_cast<std::intptr_t>(((scanCode & 0xFF) << 16) | 1)};
}

// Text an input method handed over whole is first reported as a composition showing it: the
// end of a composition takes what the composition last showed.
void ShowHandedOver(const std::string& utf8, const EventPump::Dispatch& dispatch) {
  // The caret goes after the last byte with nothing selected: 4 bytes of text give cursor 4,
  // selection start 4, length 0. When HeldLetters leaves nothing, no message is sent.
  CompositionState& state = Composition();
  state.text = Utility::HeldLetters(utf8);
  if (state.text.empty()) return;
  state.cursor = static_cast<int>(state.text.size());
  state.selectionStart = state.cursor;
  state.selectionLength = 0;
  dispatch(Message{kWmImeComposition, 0, kGcsCompStr});
}

// Why the session ends, for the signal that asked for it.
std::string EndReason(int signal) {
  // Any signal other than SIGHUP and SIGINT is reported as SIGTERM.
  switch (signal) {
    case SIGHUP: return "its terminal or session hung up (SIGHUP)";
    case SIGINT: return "it was interrupted (SIGINT)";
    default: return "it was asked to (SIGTERM)";
  }
}

}  // namespace

// One state for the whole process, read by whoever handles the dispatched composition messages.
CompositionState& Composition() {
  static CompositionState state;
  return state;
}

// Only a pointer is kept, keyed by the window's id: RemoveWindow must come before the window is
// destroyed, or Translate would call into it.
void EventPump::AddWindow(DialogWindow& window) { windows[window.Id()] = &window; }

void EventPump::RemoveWindow(std::uint32_t windowId) { windows.erase(windowId); }

// Id, wParam and lParam ride in the user event's code and two data pointers; Translate unpacks
// them in the same order.
void EventPump::Post(const Message& message) {
  SDL_Event event{};
  event.type = MessageEventType();
  event.user.code = static_cast<Sint32>(message.id);
  event.user.data1 = reinterpret_cast<void*>(message.wParam);
  event.user.data2 = reinterpret_cast<void*>(message.lParam);
  SDL_PushEvent(&event);
}

// Without SDL video started this does nothing.
void EventPump::OpenInputMethod() {
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_StartTextInput();
}

void EventPump::QueueKeyDown(int keyCode) { QueueKey(keyCode, true); }

void EventPump::QueueKeyUp(int keyCode) { QueueKey(keyCode, false); }

// The engine's key code becomes an SDL scan code, and the key symbol follows the current keyboard
// layout. The zeroed window id makes Translate treat the event as the main window's.
void EventPump::QueueKey(int keyCode, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.scancode = static_cast<SDL_Scancode>(ScancodeFromKeyCode(keyCode));
  event.key.keysym.sym = SDL_GetKeyFromScancode(event.key.keysym.scancode);
  SDL_PushEvent(&event);
}

// Buttons other than 0 to 2 are dropped. Window id 0 sends the event to the main window's
// handling.
void EventPump::QueueButton(int button, bool down) {
  static const Uint8 kButtons[] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE};
  if (button < 0 || button > 2) return;
  SDL_Event event{};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.button = kButtons[button];
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.button.clicks = 1;
  SDL_PushEvent(&event);
}

// The text is cut to fit SDL's fixed buffer, with its last byte left as the zero terminator.
void EventPump::QueueText(const std::string& utf8) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  utf8.copy(event.text.text, sizeof event.text.text - 1);
  SDL_PushEvent(&event);
}

// Start and length stay in SDL's character positions; Translate turns them into cp932 byte
// offsets.
void EventPump::QueueComposition(const std::string& utf8, int start, int length) {
  SDL_Event event{};
  event.type = SDL_TEXTEDITING;
  utf8.copy(event.edit.text, sizeof event.edit.text - 1);
  event.edit.start = start;
  event.edit.length = length;
  SDL_PushEvent(&event);
}

// A Quit from inside dispatch or idle takes effect before the next step. An idle result of 0 pumps
// again at once without waiting.
void EventPump::Run(const Dispatch& dispatch, const Idle& idle) {
  running = true;
  while (running) {
    PumpPending(dispatch);
    if (!running) break;
    std::uint32_t wait = idle();
    if (!running || wait == 0) continue;
    // Checks the Wayland connection before the wait looks for events. The wait leaves any event in
    // the queue for the next PumpPending.
    DisplayLoss::EndIfLost();
    SDL_WaitEventTimeout(nullptr, static_cast<int>(wait));
  }
}

// A termination signal (logout, kill, Ctrl+C, a hang-up) ends the session as the system's
// own end of session does.
void EventPump::PumpPending(const Dispatch& dispatch) {
  // Checks the connection before the driver is polled, for the same reason as in Run.
  DisplayLoss::EndIfLost();
  SDL_Event event;
  while (SDL_PollEvent(&event)) Translate(event, dispatch);
  // Checked after the whole batch, so focus changes within it give at most one message.
  UpdateActivation(dispatch);
  // A nonzero result is the signal that asked for the end; it is logged and then dispatched with
  // wParam 1.
  if (const int signal = Session::TakeEndRequest()) {
    WriteLogLine("The game ends: " + EndReason(signal) + ".");
    dispatch(Message{kWmEndSession, 1, 0});
  }
}

void EventPump::Translate(const SDL_Event& event, const Dispatch& dispatch) {
  // This check comes first and may end the process instead of returning.
  DisplayLoss::EndIfLost(event);
  // Posted messages are dispatched unchanged and never handed to a dialog window.
  if (event.type == MessageEventType()) {
    dispatch(Message{static_cast<std::uint32_t>(event.user.code),
                     reinterpret_cast<std::uintptr_t>(event.user.data1),
                     reinterpret_cast<std::intptr_t>(event.user.data2)});
    return;
  }
  // Only these event types carry a window id. Any other type, and any scripted event, keeps 0 and
  // falls to the main window's handling.
  std::uint32_t windowId = 0;
  switch (event.type) {
    case SDL_WINDOWEVENT: windowId = event.window.windowID; break;
    case SDL_KEYDOWN: case SDL_KEYUP: windowId = event.key.windowID; break;
    case SDL_TEXTINPUT: windowId = event.text.windowID; break;
    case SDL_TEXTEDITING: windowId = event.edit.windowID; break;
    case SDL_MOUSEMOTION: windowId = event.motion.windowID; break;
    case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEBUTTONUP: windowId = event.button.windowID; break;
    case SDL_MOUSEWHEEL: windowId = event.wheel.windowID; break;
    default: break;
  }
  if (auto it = windows.find(windowId); windowId != 0 && it != windows.end()) {
    it->second->HandleEvent(event);
    return;
  }
  switch (event.type) {
    // Both a quit request and the close of a window that is not a registered dialog become
    // kWmClose.
    case SDL_QUIT:
      dispatch(Message{kWmClose, 0, 0});
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) dispatch(Message{kWmClose, 0, 0});
      break;
    case SDL_KEYDOWN:
      // Kept so that TranslateText can pair the key with the text that follows it.
      lastScanCode = event.key.keysym.scancode;
      // While a composition is open, these keys give no character message.
      if (int c = ControlCharacter(event.key.keysym.sym); c != 0 && !composing)
        dispatch(CharMessage(c, lastScanCode));
      break;
    case SDL_TEXTEDITING: {
      CompositionState& state = Composition();
      std::string utf8 = event.edit.text;
      // Empty editing text closes an open composition; with none open it is ignored.
      if (utf8.empty()) {
        if (composing) {
          composing = false;
          state.text.clear();
          dispatch(Message{kWmImeEndComposition, 0, 0});
        }
        break;
      }
      composing = true;
      state.text = Utility::HeldLetters(utf8);
      // SDL's character start and start plus length become byte offsets into the cp932 text, and
      // the selection length is their difference.
      state.cursor = Utility::Cp932Offset(utf8, event.edit.start);
      state.selectionStart = state.cursor;
      state.selectionLength =
          Utility::Cp932Offset(utf8, event.edit.start + event.edit.length) - state.cursor;
      dispatch(Message{kWmImeComposition, 0, kGcsCompStr});
      break;
    }
    case SDL_TEXTINPUT:
      TranslateText(event.text.text, dispatch);
      break;
    default:
      break;
  }
}

// ASCII typed with a key arrives as character messages with the key's scan code; anything
// else (what an input method produced, text handed over with no key pressed for it) arrives
// as a composition result followed by the end of the composition, shown first when no
// composition showed it.
void EventPump::TranslateText(const std::string& utf8, const Dispatch& dispatch) {
  // The exchange uses the scan code for one text only. The text counts as typed only outside a
  // composition, after a key press, and when every byte is below 0x80. For example, "a" after scan
  // code 4 gives one character message 0x61, while a two-byte "é" takes the composition path.
  const int scanCode = std::exchange(lastScanCode, 0);
  bool typed = !composing && scanCode != 0;
  for (unsigned char c : utf8) typed = typed && c < 0x80;
  if (typed) {
    for (unsigned char c : utf8) dispatch(CharMessage(c, scanCode));
    return;
  }
  // Text that arrived with no composition open is shown as one first, so the end of the
  // composition finds it.
  if (!composing) ShowHandedOver(utf8, dispatch);
  CompositionState& state = Composition();
  // The result is stored and the composition cleared before the result message and then the end
  // message are sent.
  state.result = Utility::HeldLetters(utf8);
  state.text.clear();
  composing = false;
  dispatch(Message{kWmImeComposition, 0, kGcsResultStr});
  dispatch(Message{kWmImeEndComposition, 0, 0});
}

// The application is active while any of its windows has the keyboard focus; focus
// moving between our own windows is not a deactivation.
void EventPump::UpdateActivation(const Dispatch& dispatch) {
  // Focus on any of the process's SDL windows, dialogs included, counts as active. The message
  // goes out only on a change, so the first pump with focus reports activation.
  SDL_Window* focus = SDL_GetKeyboardFocus();
  bool nowActive = focus != nullptr;
  if (nowActive == active) return;
  active = nowActive;
  dispatch(Message{kWmActivateApp, nowActive ? 1u : 0u, 0});
}

}  // namespace Platform
