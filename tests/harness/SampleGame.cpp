#include "harness/SampleGame.h"

#include "harness/ToolRunner.h"
#include "scenes/SceneManager.h"
#include "util/TextUtility.h"

bool BuildSampleGame(const std::string& folder, const std::vector<ExtraScript>& scripts) {
  if (!RunTool("build_sample_game.py", {"--out", folder})) return false;
  for (const ExtraScript& script : scripts) {
    std::vector<std::string> words = {"--out", folder + "/Resource/Scenario/" + script.fileName};
    for (const std::string& line : script.lines) {
      words.push_back("--line");
      words.push_back(Utility::ToUtf8(line));
    }
    if (!RunTool("orvtools/script.py", words)) return false;
  }
  return true;
}

Scenes::Scene* MakeSceneCurrent(const std::string& name) {
  auto* manager = Scenes::SceneManager::GetInstance();
  Scenes::Scene* scene = manager->CreateScene(name);
  if (!scene) return nullptr;
  manager->pendingScenes.remove(scene);
  scene->Initialize();
  manager->currentScene = scene;
  return scene;
}
