#include "scenario/HistoryManager.h"

#include <gtest/gtest.h>

#include "scenario/IBacklogSnapshots.h"

namespace {

using Entries = std::vector<std::unique_ptr<Scenario::HistoryManager::Entry>>;

// The texts of the entries in `start`'s page, with the returned count.
std::pair<int, std::vector<std::string>> Page(const Scenario::HistoryManager& history, int start) {
  Entries entries;
  const int returned = history.GetEntries(start, entries);
  std::vector<std::string> texts;
  for (const auto& entry : entries) texts.push_back(entry->text);
  return {returned, texts};
}

TEST(HistoryManagerTest, EntriesAreReadFourAtATime) {
  Scenario::HistoryManager history;
  EXPECT_EQ(Page(history, 0), (std::pair<int, std::vector<std::string>>{0, {}}));
  Entries prefilled;
  prefilled.push_back(std::make_unique<Scenario::HistoryManager::Entry>());
  EXPECT_EQ(history.GetEntries(0, prefilled), 1) << "an empty record returns the list's size";

  for (int i = 0; i < 3; ++i) history.AddEntry(std::to_string(i), "", "", "s", i);
  EXPECT_EQ(Page(history, 0), (std::pair<int, std::vector<std::string>>{3, {"0", "1", "2"}}));
  EXPECT_EQ(Page(history, 1).first, 0) << "fewer than four are given only from the start";
  for (int i = 3; i < 10; ++i) history.AddEntry(std::to_string(i), "", "", "s", i);
  EXPECT_EQ(history.count, 10);
  EXPECT_EQ(Page(history, 6), (std::pair<int, std::vector<std::string>>{4, {"6", "7", "8", "9"}}));
  EXPECT_EQ(Page(history, 7).first, 0);
  EXPECT_EQ(Page(history, -1).first, 0);
}

TEST(HistoryManagerTest, EntriesComeBackInTheirFields) {
  Scenario::HistoryManager history;
  history.AddEntry("こんにちは<br>", "v_001", "花子", "第一話", 12);
  history.AddEntry("a\tb", "", "%name%", "s", 3);
  history.AddEntry("a\n\n\nb", "", "x%name%", "s", 4);
  history.AddEntry("after", "", "__monologue__", "s", 5);
  Entries entries;
  ASSERT_EQ(history.GetEntries(0, entries), 4);
  const auto& first = *entries[0];
  EXPECT_EQ(std::tie(first.voice, first.speaker, first.script, first.line, first.text),
            std::make_tuple(std::string("v_001"), std::string("花子"), std::string("第一話"), 12,
                            std::string("こんにちは<br>")));
  EXPECT_EQ(entries[1]->speaker, "__heroine__");
  EXPECT_EQ(entries[1]->text, "a\tb");
  EXPECT_EQ(entries[2]->speaker, "x%name%");
  EXPECT_EQ(entries[2]->text, "a\n\nb") << "pairs of line feeds are replaced once, from the left";
  EXPECT_EQ(entries[3]->text, "after") << "line feeds in a text keep the entries apart";
  EXPECT_EQ(entries[3]->line, 5);

  Entries raw;
  raw.push_back(std::make_unique<Scenario::HistoryManager::Entry>());
  raw.back()->voice = "old";
  raw.back()->text = "no tabs";
  Scenario::HistoryManager::SplitEntries(raw);
  EXPECT_EQ(raw.back()->voice, "");
  EXPECT_EQ(raw.back()->text, "no tabs");
}

class RecordingSnapshots : public Scenario::IBacklogSnapshots {
public:
  explicit RecordingSnapshots(const Scenario::HistoryManager*& history) : history(history) {}
  void DeleteSnapshots() override { countsSeen.push_back(history->count); }

  const Scenario::HistoryManager*& history;
  std::vector<int> countsSeen;
};

TEST(HistoryManagerTest, ClearDeletesTheSnapshotsThenEmptiesTheRecord) {
  const Scenario::HistoryManager* shown = nullptr;
  RecordingSnapshots snapshots(shown);
  Scenario::HistoryManager history(&snapshots);
  shown = &history;
  history.AddEntry("a", "", "", "s", 0);
  history.AddEntry("b", "", "", "s", 1);
  history.Clear();
  EXPECT_EQ(snapshots.countsSeen, std::vector<int>{2});
  EXPECT_EQ(history.count, 0);
  history.AddEntry("c", "", "", "s", 2);
  EXPECT_EQ(Page(history, 0), (std::pair<int, std::vector<std::string>>{1, {"c"}}));
}

}  // namespace
