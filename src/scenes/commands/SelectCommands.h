#pragma once
#include "scenes/commands/PlayScreenCommand.h"

namespace Scenario {

// A choice block: "select" opens it, each "case" adds a choice with the block it leads
// to, and "/select" hands the choices to the choice state. A "selectitem" stretch before
// it holds what only runs when a jump arrives at the choice.

// Forgets unfinished choices; ends a jump, and auto and skip when the options say so.
class SelectCommand : public PlayScreenCommand {
public:
  StateId Execute(Scenes::Scene* scene, const Element& element) override;
};

// A choice with both its "value" and its "block"; otherwise nothing.
class CaseCommand : public PlayScreenCommand {
public:
  StateId Execute(Scenes::Scene* scene, const Element& element) override;
};

// The choice state when there is a choice to make; a block without choices is passed over.
class SelectEndCommand : public PlayScreenCommand {
public:
  StateId Execute(Scenes::Scene* scene, const Element& element) override;
};

class SelectItemCommand : public PlayScreenCommand {
public:
  StateId Execute(Scenes::Scene* scene, const Element& element) override;
};

// The end of a choice's item ends a jump and locks the jump button.
class SelectItemEndCommand : public PlayScreenCommand {
public:
  StateId Execute(Scenes::Scene* scene, const Element& element) override;
};

}  // namespace Scenario
