#include "platform/gl/GlContext.h"

#include <SDL_video.h>

#include "platform/gl/PendingDraws.h"

namespace Platform {

GlContext::~GlContext() {
  if (SDL_GL_GetCurrentContext() == context) SDL_GL_MakeCurrent(window, nullptr);
  SDL_GL_DeleteContext(context);
}

void GlContext::MakeCurrent() const {
  if (SDL_GL_GetCurrentContext() != context) SDL_GL_MakeCurrent(window, context);
}

void GlContext::CarryOutDrawsUsing(const DeviceTexture& texture) const {
  if (pending) pending->CarryOutDrawsUsing(texture);
}

}  // namespace Platform
