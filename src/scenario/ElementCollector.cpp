#include "scenario/ElementCollector.h"

namespace Scenario {

std::unique_ptr<Element> ElementCollector::PopFront() {
  if (elements.empty()) return nullptr;
  std::unique_ptr<Element> front = std::move(elements.front());
  elements.pop_front();
  return front;
}

void ElementCollector::Swap(ElementCollector& other) { elements.swap(other.elements); }

void ElementCollector::Clear() {
  while (!elements.empty()) elements.pop_front();
  ++clears;
}

}  // namespace Scenario
