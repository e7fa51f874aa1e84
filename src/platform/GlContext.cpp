#include "platform/GlContext.h"

#include <SDL_video.h>
#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

namespace Platform {

GlContext::~GlContext() {
  if (SDL_GL_GetCurrentContext() == context) SDL_GL_MakeCurrent(window, nullptr);
  SDL_GL_DeleteContext(context);
}

void GlContext::MakeCurrent() const {
  if (SDL_GL_GetCurrentContext() != context) SDL_GL_MakeCurrent(window, context);
}

void GlContext::KeepDriverLoaded() {
  std::vector<std::string> driver;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* found) {
        std::string name = info->dlpi_name ? info->dlpi_name : "";
        for (const char* part : {"_dri.so", "libEGL_mesa", "libGLX_mesa", "libgallium"})
          if (name.find(part) != std::string::npos) static_cast<std::vector<std::string>*>(found)->push_back(name);
        return 0;
      },
      &driver);
  // The handles are never closed on purpose.
  for (const std::string& name : driver) dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace Platform
