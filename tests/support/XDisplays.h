#pragma once
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/ScreenPixels.h"

namespace TestSupport {

// A display name (":N") no X server of this machine has: neither its socket nor its lock
// file is there.
std::string UnusedXDisplay();

// An X server of its own (Xvfb, on a display it chooses itself) for the life of the object,
// and never past the test process's however that ends, for a test that needs a real window
// system; `screen` is its screen's size and depth as Xvfb takes them. Name() is empty when it
// could not start. Xvfb takes the first number no running server holds (by its abstract
// socket, which the kernel gives to one server only: tests started at once never share one); a
// socket or lock file an ended server left does not stand in its way.
class VirtualXDisplay {
public:
  explicit VirtualXDisplay(const std::string& screen = "1024x768x24");
  ~VirtualXDisplay();
  VirtualXDisplay(const VirtualXDisplay&) = delete;
  VirtualXDisplay& operator=(const VirtualXDisplay&) = delete;

  const std::string& Name() const { return name; }
  // Ends the server now by `signal`, as a logout (SIGTERM) or a crash (SIGKILL) ends it, and
  // takes away what a server killed leaves of its display.
  void End(int signal);

private:
  pid_t pid = -1;
  std::string name;
};

// A window manager (openbox) over a display for the life of the object (and never past the
// test process's). Running() once it manages the display's windows; false when it is not
// installed or did not start.
class XWindowManager {
public:
  explicit XWindowManager(const std::string& display);
  ~XWindowManager();
  XWindowManager(const XWindowManager&) = delete;
  XWindowManager& operator=(const XWindowManager&) = delete;

  bool Running() const { return running; }
  // Ends it now by `signal`, as a crash (SIGKILL) or a termination asked for (SIGTERM) ends
  // it, and waits until its process is gone. The X server may still be carrying out what it
  // left: giving its windows back to the root, the focus to its fallback.
  void End(int signal);

private:
  pid_t pid = -1;
  bool running = false;
};

// A client of an X server that looks at it as a person at the screen would.
class XScreenReader {
public:
  explicit XScreenReader(const std::string& display);
  ~XScreenReader();
  XScreenReader(const XScreenReader&) = delete;
  XScreenReader& operator=(const XScreenReader&) = delete;

  bool Connected() const { return display != nullptr; }
  // The whole screen as it shows now, R, G, B for each pixel, rows top first.
  std::vector<std::uint8_t> Screen(int& width, int& height) const;
  // The size of the window of this process (by its _NET_WM_PID) as the X server has it;
  // false when there is none.
  bool OwnWindowSize(int& width, int& height) const;
  // Where the window of this process lies on the screen; false when there is none.
  bool OwnWindowPlace(int& left, int& top) const;
  // Resizes the window of this process as another program would; false when there is none.
  bool ResizeOwnWindow(int width, int height) const;
  // The windows of another process are found by its _NET_WM_PID and, where `title` is given,
  // by their title (UTF-8); each of these is false when it has no such window.
  // Destroys the window, as a tool of the desktop may.
  bool DestroyWindowOf(pid_t pid, const std::string& title = "") const;
  // Asks the window to close, as its close box does under a window manager.
  bool CloseWindowOf(pid_t pid, const std::string& title = "") const;
  // Whether it has the window.
  bool HasWindowOf(pid_t pid, const std::string& title = "") const;
  // How a click treats the keyboard focus: given to the window clicked, as a window manager
  // does, or kept where it is, as with no window manager to hand it out.
  enum class Focus { Given, Kept };
  // Clicks the left button at (x, y) of the window as a person would: the window takes the
  // keyboard focus (unless it is kept), the pointer goes there, the button goes down and up.
  bool ClickWindowOf(pid_t pid, int x, int y, Focus focus = Focus::Given) const;
  // Asks the window's program whether it still answers (_NET_WM_PING, as a window manager
  // asks) and waits for the answer: once it came, the program has taken in every event sent
  // to the window before. False when it has no such window or did not answer in time.
  bool PingWindowOf(pid_t pid) const;
  // Unmaps the window and maps it again, as a tool of the desktop may.
  bool HideAndShowWindowOf(pid_t pid) const;
  // Whether no window holds the keyboard focus: the X server's fallback holds it (PointerRoot,
  // or None once the window that held it was unmapped), or the root window; either hands the
  // keys to the window under the pointer.
  bool NoWindowHasFocus() const;
  // Whether the window of the process holds the keyboard focus.
  bool WindowOfHasFocus(pid_t pid) const;
  // A small window of the reader's own, in the screen's bottom right corner, takes the keyboard
  // focus, as another program's window the player turned to holds it; false when it could not.
  // HoldsFocus tells whether it still holds it; ReleaseFocus takes that window away again: the
  // focus falls back to the X server's.
  bool HoldFocus();
  bool HoldsFocus() const;
  void ReleaseFocus();
  // The colour the window shows at (x, y); black when there is no such window or it is not shown.
  Rgb PixelOf(pid_t pid, int x, int y) const;
  // The pointer's picture as the screen shows it now, where the pointer is: its size, hot spot
  // and pixels (ARGB, rows top first). All zero when the server cannot tell.
  struct Pointer {
    int width = 0, height = 0, hotX = 0, hotY = 0;
    std::vector<std::uint32_t> argb;
    bool operator==(const Pointer&) const = default;
  };
  Pointer PointerShown() const;
  // Lays a window over the whole screen and takes it away again: what was under it is
  // exposed and drawn anew. The window manager takes no notice of it.
  void CoverAndUncover() const;

private:
  void* display = nullptr;
  unsigned long focusHolder = 0;
};

}  // namespace TestSupport
