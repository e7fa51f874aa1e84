/*
 * Compares a frame's recorded draws with the previous frame's to decide whether the render targets
 * need redrawing, and where. Repeatable walks the current draws in order and checks that each
 * target is cleared before it is drawn into or sampled. Compare then skips the equal leading and
 * trailing draws and marks the bounds of both frames' differing draws as changed. Propagate
 * carries those changes into draws that sample a changed target.
 */
#include "platform/gl/FrameDamage.h"

#include <algorithm>

namespace Platform {

FrameDamage::Target* FrameDamage::Find(std::uint64_t stamp) {
  const auto found = targets.find(stamp);
  return found == targets.end() ? nullptr : &found->second;
}

FrameDamage::Target& FrameDamage::Add(std::uint64_t stamp) { return targets[stamp]; }

PixelRect FrameDamage::For(std::uint64_t stamp) const {
  const auto found = targets.find(stamp);
  return found == targets.end() ? PixelRect{} : found->second.changed;
}

bool FrameDamage::Repeatable(const std::vector<DrawCommand>& current, bool& followable) {
  // Every target is marked before the walk, so a texture that is drawn into later in the frame is
  // already known as written.
  for (const DrawCommand& command : current) Add(command.key.target).written = true;
  followable = true;
  for (const DrawCommand& command : current) {
    const DrawKey& key = command.key;
    if (key.kind == DrawKey::Kind::Quad && key.texture != 0) {
      if (key.texture == key.target) return false;
      Target* source = Find(key.texture);
      // Sampling a target of this frame before its clear would read what the previous frame left
      // there.
      if (source && source->written && !source->referenced) return false;
      // Any texture may be a target of the previous frame; one that is not changes nothing.
      if (!source) source = &Add(key.texture);
      source->sampled = true;
    }
    Target& target = *Find(key.target);
    // The first draw into each target must be a clear; `referenced` records that the clear has
    // come.
    if (!target.referenced && key.kind != DrawKey::Kind::Clear) return false;
    target.referenced = true;
    if (target.sampled) followable = false;
  }
  return true;
}

void FrameDamage::AddChanged(const DrawKey& key) {
  if (Target* target = Find(key.target)) target->changed = target->changed.Union(QuadGeometry::Bounds(key));
}

// The pixels drawn from changed pixels of another target change too; a repeatable,
// followable frame draws each target whole before sampling it, so one pass in order
// reaches every dependent.
void FrameDamage::Propagate(const std::vector<DrawCommand>& current) {
  for (const DrawCommand& command : current) {
    const DrawKey& key = command.key;
    const Target* source = key.texture ? Find(key.texture) : nullptr;
    if (key.kind != DrawKey::Kind::Quad || !source || source->changed.Empty()) continue;
    Target& target = *Find(key.target);
    target.changed = target.changed.Union(
        QuadGeometry::Dependents(key, key.textureWidth, key.textureHeight, source->changed));
  }
}

FrameDamage FrameDamage::Compare(const std::vector<DrawKey>* previous, const std::vector<DrawCommand>& current) {
  FrameDamage damage;
  bool followable = false;
  if (!previous || !damage.Repeatable(current, followable)) return damage;

  const std::size_t n = current.size(), m = previous->size();
  std::size_t prefix = 0;
  while (prefix < n && prefix < m && current[prefix].key == (*previous)[prefix]) ++prefix;
  std::size_t suffix = 0;
  // The bounds n - prefix and m - prefix keep the suffix from overlapping the prefix.
  while (suffix < n - prefix && suffix < m - prefix && current[n - 1 - suffix].key == (*previous)[m - 1 - suffix])
    ++suffix;
  if (prefix == n && n == m) {
    damage.outcome = Outcome::Unchanged;
    return damage;
  }
  // Without following, the outcome stays Whole.
  if (!followable) return damage;

  for (std::size_t i = prefix; i < n - suffix; ++i) damage.AddChanged(current[i].key);
  // Previous draws count only for targets this frame draws into or samples, since AddChanged finds
  // no others.
  for (std::size_t i = prefix; i < m - suffix; ++i) damage.AddChanged((*previous)[i]);
  damage.Propagate(current);
  const bool changed = std::any_of(damage.targets.begin(), damage.targets.end(), [](const auto& entry) {
    return entry.second.written && !entry.second.changed.Empty();
  });
  damage.outcome = changed ? Outcome::Partial : Outcome::Unchanged;
  return damage;
}

}  // namespace Platform
