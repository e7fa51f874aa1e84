#include "platform/window/DialogWindow.h"

#include <SDL.h>
#include <imgui.h>
#include <backends/imgui_impl_sdl.h>
#include <backends/imgui_impl_opengl3.h>

#include "platform/text/FontFaces.h"
#include "platform/window/DisplayLoss.h"
#include "util/TextUtility.h"

namespace Platform {
namespace {

// Makes the window's ImGui context current, and its GL context when one is given, and restores
// the previous ones. Where the window cannot take the GL context (another program destroyed it;
// no window is given for one known gone), no GL context is current meanwhile, so that nothing
// drawn reaches the previous one: a failed attempt leaves the GL context bound while SDL still
// holds the previous one current, whose restoring it would then skip.
class ContextScope {
public:
  ContextScope(ImGuiContext* context, SDL_Window* window, void* glContext)
      : previous(ImGui::GetCurrentContext()), previousWindow(SDL_GL_GetCurrentWindow()),
        previousGl(SDL_GL_GetCurrentContext()) {
    ImGui::SetCurrentContext(context);
    if (glContext && (!window || SDL_GL_MakeCurrent(window, glContext) != 0)) SDL_GL_MakeCurrent(nullptr, nullptr);
  }
  ~ContextScope() {
    ImGui::SetCurrentContext(previous);
    if (previousGl) SDL_GL_MakeCurrent(previousWindow, previousGl);
  }
  ContextScope(const ContextScope&) = delete;
  ContextScope& operator=(const ContextScope&) = delete;

private:
  ImGuiContext* previous;
  SDL_Window* previousWindow;
  SDL_GLContext previousGl;
};

}  // namespace

DialogWindow::~DialogWindow() { Destroy(); }

bool DialogWindow::Create(const std::string& title, int width, int height, int x, int y,
                         std::function<void()> onCancel) {
  Destroy();
  cancel = std::move(onCancel);
  // The window holds the video system for its life, whether or not a session runs it.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  videoHeld = true;
  SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
  SDL_GLContext previousGl = SDL_GL_GetCurrentContext();
  window = SDL_CreateWindow(Utility::ToUtf8(title).c_str(), x, y, width, height, SDL_WINDOW_SHOWN | SDL_WINDOW_OPENGL);
  if (window) {
    DisplayLoss::WatchDialog(window);
    int top = 0, left = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, nullptr, nullptr) == 0) SDL_SetWindowPosition(window, x + left, y + top);
    glContext = SDL_GL_CreateContext(window);
  }
  if (previousGl) SDL_GL_MakeCurrent(previousWindow, previousGl);
  if (!glContext) {
    Destroy();
    return false;
  }
  // The first context ImGui creates also becomes its current one; left so, it would stay
  // current, dangling, after Destroy, and ImGui's allocations would count into freed memory.
  ImGuiContext* previous = ImGui::GetCurrentContext();
  context = ImGui::CreateContext();
  ImGui::SetCurrentContext(previous);
  ContextScope scope(context, window, glContext);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  if (std::optional<FontFile> font = ResolveFontFile("MS Shell Dlg")) {
    ImFontConfig config;
    config.FontNo = font->index;
    io.Fonts->AddFontFromFileTTF(font->path.c_str(), 14.0f, &config, io.Fonts->GetGlyphRangesJapanese());
  }
  ImGui_ImplSDL2_InitForOpenGL(window, glContext);
  ImGui_ImplOpenGL3_Init("#version 330 core");
  return true;
}

// A window another program destroyed cannot take the GL context: ImGui's GL objects go with
// the context instead; and the video driver is first told it is hidden, lest it wait on the
// X server for its unmapping as it destroys it.
void DialogWindow::Destroy() {
  if (context) {
    ContextScope scope(context, IsOpen() ? window : nullptr, glContext);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(context);
    context = nullptr;
  }
  if (glContext) SDL_GL_DeleteContext(glContext);
  if (window) {
    DisplayLoss::HideDestroyedDialog(window);
    DisplayLoss::StopWatchingDialog(window);
    SDL_DestroyWindow(window);
  }
  glContext = nullptr;
  window = nullptr;
  if (videoHeld) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  videoHeld = false;
}

bool DialogWindow::IsOpen() const { return window != nullptr && !DisplayLoss::DialogDestroyed(window); }

std::uint32_t DialogWindow::Id() const { return window ? SDL_GetWindowID(window) : 0; }

void DialogWindow::HandleEvent(const SDL_Event& event) {
  if (!context || !IsOpen()) return;
  const bool escape = event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE;
  // A dialog is closed by Escape; the close box the window system adds does the same.
  const bool closeBox = event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE;
  if (escape || closeBox) {
    if (cancel) cancel();
    return;
  }
  ContextScope scope(context, window, nullptr);
  ImGui_ImplSDL2_ProcessEvent(&event);
  input = true;
}

bool DialogWindow::TakeInput() {
  const bool taken = input;
  input = false;
  return taken;
}

void DialogWindow::Render(const std::function<void()>& content) {
  if (!context || !IsOpen()) return;
  ContextScope scope(context, window, glContext);
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  int width = 0, height = 0;
  SDL_GetWindowSize(window, &width, &height);
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(ImVec2(static_cast<float>(width), static_cast<float>(height)));
  ImGui::Begin("##body", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings);
  content();
  ImGui::End();
  ImGui::Render();
  // The body window covers the whole client area, so nothing needs clearing.
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  SDL_GL_SwapWindow(window);
}

void DialogWindow::Label(const std::string& text) { ImGui::TextUnformatted(Utility::ToUtf8(text).c_str()); }

void DialogWindow::SameLine(float x) { ImGui::SameLine(x); }

bool DialogWindow::Button(const std::string& caption) { return ImGui::Button(Utility::ToUtf8(caption).c_str()); }

void DialogWindow::TextBox(const char* id, const std::string& text, float height, bool scrollToEnd) {
  ImGui::BeginChild(id, ImVec2(0, height), true);
  ImGui::TextUnformatted(Utility::ToUtf8(text).c_str());
  if (scrollToEnd) ImGui::SetScrollHereY(1.0f);
  ImGui::EndChild();
}

void DialogWindow::BeginGroup(const char* id, float width) { ImGui::BeginChild(id, ImVec2(width, 0), true); }

void DialogWindow::EndGroup() { ImGui::EndChild(); }

void DialogWindow::DropDown(int id, const std::vector<std::string>& names, std::string& selected, float width) {
  ImGui::PushID(id);
  ImGui::SetNextItemWidth(width);
  if (ImGui::BeginCombo("##list", Utility::ToUtf8(selected).c_str())) {
    for (const std::string& name : names)
      if (ImGui::Selectable(Utility::ToUtf8(name).c_str(), name == selected)) selected = name;
    ImGui::EndCombo();
  }
  ImGui::PopID();
}

float DialogWindow::Width() const { return ImGui::GetWindowWidth(); }

}  // namespace Platform
