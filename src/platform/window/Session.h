#pragma once
#include <string>

namespace Platform {

// How a session's start went: a window system that answers, none on the display named
// (or only one that shows nothing), or another failure of the services.
enum class SessionStart { Started, NoDisplay, Failed };

// The platform's window, event and timer services for the life of the application.
class Session {
public:
  Session() = default;
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Names the program's windows as one application in the desktop shell.
  static void SetApplicationName(const char* name);

  // Whether a window can be shown: a display is named (DISPLAY or WAYLAND_DISPLAY), or a
  // video driver is chosen outright (SDL_VIDEODRIVER, as the tests choose a headless one).
  // Without either it writes one line saying so to standard error.
  static bool DisplayAvailable();

  // Anything but Started comes with one line of the reason on standard error; a display
  // that cannot be used is named there. A driver that shows nothing (the off-screen one)
  // is used only when SDL_VIDEODRIVER names it. While the session runs, SIGTERM, SIGINT and
  // SIGHUP (unless ignored from the start) do not end the process: they ask for the end of
  // the session (see TakeEndRequest), and the loss of the display ends the game (see
  // DisplayLoss). Nor does a write to a pipe whose reader is gone: it fails (SIGPIPE is
  // ignored), and what it wrote is lost.
  SessionStart Start();
  void Stop();
  bool IsStarted() const { return started; }
  // Writes one line to standard error: the game cannot show itself on the display the
  // start tried, named as the environment names it, for `reason`.
  static void SayDisplayCannotBeUsed(const std::string& reason);
  // Whether any session has the window system running now.
  static bool WindowSystemRunning();
  // Once for each time SIGTERM, SIGINT or SIGHUP came while a session ran: the signal; 0
  // when none came.
  static int TakeEndRequest();
  // Called as a thread the game started ends, once it has used the window system's
  // services: the library lets go of what it keeps for that thread (its last error), as it
  // does by itself only for threads of its own.
  static void EndThread();

private:
  bool started = false;
};

}  // namespace Platform
