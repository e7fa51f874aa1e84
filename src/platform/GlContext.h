#pragma once

struct SDL_Window;

namespace Platform {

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

private:
  SDL_Window* window;
  void* context;
};

}  // namespace Platform
