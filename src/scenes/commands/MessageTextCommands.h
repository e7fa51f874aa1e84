#pragma once
#include "scenes/commands/PlayScreenCommand.h"

namespace Scenario {

// The words of a page and how the page ends, on the play screen's current text box.

// One character of the message; "\n" breaks the line.
class LetterCommand : public PlayScreenCommand {
public:
  StateId Execute(Scenes::Scene* scene, const Element& element) override;
};

// The speaker: opens the box and sets the name plate; the page's line for the read marks.
class NameCommand : public PlayScreenCommand {
public:
  StateId Execute(Scenes::Scene* scene, const Element& element) override;
};

// The end of a page: to the backlog, then the wait for the click.
class PBCommand : public PlayScreenCommand {
public:
  StateId Execute(Scenes::Scene* scene, const Element& element) override;
};

// A timed wait, or a wait for a click ("key" "true") that may also end by its time.
class WaitCommand : public PlayScreenCommand {
public:
  StateId Execute(Scenes::Scene* scene, const Element& element) override;
};

class FontCommand : public PlayScreenCommand {
public:
  StateId Execute(Scenes::Scene* scene, const Element& element) override;
};

// Back to the font of the current box's style; also while jumping.
class FontEndCommand : public PlayScreenCommand {
public:
  StateId Execute(Scenes::Scene* scene, const Element& element) override;
};

class ColorCommand : public PlayScreenCommand {
public:
  StateId Execute(Scenes::Scene* scene, const Element& element) override;
};

class ColorEndCommand : public PlayScreenCommand {
public:
  StateId Execute(Scenes::Scene* scene, const Element& element) override;
};

// Opens a reading above the letters up to "/ruby".
class RubyCommand : public PlayScreenCommand {
public:
  StateId Execute(Scenes::Scene* scene, const Element& element) override;
};

// Adds the collected base letters and lays the reading out above them.
class RubyEndCommand : public PlayScreenCommand {
public:
  StateId Execute(Scenes::Scene* scene, const Element& element) override;
};

}  // namespace Scenario
