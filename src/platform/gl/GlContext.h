#pragma once

#include <cstdint>
#include <unordered_map>

struct SDL_Window;

namespace Platform {

class DeviceTexture;
class PendingDraws;

// The graphics device's own OpenGL context over the main window. Other windows of the
// program have contexts of their own, so every user makes this one current first.
class GlContext {
public:
  GlContext(SDL_Window* window, void* context);
  ~GlContext();
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;

  void MakeCurrent() const;
  SDL_Window* Window() const { return window; }

  // Shows the window's back buffer.
  void Swap() const;
  // Shows a rectangle of the back buffer (window coordinates, rows from the bottom) and
  // leaves the rest of the window as it was; false where the window system offers no
  // such copy, and nothing is shown then.
  bool ShowRegion(int x, int y, int width, int height) const;
  bool CanShowRegion() const { return copySubBuffer != nullptr; }
  // The size the window has now, in pixels. On X it is asked of the X server: SDL takes a
  // request for full screen as carried out before a window manager carried it out, and
  // when there is none to do so.
  void WindowSize(int& width, int& height) const;
  // Whether the window is on a video driver that shows nothing (the offscreen one).
  bool Unseen() const { return unseen; }

  // The device that records draws on this context; null when none does.
  void SetPendingDraws(PendingDraws* draws) { pending = draws; }
  void CarryOutDrawsUsing(const DeviceTexture& texture) const;

  // Whether every texel of a texture samples with alpha 1, as its pixels were last
  // uploaded: a draw of it can hide what lies under it.
  void NoteUpload(const DeviceTexture& texture, bool opaque);
  void ForgetTexture(const DeviceTexture& texture) { opaqueUploads.erase(&texture); }
  bool HoldsOpaquePicture(const DeviceTexture& texture) const;

private:
  // X11's copy of a part of the back buffer into the window, which Mesa's software
  // renderer offers: only the changed pixels travel to the X server.
  using CopySubBuffer = void (*)(void* display, unsigned long drawable, int x, int y, int width, int height);
  void FindXWindow();

  SDL_Window* window;
  void* context;
  CopySubBuffer copySubBuffer = nullptr;
  bool unseen = false;
  void* display = nullptr;
  unsigned long drawable = 0;
  PendingDraws* pending = nullptr;
  // The stamp of each texture's last upload that was opaque throughout.
  std::unordered_map<const DeviceTexture*, std::uint64_t> opaqueUploads;
};

}  // namespace Platform
