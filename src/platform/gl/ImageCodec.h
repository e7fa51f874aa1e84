#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

// A decoded picture: rows top first, 4 bytes a pixel in B, G, R, A order (the memory
// layout of a 32-bit ARGB texel).
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

enum class ImageFileFormat { Unknown, Png, Jpeg };

// What a file says of its picture.
struct ImageInfo {
  int Width = 0;
  int Height = 0;
  int Depth = 0;
  int MipLevels = 0;
  ImageFileFormat FileFormat = ImageFileFormat::Unknown;
};

// Decodes a PNG or JPEG file held in memory, at its own size. False (with `error` set)
// for anything else, for a damaged file (data that ends early included) and, before
// anything is allocated, for a picture too large for a texture ("image too large").
bool DecodeImage(const std::uint8_t* data, std::size_t size, Image& image, ImageInfo& info, std::string& error);

// Encodes B, G, R, A rows (top first) as a PNG with alpha.
bool EncodePng(const std::uint8_t* pixels, int width, int height, std::vector<std::uint8_t>& png);

// The largest width or height a texture may have, and the most pixels a picture may hold:
// a few times the largest game screen, so that a small damaged file cannot claim gigabytes.
constexpr int kMaxImageSide = 16384;
constexpr long long kMaxImagePixels = 4096LL * 4096;

}  // namespace Platform
