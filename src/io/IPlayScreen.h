#pragma once
#include <functional>
#include <string>

namespace SQLite {
class Connection;
}

namespace Objects {
class Object;
class ObjectManager;
}

namespace IO {

class IPendingCommands;

// What saving and restoring a play needs of the play screen being played.
class IPlayScreen {
public:
  virtual ~IPlayScreen() = default;

  // Each object of the stage with its layer: layers from the bottom up, each in order.
  virtual void VisitStage(const std::function<void(Objects::Object&, int layer)>& visit) = 0;
  // Releases and deletes every object of the stage.
  virtual void ClearStage() = 0;
  // Where restored objects are placed.
  virtual Objects::ObjectManager* GetObjectManager() = 0;
  // The delayed commands of the screen's executor; null while it has none.
  virtual IPendingCommands* GetPendingCommands() = 0;
  // The name of the current text box; empty when there is none.
  virtual std::string GetCurrentTextBoxName() const = 0;
  // The conductor leaves its state, the text boxes are reset, play mode normal.
  virtual void ResetConductor() = 0;
  // Shows the restored text box, reopens the script at the restored line and starts the
  // conductor.
  virtual void ResumeAfterLoad() = 0;
  // Why the play saved under the id cannot go on, in words for the player; empty when it can.
  virtual std::string ResumeRefusal(SQLite::Connection& connection, int playDataId) = 0;
};

}  // namespace IO
