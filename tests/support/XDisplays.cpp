#include "support/XDisplays.h"

#include "support/ChildProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

extern char** environ;

namespace TestSupport {

namespace {

void EndChild(pid_t pid, int signal = SIGTERM) {
  if (pid <= 0) return;
  kill(pid, signal);
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

std::string UnusedXDisplay() {
  // Far above the numbers desktops and Xvfb runs take.
  for (int number = 4000 + getpid() % 1000;; ++number) {
    const std::string n = std::to_string(number);
    if (!std::filesystem::exists("/tmp/.X11-unix/X" + n) && !std::filesystem::exists("/tmp/.X" + n + "-lock"))
      return ":" + n;
  }
}

// Xvfb writes the number of the display it took to -displayfd once it accepts clients.
VirtualXDisplay::VirtualXDisplay(const std::string& screen) {
  int ready[2];
  if (pipe2(ready, O_CLOEXEC) != 0) return;
  // The child's copy of the pipe's end is its descriptor 3. Nor does it keep the test's output
  // open should the test die. A server shared by the tests of a suite stays up as it is when
  // one test's last client leaves: reset, it refuses the next test's first connections.
  pid = StartChildProgram({"Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-noreset", "-screen", "0", screen}, {}, -1,
                          ready[1]);
  close(ready[1]);
  std::string number;
  char c = 0;
  // Ends at the line's end, or when the server ended without taking a display.
  for (ssize_t n; (n = read(ready[0], &c, 1)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || c == '\n') break;
    number += c;
  }
  close(ready[0]);
  if (pid > 0 && !number.empty()) name = ":" + number;
}

VirtualXDisplay::~VirtualXDisplay() { EndChild(pid); }

// The server removes its socket and lock file as it ends, unless it is killed: then while
// its lock file still names it, no server has taken the display since.
void VirtualXDisplay::End(int signal) {
  if (pid <= 0) return;
  EndChild(pid, signal);
  const std::string number = name.empty() ? "" : name.substr(1), lockPath = "/tmp/.X" + number + "-lock";
  std::ifstream lock(lockPath);
  pid_t owner = 0;
  if (!number.empty() && lock >> owner && owner == pid) {
    unlink(("/tmp/.X11-unix/X" + number).c_str());
    unlink(lockPath.c_str());
  }
  pid = -1;
}

namespace {

// The environment of this process with DISPLAY naming `display`.
std::vector<std::string> EnvironmentOn(const std::string& display) {
  std::vector<std::string> variables{"DISPLAY=" + display};
  for (char** variable = environ; *variable; ++variable)
    if (std::strncmp(*variable, "DISPLAY=", 8) != 0) variables.emplace_back(*variable);
  return variables;
}

// The window manager announces itself on the root window once it manages the screen.
bool WindowManagerAnnounced(Display* display) {
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                     &after, &data);
  if (data) XFree(data);
  return count == 1;
}

std::uint8_t Channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  while ((mask & 1) == 0) {
    mask >>= 1;
    pixel >>= 1;
  }
  return static_cast<std::uint8_t>((pixel & mask) * 255 / mask);
}

bool OwnedBy(Display* display, ::Window window, Atom pidAtom, pid_t pid) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data);
  const bool own = data && count == 1 && *reinterpret_cast<unsigned long*>(data) == static_cast<unsigned long>(pid);
  if (data) XFree(data);
  return own;
}

bool Titled(Display* display, ::Window window, const std::string& title) {
  if (title.empty()) return true;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), 0, 256, False,
                     XInternAtom(display, "UTF8_STRING", False), &type, &format, &count, &after, &data);
  const bool titled = data && std::string(reinterpret_cast<const char*>(data), count) == title;
  if (data) XFree(data);
  return titled;
}

::Window FindWindowOf(Display* display, ::Window under, Atom pidAtom, pid_t pid, const std::string& title) {
  if (OwnedBy(display, under, pidAtom, pid) && Titled(display, under, title)) return under;
  ::Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, under, &root, &parent, &children, &count)) return 0;
  ::Window found = 0;
  for (unsigned int i = 0; i < count && !found; ++i) found = FindWindowOf(display, children[i], pidAtom, pid, title);
  if (children) XFree(children);
  return found;
}

