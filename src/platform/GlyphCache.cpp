/*
 * Keeps glyph images in a list ordered from most to least recently used, with a key index into it.
 * Each entry is charged an estimated cost against the budget, and entries are evicted from the
 * back of the list.
 */
#include "platform/GlyphCache.h"

namespace Platform {

std::size_t GlyphCache::Cost(const Entry& entry) {
  // The key is held twice (list and index), plus the nodes and the image's own header.
  constexpr std::size_t kOverhead = 128;
  // Capacity, not size, counts what the buffers hold: a 20 × 20 glyph with a 10-byte key costs at
  // least 1600 + 20 + 128 = 1748 bytes.
  return entry.image->pixels.capacity() + 2 * entry.key.capacity() + kOverhead;
}

std::shared_ptr<const Image> GlyphCache::Find(const std::string& key) {
  auto found = entries.find(key);
  if (found == entries.end()) return nullptr;
  order.splice(order.begin(), order, found->second);
  return found->second->image;
}

void GlyphCache::Insert(const std::string& key, std::shared_ptr<const Image> image) {
  if (!image) return;
  // A key already held is removed first, so its old cost leaves the total before the new one is
  // checked.
  if (auto held = entries.find(key); held != entries.end()) Erase(held->second);
  Entry entry{key, std::move(image)};
  const std::size_t cost = Cost(entry);
  // An entry costing more than the whole budget is dropped, and any previous entry for the key is
  // gone by now too.
  if (cost > budget) return;
  while (!order.empty() && bytes + cost > budget) Erase(std::prev(order.end()));
  order.push_front(std::move(entry));
  entries.emplace(key, order.begin());
  bytes += cost;
}

void GlyphCache::Erase(Order::iterator entry) {
  // The cost is computed again from the same entry, so exactly what Insert added is subtracted.
  bytes -= Cost(*entry);
  entries.erase(entry->key);
  order.erase(entry);
}

void GlyphCache::Clear() {
  order.clear();
  entries.clear();
  bytes = 0;
}

}  // namespace Platform
