#include "harness/Harness.h"

#include <fstream>

#include "app/OrvaneApp.h"
#include "graphics/DirectXGraphics.h"
#include "platform/ImageCodec.h"
#include "platform/Folders.h"

Harness::Harness(const std::string& executableFolder) { Platform::OverrideExecutableFolder(executableFolder); }

Harness::~Harness() {
  Stop();
  Platform::OverrideExecutableFolder("");
}

bool Harness::Start() {
  running = theApp.InitInstance();
  if (!running) theApp.ExitInstance();
  return running;
}

void Harness::RunFrames(int count, unsigned millisecondsPerFrame) {
  for (int i = 0; i < count && running; ++i) {
    clock.Advance(millisecondsPerFrame);
    theApp.RunOnce();
    running = theApp.GetMainWnd() && theApp.GetMainWnd()->IsWindowAlive();
  }
}

void Harness::Stop() {
  if (CMainFrame* frame = theApp.GetMainWnd(); frame && frame->IsWindowAlive()) {
    frame->closeAllowed = 1;
    frame->OnClose();
  }
  if (running || theApp.GetMainWnd()) theApp.ExitInstance();
  running = false;
}

bool Harness::ReadScreen(std::vector<std::uint8_t>& pixels, int& width, int& height) const {
  auto* graphics = Drawing::DirectXGraphics::GetInstance();
  if (!graphics || !graphics->device || !graphics->screen || !graphics->screen->target) return false;
  const auto& target = *graphics->screen->target;
  if (!graphics->device->GetRenderTargetData(target, pixels)) return false;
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
  return static_cast<bool>(out);
}
