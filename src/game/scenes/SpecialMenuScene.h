#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "input/Point.h"
#include "scenes/Scene.h"

namespace Controls {
class Control;
}

namespace Scenes {

// The extras menu. Each button of its layout that a row of the game database's
// `special_menu` names becomes a polygon button opening the row's screen over the menu,
// whose back button returns here. The voice gallery and the battle list wait for an
// ending, the sub-scenario list for a sub-scenario.
class SpecialMenuScene : public Scene {
public:
  static constexpr const char* kSceneName = "SpecialMenuScene";
  static constexpr const char* kLayoutName = "SP_Menu";
  static constexpr std::array<const char*, 2> kEndingLockedButtons{"sp_menu_extra_voice", "sp_menu_vs"};
  static constexpr const char* kSubScenarioLockedButton = "sp_menu_subscenario";
  static constexpr const char* kHoverSound = "S_se_022";
  // A button whose name holds it opens the recollection list, any other the sub-scenarios.
  static constexpr const char* kMemoryWord = "memory";
  // Columns 0 to 22 are read.
  static constexpr int kColumns = 23;

  // A row of `special_menu`. The areas are in game coordinates; the first corner whose x
  // is -1 ends its polygon.
  struct MenuRow {
    std::string buttonName;
    std::string sceneName;
    std::array<Input::Point, 4> hitArea{};
    std::array<Input::Point, 6> hoverArea{};
  };

  static std::unique_ptr<Scene> Create();

  void Initialize() override;
  void Release() override;
  // Back to the screen that opened the menu; without one, to a new title.
  void OnBackButton(Controls::Control* control) override;

  void LoadMenu();
  void CreateButtons();
  static bool AnyEndingReached();
  static bool AnySubScenarioReached();
  void OnButton(Controls::Control* control);
  void OnButtonEnter(Controls::Control* control);
  void ClearRows();

  std::vector<std::unique_ptr<MenuRow>> rows;

private:
  void ReplaceButton(const MenuRow& row);
  void Lock(const std::string& buttonName);
  // The first row of the button's name, or null.
  const MenuRow* RowOf(const Controls::Control* control) const;
};

}  // namespace Scenes
