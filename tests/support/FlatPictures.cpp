/*
 * Writes test pictures and animations into the game's texture folder. Colours are built pixel by
 * pixel from ARGB values into BGRA bytes, encoded as PNG and written with any missing parent
 * folders created. An animation is a one-row sheet picture plus a binary .frm file that describes
 * it.
 */
#include "support/FlatPictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "io/FileManager.h"
#include "platform/gl/ImageCodec.h"
#include "util/TextUtility.h"

namespace TestSupport {
namespace {

std::filesystem::path TextureFile(const std::string& relative) {
  // The relative path is cp932 like the folder, and the whole path is turned into UTF-8 for
  // std::filesystem.
  const std::filesystem::path target(Utility::ToUtf8(IO::FileManager::GetInstance()->GetPath(IO::Texture) + relative));
  std::filesystem::create_directories(target.parent_path());
  return target;
}

void WriteBytes(const std::filesystem::path& target, const std::vector<std::uint8_t>& bytes) {
  // The temporary stream closes at the end of the statement; a failed open or write is not
  // reported.
  std::ofstream(target, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void PutInt(std::vector<std::uint8_t>& bytes, std::int32_t value) {
  // This writes four bytes, low byte first; 258 becomes 02 01 00 00.
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

}  // namespace

void WriteFlatPicture(const std::string& relative, int width, int height, std::uint32_t argb) {
  WritePicture(relative, width, height, [argb](int, int) { return argb; });
}

void WritePicture(const std::string& relative, int width, int height,
                  const std::function<std::uint32_t(int x, int y)>& colourAt) {
  std::vector<std::uint8_t> bgra;
  bgra.reserve(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::uint32_t argb = colourAt(x, y);
      // The bytes come out blue, green, red, alpha: 0xFF102030 gives 30 20 10 FF.
      for (int shift : {0, 8, 16, 24}) bgra.push_back(static_cast<std::uint8_t>(argb >> shift));
    }
  std::vector<std::uint8_t> png;
  // On failure ASSERT_TRUE returns from this void function, so no file is written.
  ASSERT_TRUE(Platform::EncodePng(bgra.data(), width, height, png));
  WriteBytes(TextureFile(relative), png);
}

void WriteFlatAnimation(const std::string& name, int cellSize, int frames, int milliseconds, std::uint32_t argb) {
  const std::string sheet = name + ".png";
  // The frames sit side by side in one row; with cell 8 and 3 frames the sheet is 24 × 8.
  WriteFlatPicture("Animation/" + sheet, cellSize * frames, cellSize, argb);
  std::vector<std::uint8_t> bytes;
  // The sheet name is stored with a 4-byte length before it and no terminator.
  PutInt(bytes, static_cast<std::int32_t>(sheet.size()));
  bytes.insert(bytes.end(), sheet.begin(), sheet.end());
  // With cell 8 and 3 frames this writes 24, 8, 8, 8, 3.
  for (int value : {cellSize * frames, cellSize, cellSize, cellSize, frames}) PutInt(bytes, value);
  for (int frame = 0; frame < frames; ++frame) {
    // Each frame adds its display time and then its cell index, 0 upward.
    PutInt(bytes, milliseconds);
    PutInt(bytes, frame);
  }
  WriteBytes(TextureFile("Animation/" + name + ".frm"), bytes);
}

}  // namespace TestSupport
