#pragma once
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Audio {

// A sound file held in memory, read by the Ogg Vorbis decoder through kCallbacks.
class OggMemoryFileMediator {
public:
  // Gives the bytes of a file of the resource packs by its full path, or nothing when
  // the packs do not hold it.
  using PackReader = std::function<std::optional<std::vector<std::uint8_t>>(const std::string& path)>;
  // Where the resource packs plug in; until they do, every file is missing from them.
  static PackReader packReader;

  explicit OggMemoryFileMediator(std::vector<std::uint8_t> bytes);
  virtual ~OggMemoryFileMediator() = default;

  // A mediator over the pack file at `path`, at position 0; null when the packs do not
  // hold it or it is too large to address.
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
