/*
 * Reads an object file by its leading kind string and hands the rest of the file to that kind's
 * loader. It also gives that loader shared readers for boards, offsets, animation lists and part
 * lists. Every reader returns false or null at the first short read. The list readers build into a
 * local vector first, so a failed list leaves the caller's list as it was. Load opens `file`
 * before the kind loader runs and closes it afterwards, so the readers work only between those two
 * calls.
 */
#include "objects/ObjectLoader.h"

#include "debug/DebugManager.h"
#include "objects/AccessoryLoader.h"
#include "objects/ButtonLoader.h"
#include "objects/CharacterLoader.h"
#include "objects/ScrollbarLoader.h"

namespace Objects {
namespace {

// The fewest bytes each record can take, to refuse counts the file cannot hold before
// anything is made for them.
constexpr std::size_t kBoardBytes = 16;
// An animation is at least a name, a position and a frame count; a frame is a reserved int, a
// duration and a 16-byte board, 24 bytes in all.
constexpr std::size_t kAnimationBytes = 16;
constexpr std::size_t kFrameBytes = 24;
constexpr std::size_t kPartBytes = 20;

// An unknown kind gives null, which Load logs as a read error.
std::unique_ptr<IObjectLoader> KindLoader(const std::string& kind) {
  if (kind == "character") return std::make_unique<CharacterLoader>();
  if (kind == "accessory") return std::make_unique<AccessoryLoader>();
  if (kind == "button") return std::make_unique<ButtonLoader>();
  if (kind == "scrollbar") return std::make_unique<ScrollbarLoader>();
  return nullptr;
}

}  // namespace

template <class Item>
bool ObjectLoader::ReadList(std::vector<std::unique_ptr<Item>>& list, std::size_t bytesEach,
                            std::unique_ptr<Item> (ObjectLoader::*readItem)()) {
  std::int32_t count = 0;
  // ReadCount refuses a count that the remaining bytes cannot hold at `bytesEach` per item.
  if (!file.ReadCount(count, bytesEach)) return false;
  std::vector<std::unique_ptr<Item>> read;
  for (std::int32_t i = 0; i < count; ++i) {
    auto item = (this->*readItem)();
    // The first failed item drops every item read before it.
    if (!item) return false;
    read.push_back(std::move(item));
  }
  for (auto& item : read) list.push_back(std::move(item));
  return true;
}

std::unique_ptr<Object> ObjectLoader::Load(const std::string& path) {
  // A file that cannot be opened returns here, before the log line.
  if (!file.Open(path)) return nullptr;
  std::string kind;
  std::unique_ptr<Object> object;
  if (file.ReadString(kind)) {
    // The kind loader reads through this loader's `file`, continuing right after the kind string.
    if (auto loader = KindLoader(kind)) object = loader->Load(*this);
  }
  file.Close();
  if (!object) Debug::DebugManager::Log("object file read error(" + path + ")");
  return object;
}

bool ObjectLoader::ReadBoard(Board& board) {
  std::pair<std::int32_t, std::int32_t> position, size;
  if (!file.ReadIntPair(position) || !file.ReadIntPair(size)) return false;
  // Position first, then size.
  board = Board{position.first, position.second, size.first, size.second};
  return true;
}

bool ObjectLoader::ReadOffset(Object& object) {
  std::pair<std::int32_t, std::int32_t> offset;
  if (!file.ReadIntPair(offset)) return false;
  // Only x is negated: file values 12 and -3 give offsetX -12 and offsetY -3.
  object.offsetX = -static_cast<float>(offset.first);
  object.offsetY = static_cast<float>(offset.second);
  return true;
}

std::unique_ptr<Animation> ObjectLoader::ReadAnimation() {
  auto animation = std::make_unique<Animation>();
  std::pair<std::int32_t, std::int32_t> position;
  std::int32_t count = 0;
  // The frame count is checked at 24 bytes per frame before any frame is made.
  if (!file.ReadString(animation->name) || !file.ReadIntPair(position) || !file.ReadCount(count, kFrameBytes))
    return nullptr;
  animation->x = static_cast<float>(position.first);
  animation->y = static_cast<float>(position.second);
  for (std::int32_t i = 0; i < count; ++i) {
    std::int32_t reserved = 0;
    auto frame = std::make_unique<AnimationParts>();
    // A short frame discards the whole animation, including frames already read.
    if (!file.ReadInt(reserved) || !file.ReadInt(frame->duration) || !ReadBoard(frame->rect)) return nullptr;
    animation->frames.push_back(std::move(frame));
  }
  return animation;
}

bool ObjectLoader::ReadAnimationList(AnimationList& list) {
  return ReadList(list, kAnimationBytes, &ObjectLoader::ReadAnimation);
}

std::unique_ptr<BodyParts> ObjectLoader::ReadPart() {
  auto part = std::make_unique<BodyParts>();
  std::int32_t reserved = 0;
  std::pair<std::int32_t, std::int32_t> position;
  std::int32_t count = 0;
  if (!file.ReadInt(reserved) || !file.ReadString(part->name) || !file.ReadIntPair(position) ||
      !file.ReadCount(count, kBoardBytes))
    return nullptr;
  part->x = position.first;
  part->y = position.second;
  // Sized to the count, which was already checked at 16 bytes per board; each board is then read
  // in place.
  part->frames.resize(static_cast<std::size_t>(count));
  for (Board& frame : part->frames)
    if (!ReadBoard(frame)) return nullptr;
  return part;
}

bool ObjectLoader::ReadPartList(PartList& list) { return ReadList(list, kPartBytes, &ObjectLoader::ReadPart); }

}  // namespace Objects
