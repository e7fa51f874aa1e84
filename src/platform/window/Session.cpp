#include "platform/window/Session.h"

#include <SDL.h>
#include <signal.h>

#include <atomic>
#include <cstdlib>
#include <iterator>
#include <string>

#include "platform/system/LogOutput.h"
#include "platform/system/StartupTrace.h"

namespace Platform {

namespace {

constexpr Uint32 kServices = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER;
constexpr int kEndSignals[] = {SIGTERM, SIGINT};

// Set by the signal handler, taken by the message loop.
std::atomic<bool> endRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler may only touch a lock-free flag");
struct sigaction previousActions[std::size(kEndSignals)];

void RequestEnd(int) { endRequested = true; }

bool Named(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && value[0] != '\0';
}

// The display the game was asked to show itself on, as the environment names it.
std::string DisplayName() {
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (Named(variable)) return std::string(variable) + "=" + std::getenv(variable);
  return "no display named";
}

// A driver that shows nothing a player could see.
bool Unseen(const std::string& driver) { return driver == "offscreen" || driver == "dummy" || driver == "evdev"; }

// Whether SDL_VIDEODRIVER names the driver (it may list several, comma separated).
bool AskedFor(const std::string& driver) {
  if (!Named("SDL_VIDEODRIVER")) return false;
  const std::string list = std::string(",") + std::getenv("SDL_VIDEODRIVER") + ",";
  return list.find("," + driver + ",") != std::string::npos;
}

void SayDisplayCannotBeUsed(const std::string& reason) {
  WriteLogLine("The game cannot open a window on the display (" + DisplayName() + "): " + reason);
}

// The video services on a driver a player can see, or on the one the environment chose by
// name; without it SDL would fall back to a driver that shows nothing, and the game would
// run unseen.
bool StartVideo() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    SayDisplayCannotBeUsed(SDL_GetError());
    return false;
  }
  const char* current = SDL_GetCurrentVideoDriver();
  const std::string driver = current ? current : "";
  if (Unseen(driver) && !AskedFor(driver)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SayDisplayCannotBeUsed("no window system answers there");
    return false;
  }
  return true;
}

// Ours, installed before SDL starts: SDL keeps a handler it finds and does not turn the
// signals into a close request, which would only ask the player.
void CatchEndSignals() {
  endRequested = false;
  for (std::size_t i = 0; i < std::size(kEndSignals); ++i) {
    struct sigaction action {};
    action.sa_handler = RequestEnd;
    sigemptyset(&action.sa_mask);
    sigaction(kEndSignals[i], &action, &previousActions[i]);
  }
}

void ReleaseEndSignals() {
  for (std::size_t i = 0; i < std::size(kEndSignals); ++i) sigaction(kEndSignals[i], &previousActions[i], nullptr);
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
  if (!StartVideo()) {
    ReleaseEndSignals();
    return SessionStart::NoDisplay;
  }
  if (SDL_InitSubSystem(kServices & ~SDL_INIT_VIDEO) != 0) {
    WriteLogLine(std::string("The window system cannot start: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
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
  started = false;
}

bool Session::WindowSystemRunning() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

bool Session::TakeEndRequest() { return endRequested.exchange(false); }

}  // namespace Platform
