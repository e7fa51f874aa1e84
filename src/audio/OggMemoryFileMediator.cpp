#include "audio/OggMemoryFileMediator.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

namespace Audio {

OggMemoryFileMediator::PackReader OggMemoryFileMediator::packReader = [](const std::string&) {
  return std::optional<std::vector<std::uint8_t>>();
};

const ov_callbacks OggMemoryFileMediator::kCallbacks = {&OggMemoryFileMediator::Read, &OggMemoryFileMediator::Seek,
                                                        &OggMemoryFileMediator::Close, &OggMemoryFileMediator::Tell};

OggMemoryFileMediator::OggMemoryFileMediator(std::vector<std::uint8_t> bytes)
    : data(std::move(bytes)), size(static_cast<std::uint32_t>(data.size())) {}

std::unique_ptr<OggMemoryFileMediator> OggMemoryFileMediator::Create(const std::string& path) {
  std::optional<std::vector<std::uint8_t>> bytes = packReader ? packReader(path) : std::nullopt;
  if (!bytes || bytes->size() > std::numeric_limits<std::uint32_t>::max()) return nullptr;
  return std::make_unique<OggMemoryFileMediator>(std::move(*bytes));
}

std::size_t OggMemoryFileMediator::Read(void* destination, std::size_t itemSize, std::size_t itemCount,
                                        void* source) {
  auto* file = static_cast<OggMemoryFileMediator*>(source);
  if (!file || file->data.empty()) return 0;
  std::size_t count = itemSize * itemCount;
  std::memset(destination, 0, count);
  count = std::min<std::size_t>(count, file->size - file->position);
  std::memcpy(destination, file->data.data() + file->position, count);
  file->position += static_cast<std::uint32_t>(count);
  return count;
}

int OggMemoryFileMediator::Seek(void* source, ogg_int64_t offset, int origin) {
  auto* file = static_cast<OggMemoryFileMediator*>(source);
  if (!file || file->data.empty()) return 0;
  const auto low = static_cast<std::uint32_t>(offset);
  std::uint32_t target;
  switch (origin) {
    case SEEK_SET: target = low; break;
    case SEEK_CUR: target = file->position + low; break;
    case SEEK_END: target = file->size + low; break;
    default: return -1;
  }
  if (target > file->size) return -1;
  file->position = target;
  return 0;
}

int OggMemoryFileMediator::Close(void* source) {
  delete static_cast<OggMemoryFileMediator*>(source);
  return 0;
}

long OggMemoryFileMediator::Tell(void* source) {
  auto* file = static_cast<OggMemoryFileMediator*>(source);
  if (!file) return 0;
  if (file->data.empty()) return -1;
  return file->position;
}

}  // namespace Audio
