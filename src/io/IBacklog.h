#pragma once

namespace IO {

// The backlog's pages, which a loaded play starts without.
class IBacklog {
public:
  virtual ~IBacklog() = default;

  // Drops every page; the snapshots in the history database are the save manager's.
  virtual void DropPages() = 0;
};

}  // namespace IO
