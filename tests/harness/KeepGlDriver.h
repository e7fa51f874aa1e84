#pragma once
#include <dlfcn.h>

// SDL unloads the GL driver when it quits, which leaves the driver's own allocations
// unreachable and unnamed; kept loaded, the leak checker sees them as the driver's.
inline void KeepGlDriverLoaded() {
  for (const char* library : {"libEGL.so.1", "libGL.so.1", "libEGL_mesa.so.0", ORVANE_SOFTWARE_GL_DRIVER})
    dlopen(library, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
}
