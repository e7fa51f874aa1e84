/*
 * Runs the engine's app object headless for tests. The constructor points the platform at a game
 * folder, and Start initializes the app; each frame then advances the fake clock before one
 * RunOnce. Running stays true only while the main window is alive, so RunFrames, RunUntil and
 * Click stop stepping once the game has closed. Stop closes the window as an allowed close and
 * exits the app, and the destructor calls it before clearing the folder override.
 */
#include "harness/Harness.h"

#include <fstream>

#include "app/OrvaneApp.h"
#include "graphics/DirectXGraphics.h"
#include "graphics/TextureBoardManager.h"
#include "objects/ColorBoard.h"
#include "objects/Layer.h"
#include "objects/ObjectManager.h"
#include "platform/gl/ImageCodec.h"
#include "platform/system/Folders.h"

// All four corner colours of the blank board's vertex are set to one value, so the board is filled
// evenly with that colour.
void AddColourBackground(Objects::ObjectManager& stage, std::uint32_t colour) {
  auto background = std::make_unique<Objects::ColorBoard>();
  background->board = Drawing::TextureBoardManager::GetInstance()->CreateBlankBoard(1024, 576, 0);
  auto& vertex = *background->board->vertex;
  vertex.colorLeftTop = vertex.colorLeftBottom = vertex.colorRightTop = vertex.colorRightBottom = colour;
  stage.Add(std::move(background), Objects::BackgroundLower);
}

Harness::Harness(const std::string& executableFolder) { Platform::OverrideExecutableFolder(executableFolder); }

Harness::~Harness() {
  Stop();
  Platform::OverrideExecutableFolder("");
}

bool Harness::Start() {
  running = theApp.InitInstance();
  // A failed InitInstance is exited here, so Stop later sees running false.
  if (!running) theApp.ExitInstance();
  return running;
}

void Harness::RunFrames(int count, unsigned millisecondsPerFrame) {
  for (int i = 0; i < count && running; ++i) {
    clock.Advance(millisecondsPerFrame);
    theApp.RunOnce();
    // Checked after every frame; once the window is gone, this and later calls run no more frames.
    running = theApp.GetMainWnd() && theApp.GetMainWnd()->IsWindowAlive();
  }
}

bool Harness::RunUntil(const std::function<bool()>& condition, int maxFrames) {
  for (int frame = 0; frame < maxFrames; ++frame) {
    if (condition()) return true;
    RunFrames(1);
  }
  // One last check after the final frame; with maxFrames 0 the condition is checked once and no
  // frame runs.
  return condition();
}

void Harness::Click(int x, int y) {
  input->MoveCursor(x, y);
  RunFrames(1);
  input->PressButton(0);
  RunFrames(1);
  input->ReleaseButton(0);
  RunFrames(1);
}

void Harness::Stop() {
  if (CMainFrame* frame = theApp.GetMainWnd(); frame && frame->IsWindowAlive()) {
    frame->closeAllowed = 1;
    frame->OnClose();
  }
  // Exits when the frame still exists even though running is already false, for example after the
  // game closed its own window.
  if (running || theApp.GetMainWnd()) theApp.ExitInstance();
  running = false;
}

bool Harness::ReadScreen(std::vector<std::uint8_t>& pixels, int& width, int& height) const {
  auto* graphics = Drawing::DirectXGraphics::GetInstance();
  if (!graphics || !graphics->device || !graphics->screen || !graphics->screen->target) return false;
  const auto& target = *graphics->screen->target;
  if (!graphics->device->GetRenderTargetData(target, pixels)) return false;
  // Every fourth byte from index 3 is alpha; it is set opaque whatever the target held.
  for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  width = target.Width();
  height = target.Height();
  return true;
}

bool Harness::SaveScreenPng(const std::string& path) const {
  std::vector<std::uint8_t> pixels, png;
  int width = 0, height = 0;
  if (!ReadScreen(pixels, width, height) || !Platform::EncodePng(pixels.data(), width, height, png)) return false;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // The stream state reports a failed open or a failed write.
  return static_cast<bool>(out);
}
