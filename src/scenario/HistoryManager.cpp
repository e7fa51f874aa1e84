#include "scenario/HistoryManager.h"

#include <cstdlib>

#include "scenario/IBacklogSnapshots.h"

namespace Scenario {
namespace {

constexpr int kPageSize = 4;

std::string CollapseLineFeedPairs(const std::string& text) {
  std::string collapsed;
  for (std::size_t pos = 0; pos < text.size(); ++pos) {
    collapsed += text[pos];
    if (text.compare(pos, 2, "\n\n") == 0) ++pos;
  }
  return collapsed;
}

// The text between two TABs; an entry missing a TAB gives empty fields from there on.
std::string Field(const std::string& raw, std::size_t begin, std::size_t end) {
  if (begin >= raw.size()) return std::string();
  return raw.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

}  // namespace

HistoryManager::HistoryManager(IBacklogSnapshots* snapshots) : snapshots(snapshots) {}

HistoryManager::~HistoryManager() = default;

void HistoryManager::AddEntry(const std::string& text, const std::string& voice, const std::string& speaker,
                              const std::string& script, int line) {
  const std::string shownSpeaker = speaker == "%name%" ? std::string("__heroine__") : speaker;
  entries.push_back(voice + '\t' + shownSpeaker + '\t' + script + '\t' + std::to_string(line) + '\t' +
                    CollapseLineFeedPairs(text));
  ++count;
}

int HistoryManager::GetEntries(int start, std::vector<std::unique_ptr<Entry>>& taken) const {
  int wanted = kPageSize;
  if (start + kPageSize > count) wanted = count;
  if (start < 0 || start + wanted > count) return 0;
  for (int n = start; n < start + wanted; ++n) {
    auto entry = std::make_unique<Entry>();
    entry->text = entries[static_cast<std::size_t>(n)];
    taken.push_back(std::move(entry));
  }
  SplitEntries(taken);
  return static_cast<int>(taken.size());
}

void HistoryManager::SplitEntries(std::vector<std::unique_ptr<Entry>>& entries) {
  for (auto& entry : entries) {
    const std::string raw = entry->text;
    std::size_t tabs[4];
    std::size_t from = 0;
    for (std::size_t& tab : tabs) {
      tab = from > raw.size() ? std::string::npos : raw.find('\t', from);
      from = tab == std::string::npos ? std::string::npos : tab + 1;
    }
    if (tabs[0] == std::string::npos) {
      entry->voice.clear();
      continue;
    }
    entry->voice = raw.substr(0, tabs[0]);
    entry->speaker = Field(raw, tabs[0] + 1, tabs[1]);
    entry->script = tabs[1] == std::string::npos ? std::string() : Field(raw, tabs[1] + 1, tabs[2]);
    entry->line = tabs[2] == std::string::npos ? 0 : static_cast<int>(std::strtol(Field(raw, tabs[2] + 1, tabs[3]).c_str(), nullptr, 10));
    entry->text = tabs[3] == std::string::npos ? std::string() : raw.substr(tabs[3] + 1);
  }
}

void HistoryManager::Clear() {
  if (snapshots) snapshots->DeleteSnapshots();
  EmptyRecord();
}

void HistoryManager::EmptyRecord() {
  entries.clear();
  entries.shrink_to_fit();
  count = 0;
}

}  // namespace Scenario
