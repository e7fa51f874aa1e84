/*
 * Implements the headless graphics fixture: a scene registered under one name whose Render runs
 * whatever function a test hands it, plus helpers around it. Start brings up the session, the game
 * folder and its settings, the window, DirectXGraphics and the SceneManager in that order, and
 * TearDown releases them in reverse. DrawFrame puts the test's drawing into the current scene and
 * drives the scene manager's Draw until a frame is really drawn. The read helpers copy the screen
 * target or the back buffer back as 4-byte pixels, and test images are made once per process by a
 * tool, then copied into the game's texture folder as needed.
 */
#include "graphics/GraphicsTestBase.h"

#include <cstdlib>
#include <filesystem>

#include "harness/ToolRunner.h"
#include "io/FileManager.h"
#include "scenes/Scene.h"
#include "settings/SettingManager.h"
#include "support/LogText.h"
#include "support/TestFolder.h"
#include "util/TextUtility.h"
#include "variables/Preference.h"

namespace {

constexpr const char* kSceneName = "GraphicsTestScene";

class GraphicsTestScene : public Scenes::Scene {
public:
  void Render() override {
    // Between DrawFrame calls `render` is empty, and the scene adds nothing to the frame.
    if (render) render();
  }
  std::function<void()> render;
};

// Registered under kSceneName, so Start can name it as the start scene.
ORVANE_REGISTER(Scenes::SceneRegistrar, kSceneName, &Scenes::MakeScene<GraphicsTestScene>);

}  // namespace

std::string GraphicsTestBase::imageFolder;

void GraphicsTestBase::SetUpTestSuite() {
  // imageFolder is static, so the tool runs once per process and later suites reuse its images.
  if (!imageFolder.empty()) return;
  imageFolder = TestSupport::TestRoot() + "graphics-images";
  ASSERT_TRUE(RunTool("make_test_images.py", {imageFolder}));
}

void GraphicsTestBase::SetFullscreenOption(int value) { Variable::Preference::GetInstance()->fullscreen = value; }

std::string GraphicsTestBase::Image(const std::string& name) { return imageFolder + "/" + name; }

void GraphicsTestBase::InstallTexture(const std::string& source, const std::string& relative) const {
  // The texture folder plus the relative path. Parent folders are created first so that nested
  // paths such as "Adv/first.png" can be copied, and any earlier copy is overwritten.
  const std::filesystem::path target =
      Utility::ToUtf8(IO::FileManager::GetInstance()->GetPath(IO::Texture)) + relative;
  std::filesystem::create_directories(target.parent_path());
  std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing);
}

void GraphicsTestBase::Start(int width, int height, int fullscreen) {
  gameWidth = width;
  gameHeight = height;
  ASSERT_EQ(session.Start(), Platform::SessionStart::Started);
  folder = std::make_unique<TestSupport::GameFolder>();
  auto& system = folder->settingManager->system;
  // The settings are written before the window and graphics exist. The window is created at
  // 1024x576 whatever the game size, and the first Draw then resizes it to the game size.
  system.window.size = {width, height};
  system.gameFps = 60;
  system.startSceneName = kSceneName;
  ASSERT_TRUE(window.Create("", 1024, 576));
  graphics = std::make_unique<Drawing::DirectXGraphics>();
  ASSERT_TRUE(graphics->Initialize(&window, width, height));
  scenes = std::make_unique<Scenes::SceneManager>();
  scenes->Initialize();
  SetFullscreenOption(fullscreen);
}

void GraphicsTestBase::TearDown() {
  // An ASSERT in Start returns early, so any member may still be null here; hence the checks
  // before Finalize and Release.
  if (scenes) scenes->Finalize();
  scenes.reset();
  if (graphics) graphics->Release();
  graphics.reset();
  window.Destroy();
  folder.reset();
  session.Stop();
}

void GraphicsTestBase::DrawFrame(const std::function<void()>& render) {
  auto* scene = dynamic_cast<GraphicsTestScene*>(scenes->currentScene);
  ASSERT_NE(scene, nullptr);
  scene->render = render;
  // A first frame, or one with a reset pending, only resets the device and returns 0, so one extra
  // Draw goes first. The asserted Draw that returns 1 is then the frame that ran `render`.
  if (scenes->deviceReady != 1 || Drawing::DirectXGraphics::GetInstance()->resetPending) scenes->Draw();
  ASSERT_EQ(scenes->deviceReady, 1);
  ASSERT_EQ(scenes->Draw(), 1);
  // Cleared so that later frames never call the lambda or the references it captured.
  scene->render = nullptr;
}

std::vector<std::uint8_t> GraphicsTestBase::Drawn(const std::function<void()>& render) {
  DrawFrame(render);
  return ReadTarget();
}

std::vector<std::uint8_t> GraphicsTestBase::ReadTarget() const {
  std::vector<std::uint8_t> pixels;
  EXPECT_TRUE(graphics->device->GetRenderTargetData(*graphics->screen->target, pixels));
  return pixels;
}

std::vector<std::uint8_t> GraphicsTestBase::ReadBackBuffer() const {
  std::vector<std::uint8_t> pixels;
  EXPECT_TRUE(graphics->device->GetRenderTargetData(*graphics->device->GetBackBuffer(), pixels));
  return pixels;
}

GraphicsTestBase::Rgba GraphicsTestBase::At(const std::vector<std::uint8_t>& pixels, int width, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
  // Bytes are stored B, G, R, A, and rows are taken as width × 4 bytes apart.
  return Rgba{pixels[i + 2], pixels[i + 1], pixels[i], pixels[i + 3]};
}

int GraphicsTestBase::CountPixels(const std::vector<std::uint8_t>& pixels, int left, int top, int width, int height,
                                  const std::function<bool(const Rgba&)>& test) const {
  int count = 0;
  for (int y = top; y < top + height; ++y)
    for (int x = left; x < left + width; ++x) count += test(TargetAt(pixels, x, y)) ? 1 : 0;
  return count;
}

// The text of every log line recorded since the last ClearLog.
std::string GraphicsTestBase::Log() const { return TestSupport::LogText(log); }

void GraphicsTestBase::ClearLog() { log.Clear(); }