int IgnoreError(Display*, XErrorEvent*) { return 0; }

// The window of the process (by its _NET_WM_PID) with the title, any of its windows for none;
// 0 when there is none. A window its owner destroys while the tree is walked is no match: what
// is asked of it fails, where the X library's own handler would end this process.
::Window WindowOf(Display* display, pid_t pid, const std::string& title = "") {
  XSync(display, False);
  const XErrorHandler previous = XSetErrorHandler(IgnoreError);
  const ::Window found =
      FindWindowOf(display, DefaultRootWindow(display), XInternAtom(display, "_NET_WM_PID", False), pid, title);
  XSync(display, False);
  XSetErrorHandler(previous);
  return found;
}

::Window OwnWindow(Display* display) { return WindowOf(display, getpid()); }

// The window that holds the keyboard focus, or None or PointerRoot.
::Window FocusNow(Display* display) {
  ::Window focus = None;
  int revertTo = 0;
  XGetInputFocus(display, &focus, &revertTo);
  return focus;
}

}  // namespace

XWindowManager::XWindowManager(const std::string& display) {
  pid = StartChildProgram({"openbox", "--sm-disable"}, EnvironmentOn(display));
  Display* connection = pid > 0 ? XOpenDisplay(display.c_str()) : nullptr;
  if (!connection) return;
  // Until it announces itself, or ends or hangs without doing so.
  for (int tries = 0; tries < 1000 && !(running = WindowManagerAnnounced(connection)); ++tries) {
    if (waitpid(pid, nullptr, WNOHANG) != 0) {
      pid = -1;
      break;
    }
    usleep(10000);
  }
  XCloseDisplay(connection);
}

XWindowManager::~XWindowManager() { EndChild(pid); }

void XWindowManager::End(int signal) {
  EndChild(pid, signal);
  pid = -1;
  running = false;
}

XScreenReader::XScreenReader(const std::string& name) : display(XOpenDisplay(name.c_str())) {}

XScreenReader::~XScreenReader() {
  if (display) XCloseDisplay(static_cast<Display*>(display));
}

std::vector<std::uint8_t> XScreenReader::Screen(int& width, int& height) const {
  auto* x = static_cast<Display*>(display);
  width = DisplayWidth(x, DefaultScreen(x));
  height = DisplayHeight(x, DefaultScreen(x));
  std::vector<std::uint8_t> rgb;
  XImage* image = XGetImage(x, DefaultRootWindow(x), 0, 0, width, height, AllPlanes, ZPixmap);
  if (!image) return rgb;
  rgb.reserve(static_cast<std::size_t>(width) * height * 3);
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      const unsigned long pixel = XGetPixel(image, column, row);
      rgb.push_back(Channel(pixel, image->red_mask));
      rgb.push_back(Channel(pixel, image->green_mask));
      rgb.push_back(Channel(pixel, image->blue_mask));
    }
  }
  XDestroyImage(image);
  return rgb;
}

