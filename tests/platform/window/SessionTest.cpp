#include "platform/window/Session.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <string>

#include "platform/window/Window.h"
#include "support/ScopedSignal.h"
#include "support/ScopedVariable.h"
#include "support/TestFolder.h"
#include "support/XDisplays.h"

using TestSupport::ScopedVariable;

// A video driver chosen outright is honoured (the tests choose a headless one); otherwise a
// display must be named, and its absence is said in one line.
TEST(Session, AWindowNeedsADisplayOrAVideoDriverChosenOutright) {
  struct Case {
    const char* driver;
    const char* display;
    const char* wayland;
    bool available;
  } cases[] = {
      {"offscreen", nullptr, nullptr, true}, {nullptr, ":0", nullptr, true}, {nullptr, nullptr, "wayland-0", true},
      {nullptr, nullptr, nullptr, false},    {"", "", "", false},
  };
  for (const Case& c : cases) {
    ScopedVariable driver("SDL_VIDEODRIVER", c.driver), display("DISPLAY", c.display),
        wayland("WAYLAND_DISPLAY", c.wayland);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Platform::Session::DisplayAvailable(), c.available) << (c.driver ? c.driver : "-");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.empty(), c.available) << said;
    if (!c.available) {
      EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
    }
  }
}

// On a display no X server answers, a start refuses the drivers that would show nothing and
// names the display in one line; the off-screen driver runs only when asked for by name,
// and a real X server is taken without being named.
TEST(Session, AStartTakesOnlyADriverAPlayerCanSeeUnlessTheOffscreenOneIsNamed) {
  const std::string missing = TestSupport::UnusedXDisplay();
  const TestSupport::VirtualXDisplay server;
  ASSERT_FALSE(server.Name().empty()) << "Xvfb did not start";
  struct Case {
    const char* driver;
    std::string display;
    Platform::SessionStart result;
    const char* running;
  } cases[] = {
      {nullptr, missing, Platform::SessionStart::NoDisplay, nullptr},
      {"x11", missing, Platform::SessionStart::NoDisplay, nullptr},
      {"offscreen", missing, Platform::SessionStart::Started, "offscreen"},
      {nullptr, server.Name(), Platform::SessionStart::Started, "x11"},
  };
  for (const Case& c : cases) {
    const std::string name = (c.driver ? c.driver : "any driver") + std::string(" on ") + c.display;
    ScopedVariable driver("SDL_VIDEODRIVER", c.driver), display("DISPLAY", c.display.c_str()),
        wayland("WAYLAND_DISPLAY", nullptr);
    Platform::Session session;
    testing::internal::CaptureStderr();
    EXPECT_EQ(session.Start(), c.result) << name;
    const std::string said = testing::internal::GetCapturedStderr();
    if (c.running) {
      EXPECT_EQ(said, "") << name;
      EXPECT_STREQ(SDL_GetCurrentVideoDriver(), c.running) << name;
    } else {
      EXPECT_EQ(said.find('\n'), said.size() - 1) << name << ": " << said;
      EXPECT_NE(said.find("DISPLAY=" + c.display + ")"), std::string::npos) << name << ": " << said;
      EXPECT_FALSE(Platform::Session::WindowSystemRunning()) << name;
    }
  }
}

