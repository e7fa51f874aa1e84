#pragma once
#include <string>

namespace IO {

// The backlog's pages, which a loaded play starts without.
class IBacklog {
public:
  virtual ~IBacklog() = default;

  // A finished page: its text (letters and "<br>"), voice, speaker, script and line. Its
  // snapshot follows under the next snapshot id.
  virtual void AddPage(const std::string& text, const std::string& voice, const std::string& speaker,
                       const std::string& script, int line) = 0;
  // Drops every page; the snapshots in the history database are the save manager's.
  virtual void DropPages() = 0;
};

}  // namespace IO
