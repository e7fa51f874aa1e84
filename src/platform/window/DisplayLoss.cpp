#include "platform/window/DisplayLoss.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/system/LogOutput.h"

namespace Platform::DisplayLoss {
namespace {

// The game window's X window, or its Wayland connection; none on another driver.
unsigned long gameXWindow = 0;
wl_display* gameWaylandDisplay = nullptr;

std::function<void()>& CloseWork() {
  static std::function<void()> work;
  return work;
}

bool ending = false;

// A watched dialog's X window. One another program destroyed stays here once its dialog is
// gone: the refusals of what its teardown asked of it arrive after.
struct WatchedDialog {
  SDL_Window* window;
  unsigned long xWindow;
  bool destroyed;
};

std::vector<WatchedDialog>& Dialogs() {
  static std::vector<WatchedDialog> dialogs;
  return dialogs;
}

#if defined(SDL_VIDEO_DRIVER_X11)
XIOErrorHandler previousIOHandler = nullptr;
XErrorHandler previousErrorHandler = nullptr;
bool watchingX = false;

WatchedDialog* DialogOnX(unsigned long xWindow) {
  std::vector<WatchedDialog>& dialogs = Dialogs();
  auto it = std::find_if(dialogs.begin(), dialogs.end(),
                         [xWindow](const WatchedDialog& dialog) { return dialog.xWindow == xWindow; });
  return it == dialogs.end() ? nullptr : &*it;
}

// Xlib exits the process when this returns.
int OnBrokenConnection(Display* display) {
  EndGame(std::string("the connection to its display (DISPLAY=") + XDisplayString(display) + ") was lost");
}

// Called from inside the X library: it may not send the X server anything.
int OnFailedRequest(Display* display, XErrorEvent* error) {
  const bool noSuchWindow = error->error_code == BadWindow || error->error_code == BadDrawable;
  if (noSuchWindow && gameXWindow != 0 && error->resourceid == gameXWindow)
    EndGame("another program destroyed its window");
  if (WatchedDialog* dialog = DialogOnX(error->resourceid)) {
    if (dialog->destroyed) return 0;
    if (noSuchWindow) dialog->destroyed = true;
  }
  char text[128] = "";
  XGetErrorText(display, error->error_code, text, sizeof text);
  char line[256];
  std::snprintf(line, sizeof line, "The window system refused a request of the game (%s; request %d.%d on 0x%lx).",
                text, error->request_code, error->minor_code, error->resourceid);
  WriteLogLine(line);
  return 0;
}

// Whether the X event is about the X window `xWindow` points to.
Bool IsAbout(Display*, XEvent* event, XPointer xWindow) {
  return event->xany.window == *reinterpret_cast<const ::Window*>(xWindow);
}

// The X window whose destruction the message tells; none for any other message.
unsigned long DestroyedXWindow(const SDL_SysWMmsg& message) {
  const bool destroyed = message.subsystem == SDL_SYSWM_X11 && message.msg.x11.event.type == DestroyNotify;
  return destroyed ? message.msg.x11.event.xdestroywindow.window : 0;
}
#endif

std::string WaylandDisplayName() {
  const char* name = std::getenv("WAYLAND_DISPLAY");
  return name && name[0] != '\0' ? std::string("WAYLAND_DISPLAY=") + name : "wayland-0";
}

// The video driver says no more than "quit" when it sees that the compositor went away.
bool WaylandConnectionBroken() { return gameWaylandDisplay && wl_display_get_error(gameWaylandDisplay) != 0; }

}  // namespace

void WatchX() {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (watchingX) return;
  previousIOHandler = XSetIOErrorHandler(OnBrokenConnection);
  previousErrorHandler = XSetErrorHandler(OnFailedRequest);
  watchingX = true;
#endif
}

// No refusal of a request on a dialog let go comes once the video services stopped, and a
// window of a later connection may be given the same X window.
void StopWatchingX() {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (!watchingX) return;
  XSetIOErrorHandler(previousIOHandler);
  XSetErrorHandler(previousErrorHandler);
  watchingX = false;
#endif
  std::erase_if(Dialogs(), [](const WatchedDialog& dialog) { return !dialog.window; });
}

void SetGameWindow(SDL_Window* window) {
  gameXWindow = 0;
  gameWaylandDisplay = nullptr;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  const bool known = window && SDL_GetWindowWMInfo(window, &info);
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
  if (known && info.subsystem == SDL_SYSWM_WAYLAND) gameWaylandDisplay = info.info.wl.display;
#endif
#if defined(SDL_VIDEO_DRIVER_X11)
  const bool onX = known && info.subsystem == SDL_SYSWM_X11;
  if (onX) gameXWindow = info.info.x11.window;
  // The X server's notices about windows reach the program only as the driver's raw events.
  SDL_EventState(SDL_SYSWMEVENT, onX ? SDL_ENABLE : SDL_IGNORE);
#endif
}

void WatchDialog(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
    Dialogs().push_back({window, info.info.x11.window, false});
#endif
}

void StopWatchingDialog(SDL_Window* window) {
  for (WatchedDialog& dialog : Dialogs())
    if (dialog.window == window) dialog.window = nullptr;
  std::erase_if(Dialogs(), [](const WatchedDialog& dialog) { return !dialog.window && !dialog.destroyed; });
}

bool DialogDestroyed(SDL_Window* window) {
  return window && std::any_of(Dialogs().begin(), Dialogs().end(), [window](const WatchedDialog& dialog) {
           return dialog.window == window && dialog.destroyed;
         });
}

void HideDestroyedDialog(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!DialogDestroyed(window) || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  ::Window xWindow = info.info.x11.window;
  XEvent event;
  while (XCheckIfEvent(display, &event, IsAbout, reinterpret_cast<XPointer>(&xWindow))) {
  }
  XEvent unmapped{};
  unmapped.xunmap.type = UnmapNotify;
  unmapped.xunmap.display = display;
  unmapped.xunmap.event = xWindow;
  unmapped.xunmap.window = xWindow;
  XPutBackEvent(display, &unmapped);
  SDL_PumpEvents();
#endif
}

void SetCloseWork(std::function<void()> work) { CloseWork() = std::move(work); }

void EndIfLost() {
  if (WaylandConnectionBroken()) EndGame("the connection to its display (" + WaylandDisplayName() + ") was lost");
}

void EndIfLost(const SDL_Event& event) {
  EndIfLost();
#if defined(SDL_VIDEO_DRIVER_X11)
  if (event.type != SDL_SYSWMEVENT || !event.syswm.msg) return;
  const unsigned long destroyed = DestroyedXWindow(*event.syswm.msg);
  if (destroyed != 0 && destroyed == gameXWindow) EndGame("another program destroyed its window");
  if (WatchedDialog* dialog = destroyed != 0 ? DialogOnX(destroyed) : nullptr) dialog->destroyed = true;
#endif
}

void EndGame(const std::string& reason) {
  if (!ending) {
    ending = true;
    WriteLogLine("The game ends: " + reason + ".");
    if (const std::function<void()> work = CloseWork()) work();
  }
  _exit(kExitStatus);
}

}  // namespace Platform::DisplayLoss
