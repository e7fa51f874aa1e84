#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "io/FileLoader.h"
#include "objects/Animation.h"
#include "objects/BodyParts.h"
#include "objects/Board.h"
#include "objects/Object.h"

namespace Objects {

// Reads one object file (".qzobj"): a character, an accessory, a button or a scroll
// bar, built from a sheet image. Every field must be there whole; a file that is cut
// short or malformed gives nothing.
class ObjectLoader {
public:
  using AnimationList = std::vector<std::unique_ptr<Animation>>;
  using PartList = std::vector<std::unique_ptr<BodyParts>>;

  // The object built and initialized, or null: for a file that cannot be opened, and,
  // with a line in the debug log naming the file, for one that is malformed.
  std::unique_ptr<Object> Load(const std::string& path);

  // The readers of the kind loaders; each false on a short or impossible read.
  bool ReadBoard(Board& board);
  // The first value negated into offsetX, the second into offsetY.
  bool ReadOffset(Object& object);
  // Appended to `list` only when every entry was read.
  bool ReadAnimationList(AnimationList& list);
  bool ReadPartList(PartList& list);

  IO::FileLoader file;

private:
  std::unique_ptr<Animation> ReadAnimation();
  std::unique_ptr<BodyParts> ReadPart();
  // A count, refused when the bytes left cannot hold that many items of `bytesEach`
  // bytes, then the items, appended only when every one was read.
  template <class Item>
  bool ReadList(std::vector<std::unique_ptr<Item>>& list, std::size_t bytesEach,
                std::unique_ptr<Item> (ObjectLoader::*readItem)());
};

}  // namespace Objects
