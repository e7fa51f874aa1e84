#pragma once
#include <string>

#include "scenario/PlayerNames.h"

namespace Scenario {

class ElementCollector;

// What the script parser needs of the conductor that owns it. The parse-ahead worker
// calls everything here but SetTextBoxScriptName.
class IParserHost {
public:
  virtual ~IParserHost() = default;

  // The queue that receives each parsed page.
  virtual ElementCollector& GetParseBuffer() = 0;
  virtual std::string GetScriptName() const = 0;
  // Whether the conductor's scene is a play screen; nothing is parsed for any other.
  virtual bool HasPlayScreen() const = 0;
  virtual PlayerNames GetPlayerNames() const = 0;
  // Gives every text box of the play screen the running script's name; called only by a
  // parse on the main thread, so that the boxes are never written while read.
  virtual void SetTextBoxScriptName(const std::string& scriptName) = 0;
};

}  // namespace Scenario
