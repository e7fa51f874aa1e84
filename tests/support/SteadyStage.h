#pragma once

namespace Objects {
class ObjectManager;
}

namespace TestSupport {

// True when no character's eyes are half shut and every animation of the stage still
// playing shows its first frame: the blink comes at random, and a restored animation starts from
// its first frame, so two stages alike look alike only then.
bool SteadyStage(const Objects::ObjectManager& stage);

}  // namespace TestSupport
