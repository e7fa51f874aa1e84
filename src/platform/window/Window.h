#pragma once
#include <cstdint>
#include <string>

struct SDL_Window;

namespace Platform {

// The main window: a fixed client size, caption and minimise box, not resizable,
// centred on the desktop when created. Texts are cp932.
class Window {
public:
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  bool Create(const std::string& title, int clientWidth, int clientHeight);
  void Destroy();
  void Show();
  void SetTitle(const std::string& title);
  std::string GetTitle() const;
  // Changes the client size and keeps the position.
  void SetClientSize(int width, int height);
  void GetClientSize(int& width, int& height) const;
  void GetPosition(int& x, int& y) const;
  // The outer rectangle, decorations included.
  void GetFrameRect(int& x, int& y, int& width, int& height) const;

  // Where the input method places its composition and candidates: the rectangle of the
  // field being typed into, in client pixels.
  void SetInputMethodRect(int x, int y, int width, int height);
  void GetInputMethodRect(int& x, int& y, int& width, int& height) const;

  SDL_Window* Handle() const { return window; }
  std::uint32_t Id() const;
  // How many requests the program has sent the window system over the window's connection
  // so far; false where the video driver does not tell (every one but X11).
  bool RequestsSent(std::uint64_t& count) const;

private:
  SDL_Window* window = nullptr;
  int inputMethodRect[4] = {0, 0, 0, 0};
};

}  // namespace Platform
