/*
 * Registers the tags "mobilephone" and "/mobilephone" and handles the first. On the play screen,
 * unless a jump is running, it checks the "title" and "from" attributes, makes the phone box
 * current, sets the box opening at this element's line, records that line on the conductor, hands
 * the heading to the box and returns the text-box wait. A missing attribute is logged, and the
 * script plays on with nothing changed.
 */
#include "game/commands/MobilePhoneCommands.h"

#include "debug/DebugManager.h"
#include "game/objects/MobilePhoneTextBox.h"
#include "scenario/CommandRegistrar.h"
#include "scenes/ScenarioScene.h"

namespace Scenario {
namespace {

ORVANE_REGISTER(CommandRegistrar, "mobilephone", &MakeCommand<MobilePhoneCommand>);
ORVANE_REGISTER(CommandRegistrar, "/mobilephone", &MakeCommand<MobilePhoneEndCommand>);

constexpr const char* kPhoneBox = Objects::TextBoxTypeNames::MobilePhone;

// Null when the scene holds no box under that name.
Objects::TextBox* FindBox(Scenes::ScenarioScene& screen, const std::string& boxName) {
  const auto found = screen.textBoxes.find(boxName);
  return found == screen.textBoxes.end() ? nullptr : found->second.get();
}

}  // namespace

// Without a phone box the name still becomes current, with no box under it: the wait that
// follows ends at once and the text goes nowhere.
StateId MobilePhoneCommand::Execute(Scenes::Scene* scene, const Element& element) {
  Scenes::ScenarioScene* screen = PlayScreen(scene);
  if (!screen || Jumping(*screen)) return StateId::Playing;
  const std::string title = element.GetAttribute("title");
  if (title.empty()) {
    Debug::DebugManager::Log(kTitleMissing);
    return StateId::Playing;
  }
  const std::string sender = element.GetAttribute("from");
  if (sender.empty()) {
    Debug::DebugManager::Log(kSenderMissing);
    return StateId::Playing;
  }
  screen->currentTextBoxName = kPhoneBox;
  Objects::TextBox* box = FindBox(*screen, kPhoneBox);
  if (box) {
    box->sourceLine = element.line;
    box->SetState(Objects::Opening);
  }
  screen->conductor.SetResumeLine(element.line);
  const auto* style = Objects::TextBox::FindStyle(kPhoneBox);
  // A box under the phone name that is not the phone type still opens, but gets no heading. The
  // same happens when no style is found.
  if (auto* phone = dynamic_cast<Objects::MobilePhoneTextBox*>(box); phone && style)
    phone->SetHeading(title, sender, *style);
  return StateId::TextBoxWait;
}

}  // namespace Scenario
