#pragma once
#include "scenes/commands/PlayScreenCommand.h"

namespace Scenario {

// "movie": the movie by "file" over the play screen, which waits under it and goes on
// when it returns; every sound fades out. Nothing while jumping to the next choice.
class MovieCommand : public PlayScreenCommand {
public:
  StateId Execute(Scenes::Scene* scene, const Element& element) override;
};

// "asksave": a place to save from: a save made now resumes on the next line. Ends a jump
// to the next choice; the script pauses for one frame while every sound fades out.
class AskSaveCommand : public PlayScreenCommand {
public:
  StateId Execute(Scenes::Scene* scene, const Element& element) override;
};

// "save": the system variables are written to the save database now, on any scene.
class SaveCommand : public ScriptCommand {
public:
  StateId Execute(Scenes::Scene* scene, const Element& element) override;
};

}  // namespace Scenario
