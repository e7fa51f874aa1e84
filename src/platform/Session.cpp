#include "platform/Session.h"

#include <SDL.h>

#include <string>

#include "platform/LogOutput.h"

namespace Platform {

Session::~Session() { Stop(); }

void Session::SetApplicationName(const char* name) { SDL_SetHint(SDL_HINT_APP_NAME, name); }

bool Session::Start() {
  if (started) return true;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    WriteLogLine(std::string("The window system cannot start: ") + SDL_GetError());
    return false;
  }
  started = true;
  return true;
}

void Session::Stop() {
  if (!started) return;
  SDL_Quit();
  started = false;
}

}  // namespace Platform
