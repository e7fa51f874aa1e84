#pragma once
#include <functional>
#include <string>

union SDL_Event;
struct SDL_Window;

namespace Platform {

// The game's display can go away under the running game: its X server or Wayland compositor
// ends (a logout, a remote display dropped), or another program destroys the game's window.
// Nothing may ask that display anything after, so the game cannot close as usual: it says
// why in one line, does the close's work that needs no display (the game's writes) and ends
// at once with kExitStatus.
namespace DisplayLoss {

// An error, not a signal: as a start without a display.
constexpr int kExitStatus = 1;

// From before the video services start until they stop: the X library's handlers of a broken
// connection (whose own ends the process at once) and of a failed request (one on the game's
// window, which another program destroyed, ends the game; any other is one line of the log,
// and the game plays on, where the library's own would end it).
// StopWatchingX also forgets the dialogs let go (see WatchDialog).
void WatchX();
void StopWatchingX();

// The game's window, whose destruction by another program ends the game; null before the
// game destroys it itself.
void SetGameWindow(SDL_Window* window);

// A dialog of the game (the debug window) that another program destroys is only gone: the game
// plays on without it. From WatchDialog until StopWatchingDialog, DialogDestroyed tells whether
// that happened (the X server's notice, or a request on it refused for want of the window); a
// refusal of a request on it after that is not said.
void WatchDialog(SDL_Window* window);
void StopWatchingDialog(SDL_Window* window);
bool DialogDestroyed(SDL_Window* window);
// The video driver hides a window it holds shown before destroying it: it asks the X server
// whether the window is mapped and waits for the server's notice that it no longer is. Of a
// window the server destroyed, the answer is made up and the notice long taken (what the server
// said of the window as it went can have the driver hold it shown again), so the wait may never
// end. Once a watched dialog was destroyed, this drops what is still queued about it and hands
// the driver the notice of its unmapping, asking the server nothing: the driver then holds it
// hidden, and destroys it without that wait.
void HideDestroyedDialog(SDL_Window* window);

// The close's work that needs no display; none while empty. It runs on the thread that saw
// the loss: the main thread, the one that uses the window system.
void SetCloseWork(std::function<void()> work);

// Ends the game when the game window's Wayland connection is broken (the compositor ended).
// Called before the video driver looks for events again: with events of the lost connection
// still queued, the library that draws the window's decorations would go round for ever
// looking for more. Returns otherwise.
void EndIfLost();
// The same, and ends the game when the event is the X server's notice that the game's window
// was destroyed. Returns otherwise, having noted the notice that a watched dialog was.
void EndIfLost(const SDL_Event& event);

// Says why in one line, does the close's work and ends the process with kExitStatus. A loss
// seen again on the way ends it at once.
[[noreturn]] void EndGame(const std::string& reason);

}  // namespace DisplayLoss
}  // namespace Platform
