/*
 * Owns the display adapter, the device and the screen's render target. Initialize creates a
 * windowed device at the game size, but only on a 32-bit X8R8G8B8 desktop. ResetDevice rebuilds
 * the present parameters from the fullscreen preference, resets the device (twice when a
 * full-screen window has another size) and makes the target again. Parameter changes and
 * NoteWindowSize set resetPending, and ResetDevice clears it. CaptureScreen copies the target into
 * a new texture with alpha forced opaque.
 */
#include "graphics/DirectXGraphics.h"

#include "debug/DebugManager.h"
#include "debug/DebugNote.h"
#include "platform/window/Window.h"
#include "variables/Preference.h"

namespace Drawing {
namespace {

// Without preferences the display is windowed.
int FullscreenOption() {
  auto* preference = Variable::Preference::GetInstance();
  return preference ? preference->fullscreen : 0;
}

}  // namespace

DirectXGraphics::~DirectXGraphics() { Release(); }

bool DirectXGraphics::Initialize(Platform::Window* window, int width, int height) {
  gameWidth = width;
  gameHeight = height;
  view = window;
  direct3D = Platform::DisplayAdapter::Create(window ? window->Handle() : nullptr);
  // When the adapter cannot be created, no device exists and Initialize fails.
  if (!direct3D) return false;
  Platform::DisplayMode desktop;
  // Only an X8R8G8B8 desktop is accepted.
  if (!direct3D->GetAdapterDisplayMode(desktop) || desktop.Format != Platform::PixelFormat::X8R8G8B8) return false;

  // Always starts windowed at the game size, whatever the preference says.
  FillParameters(gameWidth, gameHeight, desktop.Format, 1);
  displayWidth = gameWidth;
  displayHeight = gameHeight;
  Platform::DeviceResult result;
  device = direct3D->CreateDevice(presentParameters, result);

  // The screen is made even when device creation failed; the return value reports the device
  // alone.
  screen = std::make_unique<Screen>();
  Screen::Create(device.get(), screen.get());
  return device != nullptr;
}

void DirectXGraphics::FillParameters(int width, int height, Platform::PixelFormat format, int windowed) {
  // Clears every field so nothing from an earlier mode carries over.
  presentParameters = Platform::PresentParameters{};
  presentParameters.BackBufferWidth = width;
  presentParameters.BackBufferHeight = height;
  presentParameters.BackBufferFormat = format;
  presentParameters.BackBufferCount = 1;
  presentParameters.SwapEffect = Platform::SwapEffectKind::Discard;
  presentParameters.hDeviceWindow = view ? view->Handle() : nullptr;
  presentParameters.Windowed = windowed;
  presentParameters.Flags = Platform::kPresentFlagLockableBackBuffer;
  presentParameters.PresentationInterval = Platform::kPresentIntervalDefault;
}

void DirectXGraphics::SetWindowedParameters() {
  Platform::DisplayMode desktop;
  if (direct3D) direct3D->GetAdapterDisplayMode(desktop);
  FillParameters(gameWidth, gameHeight, desktop.Format, 1);
  displayWidth = gameWidth;
  displayHeight = gameHeight;
  resetPending = true;
}

bool DirectXGraphics::SetFullscreenParameters() {
  Platform::DisplayMode desktop;
  bool found = false;
  Platform::DisplayMode chosen;
  if (direct3D && direct3D->GetAdapterDisplayMode(desktop)) {
    const int count = direct3D->GetAdapterModeCount(desktop.Format);
    // Takes the first mode matching the desktop's size and format that is at least the game size.
    // For a 1024x768 game, a 1920x1080 desktop succeeds and an 800x600 desktop fails.
    for (int i = 0; i < count && !found; ++i) {
      Platform::DisplayMode mode;
      if (!direct3D->EnumAdapterModes(desktop.Format, i, mode)) continue;
      found = mode.Format == desktop.Format && mode.Width >= gameWidth && mode.Height >= gameHeight &&
              mode.Width == desktop.Width && mode.Height == desktop.Height;
      if (found) chosen = mode;
    }
  }
  if (!found) {
    Debug::DebugManager::Log("フルスクリーン化できません");
    // Falling back to windowed also sets resetPending.
    SetWindowedParameters();
    return false;
  }
  FillParameters(chosen.Width, chosen.Height, chosen.Format, 0);
  displayWidth = chosen.Width;
  displayHeight = chosen.Height;
  resetPending = true;
  return true;
}

int DirectXGraphics::ResetDevice() {
  if (!device || !screen) return 0;
  switch (device->TestCooperativeLevel()) {
    // A lost device cannot be reset yet, so nothing changes and 0 is returned. Only the not-reset
    // and Ok results go on to reset.
    case Platform::DeviceResult::DeviceLost: Debug::Note("reset:D3DERR_DEVICELOST\n"); return 0;
    case Platform::DeviceResult::DeviceNotReset: Debug::Note("reset:D3DERR_DEVICENOTRESET\n"); break;
    case Platform::DeviceResult::Ok: Debug::Note("reset:OK\n"); break;
    default: Debug::DebugManager::Log("reset:other result\n"); return 0;
  }
  // The render target is dropped before Reset and created again afterwards.
  screen->target.reset();
  const int fullscreen = FullscreenOption();
  if (fullscreen != 0)
    SetFullscreenParameters();
  else
    SetWindowedParameters();
  device->Reset(presentParameters);
  // A second reset applies the size of a full-screen window that differs from the display size.
  if (FitToWindow()) device->Reset(presentParameters);
  resetPending = false;
  int result = Screen::CreateTarget(device.get(), &screen->target) ? 1 : 0;
  // In windowed mode the client area is set back to the game size.
  if (fullscreen == 0 && view) view->SetClientSize(gameWidth, gameHeight);
  return result;
}

// The window system may carry a request for full screen out later, or never (no window
// manager), and a window manager fits a full-screen window to a screen that changed size:
// full screen draws for the size its window has.
bool DirectXGraphics::FullscreenWindowResized(int& width, int& height) const {
  // Only applies in full screen, and false when the window size cannot be read.
  if (!device || presentParameters.Windowed != 0 || !device->WindowSize(width, height)) return false;
  // A 1920x1080 display whose window is now 1280x720 counts as resized.
  return width > 0 && height > 0 && (width != displayWidth || height != displayHeight);
}

bool DirectXGraphics::FitToWindow() {
  int width = 0, height = 0;
  if (!FullscreenWindowResized(width, height)) return false;
  FillParameters(width, height, presentParameters.BackBufferFormat, 0);
  displayWidth = width;
  displayHeight = height;
  return true;
}

void DirectXGraphics::NoteWindowSize() {
  int width = 0, height = 0;
  // Only flags the reset; ResetDevice performs it later.
  if (FullscreenWindowResized(width, height)) resetPending = true;
}

std::shared_ptr<Platform::DeviceTexture> DirectXGraphics::CaptureScreen(int alphaFormat) {
  if (!device || !screen || !screen->target) return nullptr;
  Platform::DeviceResult result;
  // Format 1 gives a texture with alpha, and any other value gives X8R8G8B8.
  auto copy = device->CreateTexture(gameWidth, gameHeight,
                                    alphaFormat == 1 ? Platform::PixelFormat::A8R8G8B8 : Platform::PixelFormat::X8R8G8B8,
                                    false, result);
  std::vector<std::uint8_t> pixels;
  if (!copy || !device->GetRenderTargetData(*screen->target, pixels)) return nullptr;
  // Sets byte 3 of every 4-byte pixel to 255, so the copy is fully opaque.
  for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  copy->Upload(pixels.data());
  return copy;
}

Platform::Image DirectXGraphics::CaptureScreenImage() {
  Platform::Image image;
  auto capture = CaptureScreen(0);
  if (!capture) return image;
  image.width = capture->Width();
  image.height = capture->Height();
  // A failed read leaves the width and height set but the pixels empty.
  if (!capture->Read(image.pixels)) image.pixels.clear();
  return image;
}

void DirectXGraphics::Release() {
  if (screen) {
    // Screen resources go first, then the device, then the adapter.
    screen->target.reset();
    screen->vertex.reset();
    screen.reset();
  }
  device.reset();
  direct3D.reset();
}

}  // namespace Drawing
