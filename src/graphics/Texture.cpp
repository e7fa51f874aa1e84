/*
 * Fills a texture object from one of three sources: a decoded image file, a blank of a given size,
 * or a copy of the screen target. Each source goes through the graphics object's device. Release
 * returns every field to empty, and the destructor calls it.
 */
#include "graphics/Texture.h"

#include "debug/DebugManager.h"
#include "graphics/CreateFailure.h"
#include "graphics/DirectXGraphics.h"
#include "graphics/ImageFile.h"

namespace Drawing {
namespace {

Platform::GraphicsDevice* Device() {
  auto* graphics = DirectXGraphics::GetInstance();
  return graphics ? graphics->device.get() : nullptr;
}

}  // namespace

Texture::~Texture() { Release(); }

// Load follows the pack setting, while LoadFromFile always reads the loose file.
bool Texture::Load(const std::string& file) { return LoadImage(file, ImagesFromPacks()); }

bool Texture::LoadFromFile(const std::string& file) { return LoadImage(file, false); }

bool Texture::LoadImage(const std::string& file, bool fromPacks) {
  Platform::GraphicsDevice* device = Device();
  if (!device) return false;
  Platform::Image image;
  Platform::ImageInfo info;
  if (!DecodeImageFile(file, fromPacks, image, info)) return false;
  // The fields are set before the texture is made, so a failed creation leaves the new size and
  // path with no texture.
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
  // The blank texture gets no pixels written here; its contents are whatever the device gives it.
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
  // The size is the game size, which is the screen target's size. The path is cleared because the
  // texture has no file behind it.
  width = graphics->gameWidth;
  height = graphics->gameHeight;
  path.clear();
  d3dTexture = graphics->CaptureScreen(alphaFormat);
  return d3dTexture != nullptr;
}

void Texture::Release() {
  // This drops only this object's share of the device texture; a board that shares it keeps it
  // alive.
  d3dTexture.reset();
  imageInfo = Platform::ImageInfo{};
  path.clear();
  width = 0;
  height = 0;
}

}  // namespace Drawing
