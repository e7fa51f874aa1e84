#pragma once
#include <array>
#include <memory>
#include <string>

#include "game/scenes/WVTPlayDataParts.h"
#include "scenes/MenuScreens.h"
#include "scenes/Scene.h"

namespace SQLite {
class PreparedStatement;
}

namespace Scenes {

class ScenarioScene;

// The hundred save slots as ten pages of ten panels: in save mode a click saves the play
// screen under this one into the slot (asking before it overwrites), in load mode it
// loads the slot into a play screen that takes this screen's place.
class SaveLoadScene : public Scene, public ISaveLoadScreen {
public:
  static constexpr const char* kLayoutName = "Save";
  static constexpr int kPanelCount = 10;
  static constexpr int kPageCount = 10;

  static std::unique_ptr<Scene> Create();

  void SetMode(int value) override { mode = value; }

  void Initialize() override;
  void Release() override;
  void Update() override;
  void Render() override;
  void OnDialogResult(const std::string& dialogName, int result) override;
  void OnLButtonUp(const Input::Point& position) override;
  void OnMouseMove(const Input::Point& position) override;

  // Nothing for a page outside 0 to 9.
  void ShowPage(int page);
  // A save date that does not parse shows the slot empty.
  void ReadPanel(SQLite::PreparedStatement& select, WVTPlayDataParts& panel);
  void OnPanelClick(Controls::Control* sender);
  void OnPageButton(Controls::Control* sender);
  void OnPreviousPage(Controls::Control* sender);
  void OnNextPage(Controls::Control* sender);
  void SaveSlot(int slot);
  void LoadSlot(const WVTPlayDataParts& panel);
  // Into the play screen under this one; nothing without one.
  void DoSave(int slot);
  // Into the play screen under this one, or a new one when there is none (from the title),
  // which is discarded again when the load fails.
  void DoLoad(int slot);

  // The page of the last save, when that slot still holds it; else 0. The number stays as
  // it is: the next start reads it, and, its slot being empty, it marks no slot as new.
  static int StartPage();

  int mode = Save;
  std::array<WVTPlayDataParts, kPanelCount> panels;
  int currentPage = 0;
  int refreshPending = 0;

private:
  void ShowLoadLook();
  void InitializePanels();
  void BindPageButtons();
  static bool SlotHoldsSave(int slot);
};

}  // namespace Scenes
