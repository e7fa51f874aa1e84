#include "scenario/CommandManager.h"

#include <utility>

#include "scenario/CommandRegistrar.h"

namespace Scenario {

CommandManager::CommandManager() {
  for (const auto& [tag, factory] : CommandRegistry::Entries()) {
    if (!factory) continue;
    if (std::unique_ptr<ScriptCommand> command = factory()) commands.emplace(tag, std::move(command));
  }
}

CommandManager::~CommandManager() { DeleteAll(); }

ScriptCommand* CommandManager::Find(const std::string& tag) const {
  auto found = commands.find(tag);
  return found == commands.end() ? nullptr : found->second.get();
}

void CommandManager::DeleteAll() {
  for (auto& entry : commands) entry.second.reset();
  commands.clear();
}

}  // namespace Scenario
