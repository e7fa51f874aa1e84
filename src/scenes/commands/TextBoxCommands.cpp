/*
 * Registers the text box tags and runs them on the play screen. Its textBoxes map names to boxes,
 * and currentTextBoxName picks the box GetCurrentTextBox returns. Opening and closing commands set
 * a box's state and return TextBoxWait, so the script waits for the transition. A box already in
 * the target state returns Playing instead. Tips and /tips set and clear the current box's tipName
 * around a glossary word.
 */
#include "scenes/commands/TextBoxCommands.h"

#include "debug/DebugManager.h"
#include "gamedata/TipsManager.h"
#include "scenario/CommandRegistrar.h"
#include "scenes/ScenarioScene.h"

namespace Scenario {
namespace {

ORVANE_REGISTER(CommandRegistrar, "monologue", &MakeCommand<MonologueCommand>);
ORVANE_REGISTER(CommandRegistrar, "/monologue", &MakeCommand<MonologueEndCommand>);
ORVANE_REGISTER(CommandRegistrar, "textbox", &MakeCommand<TextBoxCommand>);
ORVANE_REGISTER(CommandRegistrar, "textboxtype", &MakeCommand<TextBoxTypeCommand>);
ORVANE_REGISTER(CommandRegistrar, "tips", &MakeCommand<TipsCommand>);
ORVANE_REGISTER(CommandRegistrar, "/tips", &MakeCommand<TipsEndCommand>);

Objects::TextBox* FindBox(Scenes::ScenarioScene& screen, const std::string& boxName) {
  const auto found = screen.textBoxes.find(boxName);
  // Null when no box has that name.
  return found == screen.textBoxes.end() ? nullptr : found->second.get();
}

}  // namespace

StateId MonologueCommand::Execute(Scenes::Scene* scene, const Element& element) {
  Scenes::ScenarioScene* screen = PlayScreen(scene);
  if (!screen || Jumping(*screen)) return StateId::Playing;
  // The current name switches even when no monologue box exists, so later lookups of the current
  // box find none.
  screen->currentTextBoxName = Objects::TextBoxTypeNames::Monologue;
  Objects::TextBox* box = FindBox(*screen, Objects::TextBoxTypeNames::Monologue);
  if (!box) return StateId::Playing;
  box->visible = 1;
  box->sourceLine = element.line;
  box->SetState(Objects::Opening);
  // The resume line is the monologue tag itself, not the line after it as with asksave.
  screen->conductor.SetResumeLine(element.line);
  // The base shows unless the attribute is exactly "off".
  box->SetMonologueBaseVisible(element.GetAttribute("background") == "off" ? 0 : 1);
  return StateId::TextBoxWait;
}

StateId MonologueEndCommand::Execute(Scenes::Scene* scene, const Element&) {
  Scenes::ScenarioScene* screen = PlayScreen(scene);
  // A jump, or a scene without a current box, skips the close.
  Objects::TextBox* box = screen && !Jumping(*screen) ? screen->GetCurrentTextBox() : nullptr;
  // A hidden box is not updated, so it would never finish closing: there is nothing to close.
  if (!box || box->state == Objects::Hidden) return StateId::Playing;
  box->SetState(Objects::Closing);
  return StateId::TextBoxWait;
}

StateId TextBoxCommand::Execute(Scenes::Scene* scene, const Element& element) {
  Scenes::ScenarioScene* screen = PlayScreen(scene);
  if (!screen || !PassesSelectItemGate(*screen)) return StateId::Playing;
  Objects::TextBox* box = screen->GetCurrentTextBox();
  if (!box) return StateId::Playing;
  // The box closed is whichever is current, which may be the monologue box rather than the
  // dialogue box.
  if (element.GetAttribute("visible") == "off") {
    screen->scriptTextBoxVisible = 0;
    // When the box is already hidden or closing, only the script visibility flag changes and the
    // script does not wait.
    if (box->state == Objects::Hidden || box->state == Objects::Closing) return StateId::Playing;
    box->SetState(Objects::Closing);
    // Marks a close asked for by the script; /selectitem clears this mark.
    box->closing = 1;
    return StateId::TextBoxWait;
  }
  // The current name switches before the second lookup, so the dialogue box opens, not the box
  // that was current before.
  screen->currentTextBoxName = Objects::TextBoxTypeNames::Dialogue;
  Objects::TextBox* dialogue = screen->GetCurrentTextBox();
  if (!dialogue) return StateId::Playing;
  screen->scriptTextBoxVisible = 1;
  if (dialogue->state == Objects::Shown || dialogue->state == Objects::Opening) return StateId::Playing;
  dialogue->SetState(Objects::Opening);
  return StateId::TextBoxWait;
}

StateId TextBoxTypeCommand::Execute(Scenes::Scene* scene, const Element& element) {
  Scenes::ScenarioScene* screen = PlayScreen(scene);
  // There is no jump or gate test here, which is why the box opens in every mode.
  if (!screen) return StateId::Playing;
  const std::string type = element.GetAttribute("type");
  if (type.empty()) {
    Debug::DebugManager::Log("<textboxtype>：typeの指定が必要です。");
    return StateId::Playing;
  }
  Objects::TextBox* box = FindBox(*screen, type);
  // An unknown type is only logged; the current box stays as it was.
  if (!box) {
    Debug::DebugManager::Log("<textboxtype>：存在しないtypeが指定されました。");
    return StateId::Playing;
  }
  screen->currentTextBoxName = type;
  box->sourceLine = element.line;
  box->SetState(Objects::Opening);
  return StateId::TextBoxWait;
}

StateId TipsCommand::Execute(Scenes::Scene* scene, const Element& element) {
  Scenes::ScenarioScene* screen = PlayScreen(scene);
  if (!screen || Jumping(*screen)) return StateId::Playing;
  const std::string word = element.GetAttribute("name");
  if (word.empty()) {
    Debug::DebugManager::Log("<tips>：nameの指定が必要です。");
    return StateId::Playing;
  }
  // The word is marked seen even when there is no current box to carry the link.
  if (auto* glossary = GameData::TipsManager::GetInstance()) glossary->MarkWordSeen(word);
  if (Objects::TextBox* box = screen->GetCurrentTextBox()) box->tipName = word;
  return StateId::Playing;
}

StateId TipsEndCommand::Execute(Scenes::Scene* scene, const Element&) {
  Scenes::ScenarioScene* screen = PlayScreen(scene);
  Objects::TextBox* box = screen ? screen->GetCurrentTextBox() : nullptr;
  // Unlike tips, there is no jump test here: the link name is cleared in every mode.
  if (box) box->tipName.clear();
  return StateId::Playing;
}

}  // namespace Scenario
