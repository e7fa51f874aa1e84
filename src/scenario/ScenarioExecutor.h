#pragma once
#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>

#include "io/IPendingCommands.h"
#include "scenario/Element.h"
#include "scenario/StateId.h"

namespace SQLite {
class Connection;
}

namespace Scenario {

class IExecutorHost;

// Runs the elements of the conductor's execution queue through their commands, and holds
// back for their "time" the elements of the tags that may be delayed. The delayed elements
// are written with every save slot and backlog snapshot and restored on loading.
class ScenarioExecutor : public IO::IPendingCommands {
public:
  // A delayed element waiting for its time.
  struct WaitCommand {
    virtual ~WaitCommand() = default;

    std::uint32_t startTime = 0;  // engine clock when queued or restored
    std::int32_t delay = 0;       // milliseconds
    std::unique_ptr<Element> element;
  };

  static constexpr std::array<const char*, 12> DelayableTags = {
      "set", "clear", "effect", "facechange", "animation", "camera",
      "accessory", "cheekchange", "objectcolor", "se", "bgm", "move"};

  explicit ScenarioExecutor(IExecutorHost* host);
  ~ScenarioExecutor() override;

  // Runs queued elements until a command asks for another state than Playing.
  StateId Execute();
  // Runs one element through the command of its tag; Playing for a tag without one.
  StateId Dispatch(const Element* element);
  // The element's "time" in milliseconds when it may be delayed; 0 otherwise, and 0 with
  // a log line for a time on another tag or a time that is not a whole number 0 or above.
  std::int32_t GetDelay(const Element* element) const;
  static bool IsDelayable(const std::string& tag);
  void AddPending(std::unique_ptr<Element> element, std::int32_t delay);
  // Runs the delayed elements whose time has come, in queue order.
  void UpdatePending();
  // Runs every delayed element now, in queue order, and empties the list.
  void FlushPending();
  void ClearPending();
  // Writes the delayed elements under a play-data id (the caller deleted its old rows).
  // Inside the caller's transaction when one is open; false, with nothing written, when a
  // row fails.
  bool SavePending(SQLite::Connection& connection, std::int32_t playDataId) const override;
  // Replaces the delayed elements by those saved under the id, each waiting its full delay
  // again from now. Only tags that may be delayed come back. False, with the list as it was,
  // when the table cannot be read.
  bool LoadPending(SQLite::Connection& connection, std::int32_t playDataId) override;

  IExecutorHost* host;
  // Public: the game layer's voice command adds attributes to waiting "set" elements.
  std::list<std::unique_ptr<WaitCommand>> pending;

  // The most elements one frame runs, so that a loop that comes back by ways the places
  // do not show still lets the window answer.
  static constexpr int kElementsPerFrame = 100000;

private:
  // The places in the scripts that a frame has run: the script, the line and the
  // element's rank among those of its line since the queue was last emptied, so that a
  // jump back to the start of a line run before is met as that line again.
  class FramePlaces {
  public:
    // False when the element was run in this frame already, or the frame ran enough.
    bool Enter(const std::string& script, int line, std::uint64_t queueClears);
    // The place of the element run last.
    const std::string& LastScript() const { return lastScript; }
    int LastLine() const { return lastLine; }
    bool Full() const { return count > kElementsPerFrame; }

  private:
    std::set<std::tuple<std::string, int, int>> places;
    std::string lastScript;
    int lastLine = -1;
    std::uint64_t lastClears = 0;
    int ordinal = 0;
    int count = 0;
  };

  void ShowExecutingPosition(const Element& element) const;
  // Said once for each place a script loops back to.
  void ReportLoop(const FramePlaces& passed, const Element& element);

  std::set<std::pair<std::string, int>> toldLoops;
};

}  // namespace Scenario
