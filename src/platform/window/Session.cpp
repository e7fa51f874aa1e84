#include "platform/window/Session.h"

#include <SDL.h>
#include <signal.h>

#include <atomic>
#include <cstdlib>
#include <iterator>
#include <sstream>
#include <string>

#include "platform/system/LogOutput.h"
#include "platform/system/StartupTrace.h"
#include "platform/window/DisplayLoss.h"

namespace Platform {

namespace {

constexpr Uint32 kServices = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER;
// A termination asked for, an interrupt from the keyboard, the terminal or session hung up.
constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The signal that asked for the end, or 0: set by the signal handler, taken by the message loop.
std::atomic<int> endRequested{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler may only touch a lock-free value");
struct sigaction previousActions[std::size(kEndSignals)];
struct sigaction previousBrokenPipeAction;

void RequestEnd(int signal) { endRequested = signal; }

bool Named(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && value[0] != '\0';
}

std::string Setting(const char* variable) { return std::string(variable) + "=" + std::getenv(variable); }

// The display a start on the video driver opens: X11's is DISPLAY, Wayland's
// WAYLAND_DISPLAY or else the library's own default; none for another driver.
std::string DisplayOf(const std::string& driver) {
  if (driver == "x11") return Named("DISPLAY") ? Setting("DISPLAY") : "";
  if (driver == "wayland") return Named("WAYLAND_DISPLAY") ? Setting("WAYLAND_DISPLAY") : "wayland-0";
  return "";
}

// The displays the start tried, in its order: those of the drivers SDL_VIDEODRIVER names,
// else those the environment names.
std::string DisplayName() {
  std::string names;
  auto add = [&names](const std::string& name) {
    if (!name.empty()) names += (names.empty() ? "" : ", ") + name;
  };
  if (Named("SDL_VIDEODRIVER")) {
    std::istringstream drivers(std::getenv("SDL_VIDEODRIVER"));
    for (std::string driver; std::getline(drivers, driver, ',');) add(DisplayOf(driver));
  } else {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"})
      if (Named(variable)) add(Setting(variable));
  }
  return names.empty() ? "no display named" : names;
}

// A driver that shows nothing a player could see.
bool Unseen(const std::string& driver) { return driver == "offscreen" || driver == "dummy" || driver == "evdev"; }

// Whether SDL_VIDEODRIVER names the driver (it may list several, comma separated).
bool AskedFor(const std::string& driver) {
  if (!Named("SDL_VIDEODRIVER")) return false;
  const std::string list = std::string(",") + std::getenv("SDL_VIDEODRIVER") + ",";
  return list.find("," + driver + ",") != std::string::npos;
}

// The video services on a driver a player can see, or on the one the environment chose by
// name; without it SDL would fall back to a driver that shows nothing, and the game would
// run unseen.
bool StartVideo() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Session::SayDisplayCannotBeUsed(SDL_GetError());
    return false;
  }
  const char* current = SDL_GetCurrentVideoDriver();
  const std::string driver = current ? current : "";
  if (Unseen(driver) && !AskedFor(driver)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    Session::SayDisplayCannotBeUsed("no window system answers there");
    return false;
  }
  return true;
}

// Ours, installed before SDL starts: SDL keeps a handler it finds and does not turn the
// signals into a close request, which would only ask the player. A game started to outlive
// its terminal (under nohup) keeps ignoring the hang-up. A pipe the game's output goes into
// whose reader is gone (the terminal that ran `tee` closed) does not end the game either,
// whoever writes to it (the game's lines, the libraries' own): the write fails, the line is
// lost, and the game goes on, or closes as it was asked.
void CatchEndSignals() {
  endRequested = 0;
  for (std::size_t i = 0; i < std::size(kEndSignals); ++i) {
    sigaction(kEndSignals[i], nullptr, &previousActions[i]);
    if (kEndSignals[i] == SIGHUP && previousActions[i].sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = RequestEnd;
    sigemptyset(&action.sa_mask);
    sigaction(kEndSignals[i], &action, nullptr);
  }
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &previousBrokenPipeAction);
}

void ReleaseEndSignals() {
  for (std::size_t i = 0; i < std::size(kEndSignals); ++i) sigaction(kEndSignals[i], &previousActions[i], nullptr);
  sigaction(SIGPIPE, &previousBrokenPipeAction, nullptr);
}

}  // namespace

Session::~Session() { Stop(); }

void Session::SetApplicationName(const char* name) { SDL_SetHint(SDL_HINT_APP_NAME, name); }

bool Session::DisplayAvailable() {
  if (Named("SDL_VIDEODRIVER") || Named("DISPLAY") || Named("WAYLAND_DISPLAY")) return true;
  WriteLogLine("No display to show the game on: neither DISPLAY nor WAYLAND_DISPLAY is set.");
  return false;
}

SessionStart Session::Start() {
  if (started) return SessionStart::Started;
  CatchEndSignals();
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Before the video driver's own handler, which passes on to it what it does not handle.
  DisplayLoss::WatchX();
  if (!StartVideo()) {
    DisplayLoss::StopWatchingX();
    ReleaseEndSignals();
    return SessionStart::NoDisplay;
  }
  if (SDL_InitSubSystem(kServices & ~SDL_INIT_VIDEO) != 0) {
    WriteLogLine(std::string("The window system cannot start: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    DisplayLoss::StopWatchingX();
    ReleaseEndSignals();
    return SessionStart::Failed;
  }
  started = true;
  MarkStartupStep("video");
  return SessionStart::Started;
}

void Session::Stop() {
  if (!started) return;
  ReleaseEndSignals();
  SDL_QuitSubSystem(kServices);
  // The last user of SDL also frees what it keeps for the whole program.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) DisplayLoss::StopWatchingX();
  started = false;
}

void Session::SayDisplayCannotBeUsed(const std::string& reason) {
  WriteLogLine("The game cannot open a window on the display (" + DisplayName() + "): " + reason);
}

bool Session::WindowSystemRunning() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

int Session::TakeEndRequest() { return endRequested.exchange(0); }

void Session::EndThread() { SDL_TLSCleanup(); }

}  // namespace Platform
