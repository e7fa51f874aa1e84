#include "graphics/Texture.h"

#include "debug/DebugManager.h"
#include "graphics/CreateFailure.h"
#include "graphics/DirectXGraphics.h"
#include "graphics/ImageFile.h"
#include "settings/SettingManager.h"

namespace Drawing {
namespace {

Platform::GraphicsDevice* Device() {
  auto* graphics = DirectXGraphics::GetInstance();
  return graphics ? graphics->device.get() : nullptr;
}

bool PackSettingOn() {
  auto* settings = Setting::SettingManager::GetInstance();
  return settings && settings->system.pack != 0;
}

}  // namespace

Texture::~Texture() { Release(); }

bool Texture::Load(const std::string& file) { return LoadImage(file, PackSettingOn()); }

bool Texture::LoadFromFile(const std::string& file) { return LoadImage(file, false); }

bool Texture::LoadImage(const std::string& file, bool fromPacks) {
  Platform::GraphicsDevice* device = Device();
  if (!device) return false;
  std::vector<std::uint8_t> bytes;
  Platform::Image image;
  Platform::ImageInfo info;
  std::string error;
  const bool read = ReadImageFile(file, fromPacks, bytes);
  if (!read || !Platform::DecodeImage(bytes.data(), bytes.size(), image, info, error)) {
    if (read) Debug::DebugManager::Log(error + "(" + file + ")");
    Debug::DebugManager::Log("ファイルが見つかりません。(" + file + ")");
    return false;
  }
  bytes = {};
  imageInfo = info;
  width = image.width;
  height = image.height;
  path = file;
  Platform::DeviceResult result;
  d3dTexture = device->CreateTexture(width, height, Platform::PixelFormat::A8R8G8B8, false, result);
  if (!d3dTexture) {
    Debug::DebugManager::Log(CreateFailureMessage("Texture: create texture failed.", result));
    return false;
  }
  d3dTexture->Upload(image.pixels.data());
  return true;
}

bool Texture::CreateBlank(int blankWidth, int blankHeight) {
  Platform::GraphicsDevice* device = Device();
  if (!device) return false;
  width = blankWidth;
  height = blankHeight;
  Platform::DeviceResult result;
  d3dTexture = device->CreateTexture(width, height, Platform::PixelFormat::A8R8G8B8, false, result);
  if (!d3dTexture) {
    Debug::DebugManager::Log(CreateFailureMessage("Texture: create texture failed.", result));
    return false;
  }
  return true;
}

bool Texture::Capture(int alphaFormat) {
  auto* graphics = DirectXGraphics::GetInstance();
  if (!graphics || !graphics->device) return false;
  width = graphics->gameWidth;
  height = graphics->gameHeight;
  path.clear();
  d3dTexture = graphics->CaptureScreen(alphaFormat);
  return d3dTexture != nullptr;
}

void Texture::Release() {
  d3dTexture.reset();
  imageInfo = Platform::ImageInfo{};
  path.clear();
  width = 0;
  height = 0;
}

}  // namespace Drawing
