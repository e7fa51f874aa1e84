#pragma once

namespace Scenario {

// The backlog snapshots of the history database: entry n of the backlog record and the
// snapshot with id 500 + n describe the same page.
class IBacklogSnapshots {
public:
  virtual ~IBacklogSnapshots() = default;

  // Deletes every snapshot (ids 500 and above) and sets the next snapshot id back to 500.
  virtual void DeleteSnapshots() = 0;
};

}  // namespace Scenario
