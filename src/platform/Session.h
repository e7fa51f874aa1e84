#pragma once

namespace Platform {

// The platform's window, event and timer services for the life of the application.
class Session {
public:
  Session() = default;
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Names the program's windows as one application in the desktop shell.
  static void SetApplicationName(const char* name);

  // False, with the reason logged, when the services cannot start.
  bool Start();
  void Stop();
  bool IsStarted() const { return started; }
  // Whether any session has the window system running now.
  static bool WindowSystemRunning();

private:
  bool started = false;
};

}  // namespace Platform