// A line of a start that failed names the displays its drivers tried: the Wayland driver's
// (WAYLAND_DISPLAY, else the library's own "wayland-0"), not the X display beside it.
TEST(Session, AFailedStartNamesTheDisplaysItsDriversTried) {
  const std::string x = TestSupport::UnusedXDisplay();
  // No compositor's socket in an empty runtime folder.
  const TestSupport::TestFolder runtime("no-compositor");
  const ScopedVariable folder("XDG_RUNTIME_DIR", runtime.Path().c_str()), display("DISPLAY", x.c_str());
  struct Case {
    const char* drivers;
    const char* wayland;
    std::string named;
  } cases[] = {
      {"wayland", "orvane-none", "(WAYLAND_DISPLAY=orvane-none)"},
      {"wayland", nullptr, "(wayland-0)"},
      {"wayland,x11", "orvane-none", "(WAYLAND_DISPLAY=orvane-none, DISPLAY=" + x + ")"},
      {"x11", "orvane-none", "(DISPLAY=" + x + ")"},
  };
  for (const Case& c : cases) {
    const ScopedVariable driver("SDL_VIDEODRIVER", c.drivers), wayland("WAYLAND_DISPLAY", c.wayland);
    Platform::Session session;
    testing::internal::CaptureStderr();
    EXPECT_EQ(session.Start(), Platform::SessionStart::NoDisplay) << c.named;
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
    EXPECT_NE(said.find(c.named), std::string::npos) << said;
  }
}

// While a session runs, a termination signal leaves the process alive and is taken once
// by the message loop, and a broken pipe is ignored; after it, the signals are as they were.
TEST(Session, TerminationSignalsAreTakenAsARequestToEnd) {
  const TestSupport::ScopedSignal hangUp(SIGHUP, SIG_DFL), brokenPipe(SIGPIPE, SIG_DFL);
  struct sigaction before {};
  sigaction(SIGTERM, nullptr, &before);
  {
    Platform::Session session;
    ASSERT_EQ(session.Start(), Platform::SessionStart::Started);
    EXPECT_EQ(Platform::Session::TakeEndRequest(), 0);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
      raise(signal);
      EXPECT_EQ(Platform::Session::TakeEndRequest(), signal);
      EXPECT_EQ(Platform::Session::TakeEndRequest(), 0) << signal;
    }
    struct sigaction during {};
    sigaction(SIGPIPE, nullptr, &during);
    EXPECT_EQ(during.sa_handler, SIG_IGN);
  }
  struct sigaction after {};
  sigaction(SIGTERM, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
  sigaction(SIGPIPE, nullptr, &after);
  EXPECT_EQ(after.sa_handler, SIG_DFL);
}

// A game started to go on when its terminal closes (under nohup) goes on: a hang-up it was
// started to ignore stays ignored.
TEST(Session, AHangUpIgnoredFromTheStartStaysIgnored) {
  const TestSupport::ScopedSignal hangUp(SIGHUP, SIG_IGN);
  {
    Platform::Session session;
    ASSERT_EQ(session.Start(), Platform::SessionStart::Started);
    raise(SIGHUP);
    EXPECT_EQ(Platform::Session::TakeEndRequest(), 0);
  }
  struct sigaction after {};
  sigaction(SIGHUP, nullptr, &after);
  EXPECT_EQ(after.sa_handler, SIG_IGN);
}

// A request the X server refuses that is not on the game's window is one line of the log, and
// the game plays on, where the X library's own handler would end the process.
TEST(Session, ARefusedXRequestIsOneLineOfTheLog) {
  const TestSupport::VirtualXDisplay server;
  ASSERT_FALSE(server.Name().empty()) << "Xvfb did not start";
  const ScopedVariable driver("SDL_VIDEODRIVER", "x11"), display("DISPLAY", server.Name().c_str()),
      wayland("WAYLAND_DISPLAY", nullptr);
  Platform::Session session;
  ASSERT_EQ(session.Start(), Platform::SessionStart::Started);
  Platform::Window window;
  ASSERT_TRUE(window.Create("", 64, 64));
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  ASSERT_TRUE(SDL_GetWindowWMInfo(window.Handle(), &info));
  ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
  // An id of the program's own that names no window.
  const ::Window nothing = info.info.x11.window + 1000;
  testing::internal::CaptureStderr();
  XDestroyWindow(info.info.x11.display, nothing);
  XSync(info.info.x11.display, False);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find("BadWindow"), std::string::npos) << said;
  EXPECT_TRUE(Platform::Session::WindowSystemRunning());
}
