#pragma once
#include <cstdint>
#include <deque>
#include <memory>

#include "scenario/Element.h"

namespace Scenario {

// The first-in-first-out queue of elements between the parser and the executor.
class ElementCollector {
public:
  virtual ~ElementCollector() = default;

  // The first element, now the caller's; null when the queue is empty.
  std::unique_ptr<Element> PopFront();
  // Exchanges the whole contents; nothing is copied or destroyed.
  void Swap(ElementCollector& other);
  // Empties the queue for a script started afresh (a start or a jump).
  void Clear();

  std::deque<std::unique_ptr<Element>> elements;
  // How often the queue was emptied: a jump back to a line run before in the same frame
  // shows as a new count, not as more elements of that line. Swap leaves it in place.
  std::uint64_t clears = 0;
};

}  // namespace Scenario
