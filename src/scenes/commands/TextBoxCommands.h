#pragma once
#include "scenes/commands/PlayScreenCommand.h"

namespace Scenario {

// Which of the play screen's text boxes receives the text, its opening and closing around
// passages, and the glossary words inside the text.

// The monologue box becomes current and opens.
class MonologueCommand : public PlayScreenCommand {
public:
  StateId Execute(Scenes::Scene* scene, const Element& element) override;
};

// The current box closes; it stays current.
class MonologueEndCommand : public PlayScreenCommand {
public:
  StateId Execute(Scenes::Scene* scene, const Element& element) override;
};

// "visible" "off" closes the current box and keeps the player from reopening it; anything
// else opens the dialogue box.
class TextBoxCommand : public PlayScreenCommand {
public:
  StateId Execute(Scenes::Scene* scene, const Element& element) override;
};

// The box of the given type becomes current and opens, in every mode.
class TextBoxTypeCommand : public PlayScreenCommand {
public:
  StateId Execute(Scenes::Scene* scene, const Element& element) override;
};

// The following letters are a glossary word's link, and the word counts as seen.
class TipsCommand : public PlayScreenCommand {
public:
  StateId Execute(Scenes::Scene* scene, const Element& element) override;
};

class TipsEndCommand : public PlayScreenCommand {
public:
  StateId Execute(Scenes::Scene* scene, const Element& element) override;
};

}  // namespace Scenario
