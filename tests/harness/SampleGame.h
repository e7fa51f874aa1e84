#pragma once
#include <string>
#include <vector>

namespace Scenes {
class Scene;
}

// A script to add to a built sample game: its file name in the scenario folder and its
// cp932 lines.
struct ExtraScript {
  std::string fileName;
  std::vector<std::string> lines;
};

// Which sample game: its resources also packed (the Pack setting on), the built game
// executable in its executable's folder.
struct SampleGameOptions {
  bool packed = false;
  bool withExecutable = false;
};

// Puts the sample game into `folder` (a copy of the one the build made), then writes each
// extra script into its scenario folder, packing that folder again when the game is packed;
// true when all were written. Tests may change anything in their copy.
bool BuildSampleGame(const std::string& folder, const std::vector<ExtraScript>& scripts = {},
                     SampleGameOptions options = {});

// A new scene of the registered name, current at once and initialized, past the scene
// manager's queue; null when the name is not registered.
Scenes::Scene* MakeSceneCurrent(const std::string& name);
