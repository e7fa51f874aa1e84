#pragma once
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Platform {

// A rendered glyph: `width` × `height` pixels, B, G, R, A rows top first, straight alpha.
struct GlyphImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

// Rendered glyphs by everything that changes their pixels, the least recently used
// dropped first so that the whole stays within a byte budget.
class GlyphCache {
public:
  explicit GlyphCache(std::size_t budgetBytes) : budget(budgetBytes) {}

  // Null when the key is not held; a hit becomes the most recently used.
  std::shared_ptr<const GlyphImage> Find(const std::string& key);
  // An image larger than the whole budget is not kept.
  void Insert(const std::string& key, std::shared_ptr<const GlyphImage> image);
  void Clear();

  // Bytes held: pixels, keys and the bookkeeping of each entry.
  std::size_t Bytes() const { return bytes; }
  std::size_t Size() const { return entries.size(); }
  std::size_t Budget() const { return budget; }

private:
  struct Entry {
    std::string key;
    std::shared_ptr<const GlyphImage> image;
  };
  using Order = std::list<Entry>;

  static std::size_t Cost(const Entry& entry);
  void Erase(Order::iterator entry);

  std::size_t budget;
  std::size_t bytes = 0;
  Order order;  // most recently used first
  std::unordered_map<std::string, Order::iterator> entries;
};

}  // namespace Platform
