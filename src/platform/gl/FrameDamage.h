#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/gl/DrawCommand.h"
#include "platform/gl/QuadGeometry.h"

namespace Platform {

// What carrying out one frame's draws would change, against the previous frame's draws,
// whose pixels every render target holds.
//
// A frame is repeatable when each render target it draws into is cleared before the
// frame draws into it or samples it: its pixels then come from the frame's own draws,
// and drawing it twice gives what drawing it once did. Only such a frame is compared;
// any other is carried out whole, as are frames that sample a target and then draw into
// it again, whose changed pixels are not followed. A target the frame samples without
// drawing into it holds what the previous frame left there, so the previous frame's
// draws into it count as changes.
class FrameDamage {
public:
  enum class Outcome {
    Unchanged,  // nothing would change
    Partial,    // the draws need carrying out within each target's changed rectangle
    Whole,      // every draw needs carrying out in full
  };

  // `previous` null: nothing is known of what the targets hold.
  static FrameDamage Compare(const std::vector<DrawKey>* previous, const std::vector<DrawCommand>& current);

  Outcome Result() const { return outcome; }
  // The rectangle of the target (by its stamp) that Partial carries out; empty for a
  // target the frame leaves as it is.
  PixelRect For(std::uint64_t target) const;

private:
  // A render target the frame draws into or samples.
  struct Target {
    bool written = false;
    bool referenced = false;
    bool sampled = false;
    PixelRect changed;
  };

  Target* Find(std::uint64_t stamp);
  Target& Add(std::uint64_t stamp);
  // Follows the frame through: false when it is not repeatable; `followable` false when
  // it samples a target it draws into again afterwards.
  bool Repeatable(const std::vector<DrawCommand>& current, bool& followable);
  void AddChanged(const DrawKey& key);
  void Propagate(const std::vector<DrawCommand>& current);

  Outcome outcome = Outcome::Whole;
  // By stamp: each draw looks up its target and texture.
  std::unordered_map<std::uint64_t, Target> targets;
};

}  // namespace Platform
