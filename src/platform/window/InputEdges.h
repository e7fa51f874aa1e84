#pragma once
#include <vector>

namespace Platform {

// The presses and releases of keys or buttons in the order the window system reported
// them, read as states one change at a time: a press and its release between two reads
// read as pressed, then as released at the next read, never as nothing.
class InputEdges {
public:
  explicit InputEdges(int count) : entries(static_cast<std::size_t>(count)) {}

  // Key or button `index` went down or up; a report of the state it already has (a key
  // repeat) changes nothing.
  void Report(int index, bool down);
  // Its state at this read: the state of the last read, changed once when changes wait.
  bool Read(int index);
  // Forgets the changes that wait: the next reads give the latest states at once.
  void Settle();

private:
  struct Entry {
    bool read = false;  // the state the last read gave
    int waiting = 0;    // changes reported since, each the opposite of the one before
  };
  static bool Latest(const Entry& entry) { return entry.read != (entry.waiting % 2 == 1); }
  Entry* At(int index);

  std::vector<Entry> entries;
};

}  // namespace Platform
