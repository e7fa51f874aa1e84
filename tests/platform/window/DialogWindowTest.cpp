#include "platform/window/DialogWindow.h"
#include "platform/window/Session.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>

namespace {

// Whatever ImGui and OpenGL contexts the caller had current stay current through the
// dialog's whole life, and none of the dialog's own is left behind once it is gone.
class DialogWindowTest : public testing::TestWithParam<bool> {
protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    main = SDL_CreateWindow("main", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(main, nullptr) << SDL_GetError();
    mainGl = SDL_GL_CreateContext(main);
    ASSERT_NE(mainGl, nullptr) << SDL_GetError();
    if (GetParam()) host = ImGui::CreateContext();
    ImGui::SetCurrentContext(host);
  }
  void TearDown() override {
    if (host) ImGui::DestroyContext(host);
    if (mainGl) SDL_GL_DeleteContext(mainGl);
    if (main) SDL_DestroyWindow(main);
    SDL_Quit();
  }
  void ExpectCallersContexts(const char* step) const {
    EXPECT_EQ(ImGui::GetCurrentContext(), host) << step;
    EXPECT_EQ(SDL_GL_GetCurrentContext(), mainGl) << step;
  }

  SDL_Window* main = nullptr;
  SDL_GLContext mainGl = nullptr;
  ImGuiContext* host = nullptr;
};

TEST_P(DialogWindowTest, TheCallersContextsStayCurrentAndNoneOfTheDialogsIsLeft) {
  Platform::DialogWindow dialog;
  ASSERT_TRUE(dialog.Create("debug", 200, 120, 0, 0, nullptr));
  ExpectCallersContexts("after Create");
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  dialog.HandleEvent(event);
  ExpectCallersContexts("after HandleEvent");
  dialog.Render([&] { dialog.Label("label"); });
  ExpectCallersContexts("after Render");
  dialog.Destroy();
  ExpectCallersContexts("after Destroy");
}

// The debug window may open before the game's session runs (or in tools without one): it
// holds the window system for as long as it lives and leaves it as it found it.
TEST(DialogWindowLifetime, ADialogOpenedWithoutASessionLeavesTheWindowSystemStopped) {
  ASSERT_FALSE(Platform::Session::WindowSystemRunning());
  {
    Platform::DialogWindow dialog;
    ASSERT_TRUE(dialog.Create("debug", 200, 120, 0, 0, nullptr));
    EXPECT_TRUE(Platform::Session::WindowSystemRunning());
  }
  EXPECT_FALSE(Platform::Session::WindowSystemRunning());
}

INSTANTIATE_TEST_SUITE_P(CallerImGui, DialogWindowTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Own" : "None"; });

}  // namespace
