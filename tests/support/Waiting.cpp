/*
 * Polls the condition every two milliseconds, returning only once it holds.
 */
#include "support/Waiting.h"

#include <thread>

namespace TestSupport {

void AwaitState(const std::function<bool()>& condition) {
  while (!condition()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

}  // namespace TestSupport
