#pragma once
#include <memory>
#include <string>

#include "platform/gl/DeviceTexture.h"
#include "platform/gl/ImageCodec.h"

namespace Drawing {

// One texture of exactly its image's size, shared by the boards that show it.
class Texture {
public:
  virtual ~Texture();

  // From the packs when the pack setting is on, else from the loose file.
  bool Load(const std::string& path);
  bool LoadFromFile(const std::string& path);
  bool CreateBlank(int width, int height);
  // A copy of the screen target.
  bool Capture(int alphaFormat);
  void Release();

  std::shared_ptr<Platform::DeviceTexture> d3dTexture;
  Platform::ImageInfo imageInfo;
  std::string path;  // empty for blank, captured and adopted textures
  int width = 0;
  int height = 0;

private:
  bool LoadImage(const std::string& path, bool fromPacks);
};

}  // namespace Drawing
