/*
 * Keeps rendered letters in a least-recently-used cache bounded by bytes. `order` holds the
 * entries, most recently used first, and `entries` maps each key to its node in that list. A hit
 * splices the node to the front. Insert charges each entry its Cost and drops entries from the
 * back until the new one fits. Erase takes back exactly what Cost gives, so `bytes` stays the sum
 * over the entries held.
 */
#include "platform/text/GlyphCache.h"

#include <functional>

namespace Platform {

std::size_t GlyphKeyHash::operator()(const GlyphKey& key) const {
  const LetterStyle& style = key.style;
  std::size_t hash = std::hash<std::string>{}(key.character);
  // Each field is folded into the running hash in turn, so the same values in other fields give
  // other hashes.
  const auto mix = [&hash](std::size_t value) { hash ^= value + 0x9E3779B97F4A7C15u + (hash << 6) + (hash >> 2); };
  mix(std::hash<std::string>{}(style.font.face));
  mix(static_cast<std::size_t>(style.font.size));
  mix(style.foreColour);
  mix(style.shadowColour);
  mix(style.lineColour);
  // Both flags share one value (bit 0 shadow, bit 1 line), so all four combinations hash apart.
  mix((style.withShadow ? 1u : 0u) | (style.withLine ? 2u : 0u));
  return hash;
}

std::size_t GlyphCache::Cost(const Entry& entry) {
  // The key is held twice (list and index), plus the nodes and the image's own header.
  constexpr std::size_t kOverhead = 128;
  // Capacities, not sizes, because the allocated storage is what occupies memory.
  const std::size_t keyBytes = sizeof(GlyphKey) + entry.key.style.font.face.capacity() + entry.key.character.capacity();
  return entry.image->pixels.capacity() + 2 * keyBytes + kOverhead;
}

std::shared_ptr<const Image> GlyphCache::Find(const GlyphKey& key) {
  auto found = entries.find(key);
  if (found == entries.end()) return nullptr;
  // Splicing moves the node without invalidating the iterator stored in `entries`.
  order.splice(order.begin(), order, found->second);
  return found->second->image;
}

void GlyphCache::Insert(const GlyphKey& key, std::shared_ptr<const Image> image) {
  if (!image) return;
  // A key already held is removed before the new cost is checked. An image too large for the
  // budget therefore still drops the old entry.
  if (auto held = entries.find(key); held != entries.end()) Erase(held->second);
  Entry entry{key, std::move(image)};
  const std::size_t cost = Cost(entry);
  if (cost > budget) return;
  while (!order.empty() && bytes + cost > budget) Erase(std::prev(order.end()));
  order.push_front(std::move(entry));
  entries.emplace(key, order.begin());
  bytes += cost;
}

void GlyphCache::Erase(Order::iterator entry) {
  // Relies on Cost giving the same number it gave at insertion.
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
