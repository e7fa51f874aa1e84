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

bool Session::Start() {
  if (started) return true;
  CatchEndSignals();
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(kServices) != 0) {
    WriteLogLine(std::string("The window system cannot start: ") + SDL_GetError());
    ReleaseEndSignals();
    return false;
  }
  started = true;
  MarkStartupStep("video");
  return true;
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
