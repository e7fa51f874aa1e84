#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct SDL_Window;
struct ImGuiContext;
union SDL_Event;

namespace Platform {

// A secondary window of ours, a dialog drawn with Dear ImGui in its own OpenGL context,
// with a Japanese face loaded so that the engine's texts show.
class DialogWindow {
public:
  DialogWindow() = default;
  ~DialogWindow();
  DialogWindow(const DialogWindow&) = delete;
  DialogWindow& operator=(const DialogWindow&) = delete;

  // Title is cp932; the window's outer top-left corner is placed at (x, y). Escape and
  // the close box call `onCancel`, as a dialog's cancel does.
  bool Create(const std::string& title, int width, int height, int x, int y, std::function<void()> onCancel);
  void Destroy();
  // False too once another program destroyed the window: it is gone for the game, which
  // destroys it in turn, as when it was closed.
  bool IsOpen() const;
  std::uint32_t Id() const;

  // The event pump hands over the events of this window.
  void HandleEvent(const SDL_Event& event);
  // True once after input reached the window's controls since the last call.
  bool TakeInput();
  // Draws one frame; `content` places the controls of the window's body.
  void Render(const std::function<void()>& content);

  // Controls, placed from inside Render's content; texts are cp932.
  void Label(const std::string& text);
  // The next control goes on the same line, at `x` when it is given.
  void SameLine(float x = 0.0f);
  // True when it was clicked.
  bool Button(const std::string& caption);
  // Read-only text in a box of that height, scrolled to its end when asked.
  void TextBox(const char* id, const std::string& text, float height, bool scrollToEnd);
  // A framed group of controls of that width (the rest of the window when 0).
  void BeginGroup(const char* id, float width);
  void EndGroup();
  // A drop-down list of `names`; `selected` takes the name picked.
  void DropDown(int id, const std::vector<std::string>& names, std::string& selected, float width);
  float Width() const;

private:
  SDL_Window* window = nullptr;
  void* glContext = nullptr;
  ImGuiContext* context = nullptr;
  std::function<void()> cancel;
  bool input = false;
  bool videoHeld = false;
};

}  // namespace Platform
