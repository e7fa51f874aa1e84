#pragma once
#include <cstdint>
#include <functional>
#include <string>

struct SDL_Window;
struct ImGuiContext;
union SDL_Event;

namespace Platform {

// A secondary window of ours drawn with Dear ImGui in its own OpenGL context, with a
// Japanese face loaded so that the engine's texts show.
class ImGuiWindow {
public:
  ImGuiWindow() = default;
  ~ImGuiWindow();
  ImGuiWindow(const ImGuiWindow&) = delete;
  ImGuiWindow& operator=(const ImGuiWindow&) = delete;

  // Title is cp932; the window's outer top-left corner is placed at (x, y).
  bool Create(const std::string& title, int width, int height, int x, int y);
  void Destroy();
  bool IsOpen() const { return window != nullptr; }
  std::uint32_t Id() const;

  void HandleEvent(const SDL_Event& event);
  // Draws one frame; `content` issues the ImGui calls of the window's body.
  void Render(const std::function<void()>& content);

private:
  SDL_Window* window = nullptr;
  void* glContext = nullptr;
  ImGuiContext* context = nullptr;
};

}  // namespace Platform
