#pragma once
#include <memory>
#include <string>
#include <vector>

#include "scenes/Scene.h"

namespace Scenes {

// The choice of route after the names: one button per row of the table, locked until its
// flag is set, each starting the play screen on its script with a voice.
class ScenarioSelectScene : public Scene {
public:
  static constexpr const char* kLayoutName = "scenario_sel";
  static constexpr const char* kHoverSound = "S_se_022";

  struct Row {
    std::string button;
    std::string scenario;
    std::string flag;
    std::string voiceName;
  };

  static std::unique_ptr<Scene> Create();

  void Initialize() override;
  void Release() override;

  void LoadButtons();
  void OnScenarioButton(Controls::Control* sender);
  void OnButtonEnter(Controls::Control* sender);

  std::vector<std::unique_ptr<Row>> rows;
  // False while the table could not be read: no route can start.
  bool rowsRead = false;

private:
  void LockButtons();
  void StartPlay(const std::string& scenario);
};

}  // namespace Scenes
