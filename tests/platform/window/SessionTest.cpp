#include "platform/window/Session.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "support/ScopedVariable.h"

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

// While a session runs, a termination signal leaves the process alive and is taken once
// by the message loop; after it, the signals are as they were.
TEST(Session, TerminationSignalsAreTakenAsARequestToEnd) {
  struct sigaction before {};
  sigaction(SIGTERM, nullptr, &before);
  {
    Platform::Session session;
    ASSERT_TRUE(session.Start());
    EXPECT_FALSE(Platform::Session::TakeEndRequest());
    for (int signal : {SIGTERM, SIGINT}) {
      raise(signal);
      EXPECT_TRUE(Platform::Session::TakeEndRequest()) << signal;
      EXPECT_FALSE(Platform::Session::TakeEndRequest()) << signal;
    }
  }
  struct sigaction after {};
  sigaction(SIGTERM, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}
