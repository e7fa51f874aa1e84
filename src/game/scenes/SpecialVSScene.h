#pragma once
#include <array>
#include <memory>
#include <string>

#include "scenes/Scene.h"

namespace Controls {
class Control;
}

namespace Scenes {

// The list of points battles, an extras page: up to three battles of the game database's
// `special_vs`, each unlocked by a system variable. Hovering over an unlocked battle plays
// its voice; a click starts it on a new battle screen over the list.
class SpecialVSScene : public Scene {
public:
  static constexpr const char* kSceneName = "SpecialVSScene";
  static constexpr const char* kLayoutName = "SP_VS";
  static constexpr const char* kButtonFormat = "sp_vs_select_chara%02d";
  static constexpr const char* kMenuSceneName = "SpecialMenuScene";
  static constexpr int kRows = 3;

  struct Row {
    std::string script;
    std::string hoverVoice;
    std::string startVoice;
    std::string flagName;
  };

  static std::unique_ptr<Scene> Create();

  void Initialize() override;
  // Without a screen to return to, the menu music starts.
  void Activate() override;
  void OnBackButton(Controls::Control* control) override;

  void OnButtonEnter(Controls::Control* control);
  void OnButtonClick(Controls::Control* control);

  std::array<Row, kRows> rows;

private:
  void LoadRows();
  void BindRowButtons();
  // The row a button stands for, or null for a name that fits no row.
  const Row* RowOf(const Controls::Control* control) const;
  static void PlayVoice(const std::string& voice);
};

}  // namespace Scenes
