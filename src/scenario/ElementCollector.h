#pragma once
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
  void Clear();

  std::deque<std::unique_ptr<Element>> elements;
};

}  // namespace Scenario
