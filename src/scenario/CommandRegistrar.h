#pragma once
#include <string>

#include "util/FactoryRegistry.h"

namespace Scenario {

class ScriptCommand;

using CommandFactory = ScriptCommand* (*)();
using CommandRegistry = Utility::FactoryRegistry<CommandFactory>;

// Registers a command class under its tag while static objects are constructed; the first
// registration of a tag wins:
//   static Scenario::CommandRegistrar registrar("se", [] () -> Scenario::ScriptCommand* { return new SeCommand; });
class CommandRegistrar {
public:
  CommandRegistrar(const std::string& tag, CommandFactory factory) { Register(tag, factory); }

  // False when the tag was registered before (the earlier factory stays).
  static bool Register(const std::string& tag, CommandFactory factory) { return CommandRegistry::Register(tag, factory); }
};

}  // namespace Scenario
