#pragma once
#include <map>
#include <memory>
#include <string>

#include "scenario/ScriptCommand.h"
#include "util/Singleton.h"
#include "variables/Cp932Less.h"

namespace Scenario {

// The tag-to-command map, built from the command registry when the scene manager starts.
// Tags are matched exactly; a tag that no command registered has no entry.
class CommandManager : public Utility::Singleton<CommandManager> {
public:
  using CommandMap = std::map<std::string, std::unique_ptr<ScriptCommand>, Variable::Cp932Less>;

  // Creates one command per registered tag.
  CommandManager();
  ~CommandManager() override;

  // The command of exactly that tag, or null.
  ScriptCommand* Find(const std::string& tag) const;
  // Destroys every command, in map order.
  void DeleteAll();

  CommandMap commands;
};

}  // namespace Scenario
