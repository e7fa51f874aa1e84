#pragma once

struct SDL_Window;

namespace Platform {

class DeviceTexture;
class PendingDraws;

// The graphics device's own OpenGL context over the main window. Other windows of the
// program have contexts of their own, so every user makes this one current first.
class GlContext {
public:
  GlContext(SDL_Window* window, void* context) : window(window), context(context) {}
  ~GlContext();
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;

  void MakeCurrent() const;
  SDL_Window* Window() const { return window; }

  // The device that records draws on this context; null when none does.
  void SetPendingDraws(PendingDraws* draws) { pending = draws; }
  void CarryOutDrawsUsing(const DeviceTexture& texture) const;

private:
  SDL_Window* window;
  void* context;
  PendingDraws* pending = nullptr;
};

}  // namespace Platform
