#pragma once
#include <cstdint>

struct SDL_Window;

namespace Platform {

// Results of the graphics device's operations, with the meanings the engine's drawing
// code distinguishes.
enum class DeviceResult {
  Ok,
  DeviceLost,
  DeviceNotReset,
  DriverInternalError,
  InvalidCall,
  OutOfVideoMemory,
  OutOfMemory,
  Fail,
};

// Pixel formats: 32 bits, B, G, R, A bytes in memory. X8R8G8B8 ignores the alpha byte
// (it reads as 255).
enum class PixelFormat { Unknown, A8R8G8B8, X8R8G8B8 };

enum class SwapEffectKind { Discard };
enum class TransformState { World, View, Projection };
enum class TextureFilter { Point, Linear };
enum class BlendOp { Add, ReverseSubtract };
enum class BlendFactor { One, SourceAlpha, InverseSourceAlpha };

constexpr std::uint32_t kPresentFlagLockableBackBuffer = 0x1;
constexpr std::uint32_t kPresentIntervalDefault = 0;

struct DisplayMode {
  int Width = 0;
  int Height = 0;
  int RefreshRate = 0;
  PixelFormat Format = PixelFormat::Unknown;
};

// How the device presents: the back buffer's size and format and window or full screen.
struct PresentParameters {
  int BackBufferWidth = 0;
  int BackBufferHeight = 0;
  PixelFormat BackBufferFormat = PixelFormat::Unknown;
  int BackBufferCount = 0;
  int MultiSampleType = 0;
  int MultiSampleQuality = 0;
  SwapEffectKind SwapEffect = SwapEffectKind::Discard;
  SDL_Window* hDeviceWindow = nullptr;
  int Windowed = 0;
  int EnableAutoDepthStencil = 0;
  PixelFormat AutoDepthStencilFormat = PixelFormat::Unknown;
  std::uint32_t Flags = 0;
  int FullScreen_RefreshRateInHz = 0;
  std::uint32_t PresentationInterval = 0;
};

struct Viewport {
  std::uint32_t X = 0;
  std::uint32_t Y = 0;
  std::uint32_t Width = 0;
  std::uint32_t Height = 0;
  float MinZ = 0.0f;
  float MaxZ = 1.0f;

  bool operator==(const Viewport&) const = default;
};

// One vertex of a quad: position, diffuse ARGB, one texture coordinate set; 24 bytes.
struct QuadVertex {
  float x, y, z;
  std::uint32_t diffuse;
  float u, v;

  bool operator==(const QuadVertex&) const = default;
};
static_assert(sizeof(QuadVertex) == 24);

}  // namespace Platform