bool XScreenReader::OwnWindowSize(int& width, int& height) const {
  auto* x = static_cast<Display*>(display);
  const ::Window window = OwnWindow(x);
  ::Window root = 0;
  int left = 0, top = 0;
  unsigned int w = 0, h = 0, border = 0, depth = 0;
  if (!window || !XGetGeometry(x, window, &root, &left, &top, &w, &h, &border, &depth)) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

bool XScreenReader::OwnWindowPlace(int& left, int& top) const {
  auto* x = static_cast<Display*>(display);
  const ::Window window = OwnWindow(x);
  ::Window child = 0;
  return window && XTranslateCoordinates(x, window, DefaultRootWindow(x), 0, 0, &left, &top, &child);
}

bool XScreenReader::ResizeOwnWindow(int width, int height) const {
  auto* x = static_cast<Display*>(display);
  const ::Window window = OwnWindow(x);
  if (!window) return false;
  XResizeWindow(x, window, static_cast<unsigned int>(width), static_cast<unsigned int>(height));
  XSync(x, False);
  return true;
}

bool XScreenReader::DestroyWindowOf(pid_t pid, const std::string& title) const {
  auto* x = static_cast<Display*>(display);
  const ::Window window = WindowOf(x, pid, title);
  if (!window) return false;
  XDestroyWindow(x, window);
  XSync(x, False);
  return true;
}

bool XScreenReader::CloseWindowOf(pid_t pid, const std::string& title) const {
  auto* x = static_cast<Display*>(display);
  const ::Window window = WindowOf(x, pid, title);
  if (!window) return false;
  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = window;
  close.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
  close.xclient.data.l[1] = CurrentTime;
  XSendEvent(x, window, False, NoEventMask, &close);
  XSync(x, False);
  return true;
}

bool XScreenReader::HasWindowOf(pid_t pid, const std::string& title) const {
  return WindowOf(static_cast<Display*>(display), pid, title) != 0;
}

// The X server moves the pointer itself, so the window learns it entered and where the
// pointer is; the button it cannot press without an extension the tests do without, so the
// press and the release are sent to the window as the server would send them.
bool XScreenReader::ClickWindowOf(pid_t pid, int x, int y, Focus focus) const {
  auto* connection = static_cast<Display*>(display);
  const ::Window window = WindowOf(connection, pid);
  if (!window) return false;
  if (focus == Focus::Given) XSetInputFocus(connection, window, RevertToParent, CurrentTime);
  XWarpPointer(connection, None, window, 0, 0, 0, 0, x, y);
  for (const bool press : {true, false}) {
    XEvent button{};
    button.xbutton.type = press ? ButtonPress : ButtonRelease;
    button.xbutton.window = window;
    button.xbutton.root = DefaultRootWindow(connection);
    button.xbutton.x = x;
    button.xbutton.y = y;
    button.xbutton.state = press ? 0 : Button1Mask;
    button.xbutton.button = Button1;
    button.xbutton.same_screen = True;
    XSendEvent(connection, window, True, press ? ButtonPressMask : ButtonReleaseMask, &button);
  }
  XSync(connection, False);
  return true;
}

// The program answers on the root window, where the reader listens only meanwhile; what else
// the root's children did meanwhile is passed over.
bool XScreenReader::PingWindowOf(pid_t pid) const {
  auto* connection = static_cast<Display*>(display);
  const ::Window window = WindowOf(connection, pid);
  if (!window) return false;
  static long pings = 0;
  const long token = ++pings;
  const Atom protocols = XInternAtom(connection, "WM_PROTOCOLS", False);
  const Atom ping = XInternAtom(connection, "_NET_WM_PING", False);
  const ::Window root = DefaultRootWindow(connection);
  XSelectInput(connection, root, SubstructureNotifyMask);
  XEvent asked{};
  asked.xclient.type = ClientMessage;
  asked.xclient.window = window;
  asked.xclient.message_type = protocols;
  asked.xclient.format = 32;
  asked.xclient.data.l[0] = static_cast<long>(ping);
  asked.xclient.data.l[1] = token;
  asked.xclient.data.l[2] = static_cast<long>(window);
  XSendEvent(connection, window, False, NoEventMask, &asked);
  XFlush(connection);
  // A program that has not answered by then is stuck.
  const auto seconds = [] {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec;
  };
  const time_t deadline = seconds() + 120;
  bool answered = false;
  while (!answered && seconds() < deadline) {
    if (XPending(connection) == 0) {
      pollfd ready{ConnectionNumber(connection), POLLIN, 0};
      poll(&ready, 1, 10);
      continue;
    }
    XEvent event;
    XNextEvent(connection, &event);
    answered = event.type == ClientMessage && event.xclient.message_type == protocols &&
               event.xclient.data.l[0] == static_cast<long>(ping) && event.xclient.data.l[1] == token;
  }
  XSelectInput(connection, root, NoEventMask);
  XSync(connection, True);
  return answered;
}

bool XScreenReader::HideAndShowWindowOf(pid_t pid) const {
  auto* connection = static_cast<Display*>(display);
  const ::Window window = WindowOf(connection, pid);
  if (!window) return false;
  XUnmapWindow(connection, window);
  XSync(connection, False);
  XMapWindow(connection, window);
  XSync(connection, False);
  return true;
}

bool XScreenReader::NoWindowHasFocus() const {
  auto* connection = static_cast<Display*>(display);
  const ::Window focus = FocusNow(connection);
  return focus == None || focus == PointerRoot || focus == DefaultRootWindow(connection);
}

bool XScreenReader::WindowOfHasFocus(pid_t pid) const {
  auto* connection = static_cast<Display*>(display);
  const ::Window window = WindowOf(connection, pid);
  return window && FocusNow(connection) == window;
}

// Without a window manager the window shows as soon as it is mapped, and can take the focus.
bool XScreenReader::HoldFocus() {
  auto* connection = static_cast<Display*>(display);
  constexpr int kSide = 8;
  if (!focusHolder) {
    const int screen = DefaultScreen(connection);
    focusHolder = XCreateSimpleWindow(connection, DefaultRootWindow(connection), DisplayWidth(connection, screen) - kSide,
                                      DisplayHeight(connection, screen) - kSide, kSide, kSide, 0,
                                      BlackPixel(connection, screen), WhitePixel(connection, screen));
    XMapRaised(connection, focusHolder);
    XSync(connection, False);
  }
  XSetInputFocus(connection, focusHolder, RevertToPointerRoot, CurrentTime);
  return HoldsFocus();
}

bool XScreenReader::HoldsFocus() const {
  return focusHolder != 0 && FocusNow(static_cast<Display*>(display)) == focusHolder;
}

void XScreenReader::ReleaseFocus() {
  if (!focusHolder) return;
  auto* connection = static_cast<Display*>(display);
  XDestroyWindow(connection, focusHolder);
  XSync(connection, False);
  focusHolder = 0;
}

Rgb XScreenReader::PixelOf(pid_t pid, int x, int y) const {
  auto* connection = static_cast<Display*>(display);
  const ::Window window = WindowOf(connection, pid);
  // A window not mapped yet, or gone meanwhile, has no pixels to read.
  const XErrorHandler previous = XSetErrorHandler(IgnoreError);
  XImage* image = window ? XGetImage(connection, window, x, y, 1, 1, AllPlanes, ZPixmap) : nullptr;
  XSync(connection, False);
  XSetErrorHandler(previous);
  if (!image) return {0, 0, 0};
  const unsigned long pixel = XGetPixel(image, 0, 0);
  const Rgb colour{Channel(pixel, image->red_mask), Channel(pixel, image->green_mask), Channel(pixel, image->blue_mask)};
  XDestroyImage(image);
  return colour;
}

XScreenReader::Pointer XScreenReader::PointerShown() const {
  auto* x = static_cast<Display*>(display);
  int event = 0, error = 0, major = 1, minor = 0;
  Pointer shown;
  if (!XFixesQueryExtension(x, &event, &error) || !XFixesQueryVersion(x, &major, &minor)) return shown;
  XFixesCursorImage* image = XFixesGetCursorImage(x);
  if (!image) return shown;
  shown = {image->width, image->height, image->xhot, image->yhot, {}};
  shown.argb.assign(image->pixels, image->pixels + static_cast<std::size_t>(image->width) * image->height);
  XFree(image);
  return shown;
}

void XScreenReader::CoverAndUncover() const {
  auto* x = static_cast<Display*>(display);
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.background_pixel = WhitePixel(x, DefaultScreen(x));
  const ::Window cover = XCreateWindow(x, DefaultRootWindow(x), 0, 0, DisplayWidth(x, DefaultScreen(x)),
                                       DisplayHeight(x, DefaultScreen(x)), 0, CopyFromParent, InputOutput,
                                       CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
  XMapRaised(x, cover);
  XSync(x, False);
  XDestroyWindow(x, cover);
  XSync(x, False);
}

}  // namespace TestSupport
