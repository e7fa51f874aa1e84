/*
 * Wraps an SDL OpenGL context. It switches to the context only when it is not already current, and
 * detaches it from the window before deleting it.
 */
#include "platform/GlContext.h"

#include <SDL_video.h>

namespace Platform {

GlContext::~GlContext() {
  if (SDL_GL_GetCurrentContext() == context) SDL_GL_MakeCurrent(window, nullptr);
  SDL_GL_DeleteContext(context);
}

void GlContext::MakeCurrent() const {
  if (SDL_GL_GetCurrentContext() != context) SDL_GL_MakeCurrent(window, context);
}

}  // namespace Platform
