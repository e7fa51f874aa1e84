#pragma once
#include <string>

#include "scenes/commands/StageCommand.h"
#include "settings/SettingRecords.h"

namespace Scenario {

// Timed moves of the stage: the backgrounds of a background layer glide to a point, the
// characters of a layer slide to another layer's place (and join that layer), either
// fading out on the way; and the play screen's camera pans and zooms over the stage.
// Both return at once: the script goes on while things move.

class MoveCommand : public StageCommand {
public:
  StateId Execute(Scenes::Scene* scene, const Element& element) override;

  // Milliseconds (1000 for an empty text or one without a number) in frames of the game;
  // -1 for a negative speed or one beyond an int.
  static int SpeedToFrames(const std::string& speed);
  // "line" 0, "acc" 1, "dec" 2, anything else 0.
  static int CurveType(const std::string& curve);
  // Two decimal integers; the point is left as it was, with a line in the log, for any
  // other count.
  static void ParseDestination(const std::string& destination, Setting::SettingPoint& point);
  static void MoveBackgrounds(int layer, Setting::SettingPoint point, PlayMode mode, int frames, int transparent,
                              int curve);
  static void MoveCharacters(int sourceLayer, int destinationLayer, int destinationX, PlayMode mode, int frames,
                             int transparent, int curve, int vertical);
};

class CameraCommand : public StageCommand {
public:
  StateId Execute(Scenes::Scene* scene, const Element& element) override;
};

}  // namespace Scenario
