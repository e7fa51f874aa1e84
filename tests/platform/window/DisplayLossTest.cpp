#include "platform/window/DisplayLoss.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <vector>

#include "support/ScopedVariable.h"
#include "support/XDisplays.h"

namespace {

// The game window and its debug window beside it, shown by the video driver on an X server of
// their own without a window manager; the test is another program on that server as well, which
// destroys the debug window. What the driver is told, and when, the test lays down itself: it
// queues the X server's events for the driver and lets the driver take them in only where the
// game would.
class DestroyedDialogTest : public testing::Test {
protected:
  void SetUp() override {
    if (server.Name().empty()) GTEST_SKIP() << "Xvfb could not start";
    // As the session does, before the video driver's own handlers.
    Platform::DisplayLoss::WatchX();
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    // The driver drops a click that comes right after the window took the focus.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    game = SDL_CreateWindow("game", 0, 0, 320, 180, SDL_WINDOW_SHOWN);
    ASSERT_NE(game, nullptr) << SDL_GetError();
    Platform::DisplayLoss::SetGameWindow(game);
    dialog = SDL_CreateWindow("debug", 0, 240, 200, 120, SDL_WINDOW_SHOWN);
    ASSERT_NE(dialog, nullptr) << SDL_GetError();
    Platform::DisplayLoss::WatchDialog(dialog);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(game, &info) && info.subsystem == SDL_SYSWM_X11);
    display = info.info.x11.display;
    gameX = info.info.x11.window;
    ASSERT_TRUE(SDL_GetWindowWMInfo(dialog, &info));
    dialogX = info.info.x11.window;
    // The player plays in the game window.
    SDL_SetWindowInputFocus(game);
    XSync(display, False);
    Pump();
    ASSERT_EQ(SDL_GetKeyboardFocus(), game);
    other = XOpenDisplay(server.Name().c_str());
    ASSERT_NE(other, nullptr);
  }

  void TearDown() override {
    if (dialog) {
      Platform::DisplayLoss::StopWatchingDialog(dialog);
      // A driver that still holds the destroyed window shown hides it first and waits for the
      // X server's notice that it was unmapped, which no longer comes: one is sent, so that a
      // failing test ends.
      if (other && DialogShown()) SendNoticeAboutDialog(UnmapNotify);
      SDL_DestroyWindow(dialog);
    }
    if (other) XCloseDisplay(other);
    Platform::DisplayLoss::SetGameWindow(nullptr);
    if (game) SDL_DestroyWindow(game);
    SDL_Quit();
    Platform::DisplayLoss::StopWatchingX();
  }

  // The events the driver has for the program, each handed to the display's loss as the event
  // pump hands it.
  std::vector<SDL_Event> Pump() {
    std::vector<SDL_Event> events;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      Platform::DisplayLoss::EndIfLost(event);
      events.push_back(event);
    }
    return events;
  }

  // The other program sends the game window what the X server sends it of a press or a
  // release of the left button, or of the Return key.
  void SendButton(bool press) {
    XEvent button{};
    button.xbutton.type = press ? ButtonPress : ButtonRelease;
    button.xbutton.window = gameX;
    button.xbutton.root = DefaultRootWindow(other);
    button.xbutton.x = button.xbutton.y = 10;
    button.xbutton.state = press ? 0 : Button1Mask;
    button.xbutton.button = Button1;
    button.xbutton.same_screen = True;
    XSendEvent(other, gameX, True, press ? ButtonPressMask : ButtonReleaseMask, &button);
  }
  void SendReturn(bool press) {
    XEvent key{};
    key.xkey.type = press ? KeyPress : KeyRelease;
    key.xkey.window = gameX;
    key.xkey.root = DefaultRootWindow(other);
    key.xkey.keycode = XKeysymToKeycode(other, XK_Return);
    key.xkey.same_screen = True;
    XSendEvent(other, gameX, True, press ? KeyPressMask : KeyReleaseMask, &key);
  }

  // The other program sends the driver a notice of the X server's about the debug window
  // (MapNotify, UnmapNotify), through the game window: the debug window may be gone.
  void SendNoticeAboutDialog(int type) {
    XEvent notice{};
    notice.type = type;
    if (type == MapNotify) {
      notice.xmap.event = notice.xmap.window = dialogX;
    } else {
      notice.xunmap.event = notice.xunmap.window = dialogX;
    }
    XSendEvent(other, gameX, False, StructureNotifyMask, &notice);
    XSync(other, False);
  }

  bool DialogShown() const { return (SDL_GetWindowFlags(dialog) & SDL_WINDOW_SHOWN) != 0; }

  const TestSupport::VirtualXDisplay server;
  const TestSupport::ScopedVariable driver{"SDL_VIDEODRIVER", "x11"}, named{"DISPLAY", server.Name().c_str()};
  SDL_Window* game = nullptr;
  SDL_Window* dialog = nullptr;
  Display* display = nullptr;
  Display* other = nullptr;
  ::Window gameX = 0, dialogX = 0;
};

}  // namespace

// Another program destroys the debug window between two frames of the game, while the player
// clicks and types in the game window. The game learns of it as a request on the window is
// refused, the X server's events about it still queued for the video driver: its notice that the
// window was unmapped, and after it what it said of the window as it went, which has the driver
// hold the window shown again (here a notice that it was mapped). Once the game let it go, the
// driver holds it hidden, so that it destroys the window without asking the X server about it
// and waiting for a notice that no longer comes (the game froze there); and what was queued for
// the game window meanwhile still reaches the game.
TEST_F(DestroyedDialogTest, ADestroyedDialogLetGoIsHeldHiddenAndTheGameWindowKeepsItsInput) {
  SendButton(true);
  SendReturn(true);
  XDestroyWindow(other, dialogX);
  SendNoticeAboutDialog(MapNotify);
  SendButton(false);
  SendReturn(false);
  XSync(other, False);

  // The reply comes after every event above: the driver's connection holds them all queued.
  XWindowAttributes attributes;
  ASSERT_EQ(XGetWindowAttributes(display, dialogX, &attributes), 0) << "the X server still has the debug window";
  ASSERT_TRUE(Platform::DisplayLoss::DialogDestroyed(dialog));
  ASSERT_TRUE(DialogShown()) << "the video driver took in what the X server said of the window before the test";

  Platform::DisplayLoss::HideDestroyedDialog(dialog);
  EXPECT_FALSE(DialogShown()) << "the video driver holds the destroyed window shown: destroying it, it would wait";
  const std::vector<SDL_Event> events = Pump();
  EXPECT_FALSE(DialogShown()) << "the video driver holds the destroyed window shown again after its last events";

  const Uint32 gameId = SDL_GetWindowID(game);
  std::vector<Uint32> input;
  for (const SDL_Event& event : events) {
    if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
      if (event.button.windowID == gameId && event.button.button == SDL_BUTTON_LEFT) input.push_back(event.type);
    } else if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) {
      if (event.key.windowID == gameId && event.key.keysym.scancode == SDL_SCANCODE_RETURN) input.push_back(event.type);
    }
  }
  EXPECT_EQ(input, (std::vector<Uint32>{SDL_MOUSEBUTTONDOWN, SDL_KEYDOWN, SDL_MOUSEBUTTONUP, SDL_KEYUP}))
      << "the click or the key queued for the game window was lost";
}
