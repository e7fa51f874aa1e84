/*
 * Reads a whole file into memory, from a pack when the system pack setting is nonzero and from a
 * loose file otherwise, then reads little-endian values out of it, failing rather than reading
 * past its end. Open must succeed before ReadCount or ReadString, which use the held file's
 * remaining size.
 */
#include "io/FileLoader.h"

#include <cstring>

#include "io/LoosePath.h"
#include "io/PackedFileManager.h"
#include "settings/SettingManager.h"
#include "util/TextUtility.h"

namespace IO {
namespace {

// A missing settings instance counts as off, so loose files are read.
bool PackSettingOn() {
  const Setting::SettingManager* settings = Setting::SettingManager::GetInstance();
  return settings && settings->system.pack != 0;
}

}  // namespace

FileLoader::FileLoader() = default;
FileLoader::~FileLoader() { Close(); }

bool FileLoader::LoadBytes(const std::string& path, std::vector<std::uint8_t>& bytes) {
  // Without a pack manager instance the load fails; loose files are not tried.
  if (!PackSettingOn()) return ReadLooseFile(path, bytes);
  const PackedFileManager* packs = PackedFileManager::GetInstance();
  return packs && packs->Load(path, bytes);
}

bool FileLoader::Open(const std::string& path) {
  if (path.empty()) return false;
  // Closing first means a failed open leaves no file held.
  Close();
  std::vector<std::uint8_t> bytes;
  if (!LoadBytes(path, bytes)) return false;
  file = std::make_unique<MemoryFile>(std::move(bytes));
  return true;
}

void FileLoader::Close() { file.reset(); }

std::size_t FileLoader::Read(void* buffer, std::size_t count) { return file ? file->Read(buffer, count) : 0; }

bool FileLoader::ReadInt(std::int32_t& value) {
  std::uint8_t bytes[4];
  if (Read(bytes, 4) < 4) return false;
  // The bytes 01 00 00 00 give 1.
  value = static_cast<std::int32_t>(std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 |
                                    std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[3]} << 24);
  return true;
}

bool FileLoader::ReadIntPair(std::pair<std::int32_t, std::int32_t>& value) {
  std::pair<std::int32_t, std::int32_t> read;
  // A short read leaves value unchanged.
  if (!ReadInt(read.first) || !ReadInt(read.second)) return false;
  value = read;
  return true;
}

bool FileLoader::ReadCount(std::int32_t& count, std::size_t bytesEach) {
  std::int32_t read = 0;
  if (!ReadInt(read)) return false;
  if (read <= 0) read = 0;
  // Ten items of 8 bytes with 40 bytes left fail; dividing avoids overflow.
  if (bytesEach > 0 && static_cast<std::size_t>(read) > file->Remaining() / bytesEach) return false;
  count = read;
  return true;
}

bool FileLoader::ReadString(std::string& text) {
  std::int32_t count = 0;
  if (!ReadInt(count)) return false;
  // Succeeds with text unchanged.
  if (count <= 0) return true;
  if (static_cast<std::size_t>(count) > file->Remaining()) return false;
  std::string bytes(static_cast<std::size_t>(count), '\0');
  Read(bytes.data(), bytes.size());
  // Cuts the string at its first NUL byte.
  bytes.resize(std::strlen(bytes.c_str()));
  text = Utility::FromUtf8(bytes);
  return true;
}

}  // namespace IO
