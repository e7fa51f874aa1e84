#pragma once
#include <string>

#include "scenario/PlayMode.h"

namespace Scenes {
class Scene;
}

namespace Scenario {

class ElementCollector;

// What the executor needs of the conductor that owns it.
class IExecutorHost {
public:
  virtual ~IExecutorHost() = default;

  virtual ElementCollector& GetExecutionQueue() = 0;
  virtual PlayMode GetPlayMode() const = 0;
  // Between a selectitem element and its end.
  virtual bool IsInSelectItem() const = 0;
  // The scene every command acts on.
  virtual Scenes::Scene* GetScene() const = 0;
  // The script of the play record, shown with each element's line in the debug window.
  virtual std::string GetPlayScriptFile() const = 0;
};

}  // namespace Scenario
