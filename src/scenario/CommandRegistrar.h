#pragma once
#include "util/FactoryRegistry.h"

namespace Scenario {

class ScriptCommand;

using CommandFactory = ScriptCommand* (*)();
using CommandRegistry = Utility::FactoryRegistry<CommandFactory>;

// Registers a command class under its tag while static objects are constructed; the first
// registration of a tag wins:
//   const Scenario::CommandRegistrar registrar("se", [] () -> Scenario::ScriptCommand* { return new SeCommand; });
using CommandRegistrar = Utility::Registrar<CommandFactory>;

}  // namespace Scenario
