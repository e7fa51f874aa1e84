#include "platform/gl/GlFunctions.h"

#include <SDL_video.h>

namespace Platform::Gl {

#define ORVANE_GL_DEFINE(type, name) type name = nullptr;
ORVANE_GL_FUNCTIONS(ORVANE_GL_DEFINE)
#undef ORVANE_GL_DEFINE

bool Load() {
  bool complete = true;
#define ORVANE_GL_LOAD(type, name)                                       \
  name = reinterpret_cast<type>(SDL_GL_GetProcAddress(#name));           \
  complete = complete && name != nullptr;
  ORVANE_GL_FUNCTIONS(ORVANE_GL_LOAD)
#undef ORVANE_GL_LOAD
  return complete;
}

void ClearErrors() {
  // Bounded: a lost context may report its loss on every call.
  for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
  }
}

}  // namespace Platform::Gl
