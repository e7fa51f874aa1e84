#pragma once
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Audio {

// A sound file held in memory, read by the Ogg Vorbis decoder through kCallbacks.
class OggMemoryFileMediator {
public:
  explicit OggMemoryFileMediator(std::vector<std::uint8_t> bytes);
  virtual ~OggMemoryFileMediator() = default;

  // A mediator over the file at the full cp932 `path` as the file loader gives it (from
  // the resource packs while the pack setting is on), at position 0; null when there is
  // no such file or it is too large to address.
  static std::unique_ptr<OggMemoryFileMediator> Create(const std::string& path);

  // The decoder's callbacks; the data source is the mediator, which Close deletes.
  static std::size_t Read(void* destination, std::size_t itemSize, std::size_t itemCount, void* source);
  static int Seek(void* source, ogg_int64_t offset, int origin);
  static int Close(void* source);
  static long Tell(void* source);
  static const ov_callbacks kCallbacks;

  std::vector<std::uint8_t> data;
  std::uint32_t size = 0;
  std::uint32_t position = 0;
};

}  // namespace Audio
