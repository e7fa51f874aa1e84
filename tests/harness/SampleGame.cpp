/*
 * Builds each test's game folder from the sample game the build made. The packed or plain copy
 * comes first, then the game binary if asked for, then the extra scripts. MakeSceneCurrent puts a
 * new scene in place directly, bypassing the scene manager's pending queue.
 */
#include "harness/SampleGame.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "harness/ToolRunner.h"
#include "scenes/SceneManager.h"

namespace {

namespace fs = std::filesystem;

bool Copy(const fs::path& from, const fs::path& to, fs::copy_options options) {
  std::error_code error;
  fs::create_directories(to.parent_path(), error);
  // overwrite_existing is always added, so copying over an existing folder replaces files instead
  // of failing.
  fs::copy(from, to, options | fs::copy_options::overwrite_existing, error);
  if (error) std::fprintf(stderr, "copying %s to %s failed: %s\n", from.c_str(), to.c_str(), error.message().c_str());
  return !error;
}

// The script's lines as the game's scripts are kept: cp932, each ended by CR LF.
bool WriteScript(const fs::path& path, const std::vector<std::string>& lines) {
  // Binary mode keeps each "\r\n" as written.
  std::ofstream out(path, std::ios::binary);
  for (const std::string& line : lines) out << line << "\r\n";
  out.close();
  if (!out) std::fprintf(stderr, "writing %s failed\n", path.c_str());
  return static_cast<bool>(out);
}

}  // namespace

bool BuildSampleGame(const std::string& folder, const std::vector<ExtraScript>& scripts, SampleGameOptions options) {
  const fs::path game(folder);
  if (!Copy(options.packed ? ORVANE_SAMPLE_GAME_PACKED : ORVANE_SAMPLE_GAME, game, fs::copy_options::recursive))
    return false;
  if (options.withExecutable && !Copy(ORVANE_GAME_BINARY, game / "Program" / "orvane", fs::copy_options::none))
    return false;
  const fs::path resource = game / "Resource";
  for (const ExtraScript& script : scripts)
    if (!WriteScript(resource / "Scenario" / script.fileName, script.lines)) return false;
  // Packing runs only when scripts were added to a packed game; with no scripts the result is true
  // and the pack tool never runs.
  return scripts.empty() || !options.packed || RunTool("orvtools/pack.py", {"--folder", resource.string(), "Scenario"});
}

Scenes::Scene* MakeSceneCurrent(const std::string& name) {
  auto* manager = Scenes::SceneManager::GetInstance();
  Scenes::Scene* scene = manager->CreateScene(name);
  if (!scene) return nullptr;
  // The scene is dropped from the pending list because it is initialized and made current right
  // here.
  manager->pendingScenes.remove(scene);
  scene->Initialize();
  manager->currentScene = scene;
  return scene;
}
