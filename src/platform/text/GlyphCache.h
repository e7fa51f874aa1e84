#pragma once
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gl/ImageCodec.h"
#include "platform/text/LetterStyle.h"

namespace Platform {

// Everything that changes a rendered letter's pixels.
struct GlyphKey {
  bool operator==(const GlyphKey&) const = default;

  LetterStyle style;
  std::string character;
};

struct GlyphKeyHash {
  std::size_t operator()(const GlyphKey& key) const;
};

// Rendered glyphs (straight alpha) by their key, the least recently used dropped first so
// that the whole stays within a byte budget.
class GlyphCache {
public:
  explicit GlyphCache(std::size_t budgetBytes) : budget(budgetBytes) {}

  // Null when the key is not held; a hit becomes the most recently used.
  std::shared_ptr<const Image> Find(const GlyphKey& key);
  // An image larger than the whole budget is not kept.
  void Insert(const GlyphKey& key, std::shared_ptr<const Image> image);
  void Clear();

  // Bytes held: pixels, keys and the bookkeeping of each entry.
  std::size_t Bytes() const { return bytes; }
  std::size_t Size() const { return entries.size(); }
  std::size_t Budget() const { return budget; }

private:
  struct Entry {
    GlyphKey key;
    std::shared_ptr<const Image> image;
  };
  using Order = std::list<Entry>;

  static std::size_t Cost(const Entry& entry);
  void Erase(Order::iterator entry);

  std::size_t budget;
  std::size_t bytes = 0;
  Order order;  // most recently used first
  std::unordered_map<GlyphKey, Order::iterator, GlyphKeyHash> entries;
};

}  // namespace Platform
