#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gl/ImageCodec.h"

namespace Drawing {

// The bytes of an image file named by a cp932 path: from the resource packs when
// `fromPacks` is set, else the loose file. False when there is no such file.
bool ReadImageFile(const std::string& path, bool fromPacks, std::vector<std::uint8_t>& bytes);

// Whether pictures come from the resource packs: the pack setting.
bool ImagesFromPacks();

// The picture of an image file, decoded at its own size. A file that is missing or cannot
// be decoded is logged and gives false.
bool DecodeImageFile(const std::string& path, bool fromPacks, Platform::Image& image, Platform::ImageInfo& info);

}  // namespace Drawing
