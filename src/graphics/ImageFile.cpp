/*
 * Finds and decodes image files. The pack setting picks either the resource packs or a loose file
 * as the source, and the bytes are read in full before they are decoded. Each failure is written
 * to the debug log.
 */
#include "graphics/ImageFile.h"

#include "debug/DebugManager.h"
#include "io/LoosePath.h"
#include "io/PackedFileManager.h"
#include "settings/SettingManager.h"

namespace Drawing {

bool ReadImageFile(const std::string& path, bool fromPacks, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  // There is no fallback to loose files.
  if (fromPacks) {
    const IO::PackedFileManager* packs = IO::PackedFileManager::GetInstance();
    // A missing pack manager counts as a missing file.
    return packs && packs->Load(path, bytes);
  }
  return IO::ReadLooseFile(path, bytes);
}

bool ImagesFromPacks() {
  auto* settings = Setting::SettingManager::GetInstance();
  return settings && settings->system.pack != 0;
}

bool DecodeImageFile(const std::string& path, bool fromPacks, Platform::Image& image, Platform::ImageInfo& info) {
  std::vector<std::uint8_t> bytes;
  std::string error;
  const bool read = ReadImageFile(path, fromPacks, bytes);
  // Decoding is tried only on bytes that were read. A decode failure logs the decoder's message
  // with the path, followed by the second line that both kinds of failure write.
  if (read && Platform::DecodeImage(bytes.data(), bytes.size(), image, info, error)) return true;
  if (read) Debug::DebugManager::Log(error + "(" + path + ")");
  Debug::DebugManager::Log("ファイルが見つかりません。(" + path + ")");
  return false;
}

}  // namespace Drawing
