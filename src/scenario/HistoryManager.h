#pragma once
#include <memory>
#include <string>
#include <vector>

#include "util/Singleton.h"

namespace Scenario {

class IBacklogSnapshots;

// The backlog record: one entry per finished page of the running play, held in memory
// only and read four entries at a time by the backlog screen. Each entry is
// voice TAB speaker TAB script TAB line TAB text (cp932); the text may hold TABs and line
// feeds, so the entries are kept apart rather than in one text cut at line feeds.
class HistoryManager : public Utility::Singleton<HistoryManager> {
public:
  // One entry taken apart.
  struct Entry {
    std::string voice;
    std::string text;
    std::string speaker;
    int line = 0;
    std::string script;
  };

  explicit HistoryManager(IBacklogSnapshots* snapshots = nullptr);
  ~HistoryManager() override;

  // A speaker of exactly "%name%" (the player) is kept as "__heroine__"; each pair of
  // line feeds in the text, from the left, becomes one.
  void AddEntry(const std::string& text, const std::string& voice, const std::string& speaker,
                const std::string& script, int line);
  // Appends to `entries` the four entries from `start` on, or all of them when fewer than
  // four exist and `start` is 0; returns the size of `entries`, or 0 when `start` leaves
  // fewer than that.
  int GetEntries(int start, std::vector<std::unique_ptr<Entry>>& entries) const;
  // Fills the fields of each entry from the raw entry held in its text.
  static void SplitEntries(std::vector<std::unique_ptr<Entry>>& entries);
  // Deletes the backlog snapshots, sets the next snapshot id back to 500 and empties the
  // record, in that order.
  void Clear();
  // The record's own part of Clear.
  void EmptyRecord();
  // Read by the backlog screen to size its scroll range.
  int count = 0;

private:
  IBacklogSnapshots* snapshots;
  std::vector<std::string> entries;
};

}  // namespace Scenario
