#pragma once
#include <memory>

#include "util/FactoryRegistry.h"

namespace Scenario {

class ScriptCommand;

using CommandFactory = std::unique_ptr<ScriptCommand> (*)();
using CommandRegistry = Utility::FactoryRegistry<CommandFactory>;

// Registers a command class under its tag while static objects are constructed; a second
// registration of a tag stops the program:
//   ORVANE_REGISTER(Scenario::CommandRegistrar, "se", &Scenario::MakeCommand<SeCommand>);
using CommandRegistrar = Utility::Registrar<CommandFactory>;

// The factory of a command class made by its default constructor.
template <class Command>
std::unique_ptr<ScriptCommand> MakeCommand() {
  return std::make_unique<Command>();
}

}  // namespace Scenario
