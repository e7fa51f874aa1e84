/*
 * Starts and stops SDL's video, event and timer subsystems as one unit; Start and Stop each do
 * nothing when the session is already in that state.
 */
#include "platform/Session.h"

#include <SDL.h>

#include <string>

#include "platform/LogOutput.h"
#include "platform/StartupTrace.h"

namespace Platform {

namespace {

constexpr Uint32 kServices = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER;

}  // namespace

Session::~Session() { Stop(); }

void Session::SetApplicationName(const char* name) { SDL_SetHint(SDL_HINT_APP_NAME, name); }

bool Session::Start() {
  if (started) return true;
  // On failure `started` stays false, so a later Start tries again.
  if (SDL_InitSubSystem(kServices) != 0) {
    WriteLogLine(std::string("The window system cannot start: ") + SDL_GetError());
    return false;
  }
  started = true;
  MarkStartupStep("video");
  return true;
}

void Session::Stop() {
  if (!started) return;
  SDL_QuitSubSystem(kServices);
  // The last user of SDL also frees what it keeps for the whole program.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  started = false;
}

// Reads SDL's own state, so it also sees the video subsystem started outside any session.
bool Session::WindowSystemRunning() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

}  // namespace Platform
