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

// Builds the sample game into `folder` with the project's tools, then writes each extra
// script into its scenario folder; true when all were written.
bool BuildSampleGame(const std::string& folder, const std::vector<ExtraScript>& scripts = {});

// A new scene of the registered name, current at once and initialized, past the scene
// manager's queue; null when the name is not registered.
Scenes::Scene* MakeSceneCurrent(const std::string& name);
