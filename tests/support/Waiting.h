#pragma once
#include <functional>

// Waits for a state that another thread brings about. None of these has a time limit of its
// own: a state that never comes is ended by the suite's timeout, never by a slow machine.
// (Threads on the engine clock need no wait: a step of the fake clock returns once the
// periodic timers have done what it makes due.)
namespace TestSupport {

void AwaitState(const std::function<bool()>& condition);

}  // namespace TestSupport
