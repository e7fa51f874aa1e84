/*
 * Each index keeps the state its last read gave and a count of changes since. Report counts a
 * change only when it differs from the latest state; Read applies one change at a time. Indices
 * out of range are ignored and read as released. For example, a press and release between reads
 * give true, then false.
 */
#include "platform/window/InputEdges.h"

namespace Platform {

InputEdges::Entry* InputEdges::At(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= entries.size()) return nullptr;
  return &entries[static_cast<std::size_t>(index)];
}

void InputEdges::Report(int index, bool down) {
  Entry* entry = At(index);
  if (entry && Latest(*entry) != down) ++entry->waiting;
}

bool InputEdges::Read(int index) {
  Entry* entry = At(index);
  if (!entry) return false;
  if (entry->waiting > 0) {
    entry->read = !entry->read;
    --entry->waiting;
  }
  return entry->read;
}

void InputEdges::Settle() {
  for (Entry& entry : entries) {
    entry.read = Latest(entry);
    entry.waiting = 0;
  }
}

}  // namespace Platform
