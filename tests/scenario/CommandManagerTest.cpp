#include "scenario/CommandManager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "scenario/CommandRegistrar.h"

namespace {

class TaggedCommand : public Scenario::ScriptCommand {
public:
  explicit TaggedCommand(int maker) : maker(maker) {}
  Scenario::StateId Execute(Scenes::Scene*, const Scenario::Element&) override { return Scenario::StateId::Playing; }

  int maker;
};

// Registered here and offered again to the table by the test: the first stays.
ORVANE_REGISTER(Scenario::CommandRegistrar, "test_twice", []() -> std::unique_ptr<Scenario::ScriptCommand> {
  return std::make_unique<TaggedCommand>(1);
});
ORVANE_REGISTER(Scenario::CommandRegistrar, "test_other", []() -> std::unique_ptr<Scenario::ScriptCommand> {
  return std::make_unique<TaggedCommand>(3);
});

TEST(CommandManagerTest, OneCommandPerTagFromItsFirstRegistration) {
  EXPECT_FALSE(Scenario::CommandRegistry::Register("test_twice", nullptr));
  Scenario::CommandManager manager;
  EXPECT_EQ(Scenario::CommandManager::GetInstance(), &manager);
  auto* twice = dynamic_cast<TaggedCommand*>(manager.Find("test_twice"));
  ASSERT_NE(twice, nullptr);
  EXPECT_EQ(twice->maker, 1);
  EXPECT_NE(manager.Find("test_other"), nullptr);
  EXPECT_EQ(manager.Find("Test_other"), nullptr) << "tags are matched exactly";
  // A command of its own for every registered tag, and none for anything else.
  std::set<std::string> registered, held;
  std::set<const Scenario::ScriptCommand*> distinct;
  for (const auto& entry : Scenario::CommandRegistry::Entries()) registered.insert(entry.first);
  for (const auto& [tag, command] : manager.commands) {
    held.insert(tag);
    distinct.insert(command.get());
  }
  EXPECT_EQ(held, registered);
  EXPECT_EQ(distinct.size(), held.size());
  EXPECT_EQ(distinct.count(nullptr), 0u);
  manager.DeleteAll();
  EXPECT_TRUE(manager.commands.empty());
  EXPECT_EQ(manager.Find("test_other"), nullptr);
}

}  // namespace
