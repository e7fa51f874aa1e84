/*
 * Wraps one SDL window, created hidden and able to take OpenGL drawing, and converts cp932 texts
 * to and from UTF-8 at each call. Create replaces any earlier window and registers the new one
 * with DisplayLoss. Destroy unregisters it before freeing it. While no window exists, getters
 * answer zeros or an empty title, but the input-method rectangle is still kept.
 */
#include "platform/window/Window.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <string>

#include "platform/system/StartupTrace.h"
#include "platform/window/DisplayLoss.h"
#include "platform/window/Session.h"
#include "util/TextUtility.h"

namespace Platform {

Window::~Window() { Destroy(); }

bool Window::Create(const std::string& title, int clientWidth, int clientHeight) {
  // A second Create first drops the earlier window, so only one exists at a time.
  Destroy();
  std::string utf8 = Utility::ToUtf8(title);
  // Created hidden; Show makes it visible once the caller is ready.
  window = SDL_CreateWindow(utf8.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            clientWidth, clientHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window) {
    Session::SayDisplayCannotBeUsed(std::string("it cannot give a window OpenGL draws in (") + SDL_GetError() + ")");
    return false;
  }
  MarkStartupStep("window");
  DisplayLoss::SetGameWindow(window);
  return true;
}

void Window::Destroy() {
  if (!window) return;
  DisplayLoss::SetGameWindow(nullptr);
  SDL_DestroyWindow(window);
  window = nullptr;
}

void Window::Show() {
  if (window) SDL_ShowWindow(window);
}

void Window::SetTitle(const std::string& title) {
  if (window) SDL_SetWindowTitle(window, Utility::ToUtf8(title).c_str());
}

std::string Window::GetTitle() const {
  return window ? Utility::FromUtf8(SDL_GetWindowTitle(window)) : std::string();
}

void Window::SetClientSize(int width, int height) {
  if (window) SDL_SetWindowSize(window, width, height);
}

void Window::GetClientSize(int& width, int& height) const {
  width = height = 0;
  if (window) SDL_GetWindowSize(window, &width, &height);
}

void Window::SetInputMethodRect(int x, int y, int width, int height) {
  // Stored even without a window, so GetInputMethodRect answers what was last set.
  inputMethodRect[0] = x;
  inputMethodRect[1] = y;
  inputMethodRect[2] = width;
  inputMethodRect[3] = height;
  SDL_Rect rect{x, y, width, height};
  if (window) SDL_SetTextInputRect(&rect);
}

void Window::GetInputMethodRect(int& x, int& y, int& width, int& height) const {
  x = inputMethodRect[0];
  y = inputMethodRect[1];
  width = inputMethodRect[2];
  height = inputMethodRect[3];
}

void Window::GetPosition(int& x, int& y) const {
  x = y = 0;
  if (window) SDL_GetWindowPosition(window, &x, &y);
}

void Window::GetFrameRect(int& x, int& y, int& width, int& height) const {
  GetPosition(x, y);
  GetClientSize(width, height);
  int top = 0, left = 0, bottom = 0, right = 0;
  // Borders are added only when SDL reports them; otherwise the frame is the client area at the
  // window position. Example: client 640x480 at (100, 50) with top border 30 and the others 1
  // gives (99, 20), 642x511.
  if (window && SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0) {
    x -= left;
    y -= top;
    width += left + right;
    height += top + bottom;
  }
}

std::uint32_t Window::Id() const { return window ? SDL_GetWindowID(window) : 0; }

bool Window::RequestsSent(std::uint64_t& count) const {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
    // XNextRequest gives the serial the next request will get, so one less is the count already
    // sent.
    count = XNextRequest(info.info.x11.display) - 1;
    return true;
  }
#endif
  count = 0;
  return false;
}

}  // namespace Platform
