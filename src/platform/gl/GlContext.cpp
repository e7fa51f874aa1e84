/*
 * Wraps an SDL OpenGL context and its window. The class makes the context current, swaps the
 * window, and on X11 finds the display and window. With those, WindowSize can ask the X server for
 * the window's size, and ShowRegion can copy one rectangle of the back buffer when GLX names the
 * MESA copy extension. The class also keeps, per texture, the stamp of its last opaque upload, so
 * HoldsOpaquePicture can tell whether a draw of that texture hides what lies under it. Requests to
 * carry out draws are passed on to whatever PendingDraws was registered last.
 */
#include "platform/gl/GlContext.h"

#include <SDL_syswm.h>
#include <SDL_video.h>

#include <cstring>

#include "platform/gl/DeviceTexture.h"
#include "platform/gl/PendingDraws.h"

namespace Platform {

GlContext::GlContext(SDL_Window* window, void* context) : window(window), context(context) {
  const char* driver = SDL_GetCurrentVideoDriver();
  // Only the driver names "offscreen" and "dummy" count as unseen; a null driver name leaves
  // `unseen` false.
  unseen = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
  FindXWindow();
}

// The X window under the context, and the copy of a part of the back buffer, which only a
// context of GLX whose extensions name it has.
void GlContext::FindXWindow() {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  // On any early return, `display` stays null and `copySubBuffer` stays unset, so WindowSize falls
  // back to SDL and ShowRegion returns false.
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  display = info.info.x11.display;
  drawable = info.info.x11.window;
  using QueryExtensions = const char* (*)(void* display, int screen);
  auto query = reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
  auto copy = reinterpret_cast<CopySubBuffer>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
  const char* extensions = query ? query(info.info.x11.display, DefaultScreen(info.info.x11.display)) : nullptr;
  // The copy is taken only when both the function's address and the extension string are present,
  // and the string names the extension.
  if (copy && extensions && std::strstr(extensions, "GLX_MESA_copy_sub_buffer")) copySubBuffer = copy;
#endif
}

void GlContext::WindowSize(int& width, int& height) const {
#if defined(SDL_VIDEO_DRIVER_X11)
  ::Window root = 0;
  int x = 0, y = 0;
  unsigned int w = 0, h = 0, border = 0, depth = 0;
  // XGetGeometry returns zero when it fails; the SDL drawable size below is used then.
  if (display && XGetGeometry(static_cast<Display*>(display), drawable, &root, &x, &y, &w, &h, &border, &depth)) {
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return;
  }
#endif
  SDL_GL_GetDrawableSize(window, &width, &height);
}

GlContext::~GlContext() {
  // Releases the context before deleting it when it is current on this thread.
  if (SDL_GL_GetCurrentContext() == context) SDL_GL_MakeCurrent(window, nullptr);
  SDL_GL_DeleteContext(context);
}

void GlContext::MakeCurrent() const {
  // Skips the rebind when the context is already current.
  if (SDL_GL_GetCurrentContext() != context) SDL_GL_MakeCurrent(window, context);
}

void GlContext::Swap() const { SDL_GL_SwapWindow(window); }

bool GlContext::ShowRegion(int x, int y, int width, int height) const {
  // Callers check this result and fall back to a full Swap.
  if (!copySubBuffer) return false;
  copySubBuffer(display, drawable, x, y, width, height);
  return true;
}

void GlContext::CarryOutDrawsUsing(const DeviceTexture& texture) const {
  if (pending) pending->CarryOutDrawsUsing(texture);
}

}  // namespace Platform

namespace Platform {

void GlContext::NoteUpload(const DeviceTexture& texture, bool opaque) {
  if (opaque)
    opaqueUploads[&texture] = texture.Stamp();
  else
    opaqueUploads.erase(&texture);
}

bool GlContext::HoldsOpaquePicture(const DeviceTexture& texture) const {
  // A format without alpha always samples with alpha 1, whatever was uploaded.
  if (texture.Format() == PixelFormat::X8R8G8B8) return true;
  // Draws change a render target's pixels under the same stamp.
  if (texture.IsRenderTarget()) return false;
  auto found = opaqueUploads.find(&texture);
  // Opaque only while the stamp noted at the upload still matches the texture's stamp. For
  // example, an upload noted at stamp 5 gives false once the stamp reads 6.
  return found != opaqueUploads.end() && found->second == texture.Stamp();
}

}  // namespace Platform
