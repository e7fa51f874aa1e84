#pragma once
#include <string>

#include "io/IPlayScreen.h"

namespace Objects {
class TextBox;
}
namespace Scenes {
class Scene;
}

namespace Scenario {

class ScenarioConductor;

// The play screen as its conductor, the conductor's states and the script commands see
// it: the screen lives on a higher floor and implements this.
class IScenarioScreen : public IO::IPlayScreen {
public:
  ~IScenarioScreen() override = default;

  virtual Scenes::Scene* GetScene() = 0;
  virtual ScenarioConductor& GetConductor() = 0;
  // The box named by the current text-box name; null when there is none.
  virtual Objects::TextBox* GetCurrentTextBox() const = 0;
  // The menu button dispatched in the screen's next update; empty when none is pending.
  virtual std::string* GetPendingMenuButton() = 0;
  // Every text box takes the running script's name; called by a parse on the main thread.
  virtual void SetTextBoxScriptName(const std::string& scriptName) = 0;
};

}  // namespace Scenario
