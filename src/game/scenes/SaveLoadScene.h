#pragma once
#include <array>
#include <memory>
#include <string>

#include "game/scenes/WVTPlayDataParts.h"
#include "scenes/MenuScreens.h"
#include "scenes/Scene.h"
#include "scenes/save/SlotReads.h"

namespace IO {
class DataBaseManager;
}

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

  // Nothing for a page outside 0 to 9. The slots that cannot be read (another program holds
  // the save database) are shown greyed, after one wait for the lock; once a read of the
  // screen failed, the page's slots are shown greyed without a read until a click on a slot
  // tries again.
  void ShowPage(int page);
  // A save date that does not parse shows the slot empty.
  void ReadPanel(SQLite::PreparedStatement& select, WVTPlayDataParts& panel);
  void OnPanelClick(Controls::Control* sender);
  void OnPageButton(Controls::Control* sender);
  void OnPreviousPage(Controls::Control* sender);
  void OnNextPage(Controls::Control* sender);
  void SaveSlot(int slot);
  void LoadSlot(const WVTPlayDataParts& panel);
  // Into the play screen under this one; nothing without one. The options and read marks are
  // written after it, unless the save database was out of reach or held by another program;
  // options that are not written say so once a visit.
  void DoSave(int slot);
  // Into the play screen under this one, or a new one when there is none (from the title),
  // which is discarded again when the load fails.
  void DoLoad(int slot);

  // The page of the last save, when that slot still holds it or cannot be read; else 0. The
  // number stays as it is: the next start reads it, and, its slot being empty, it marks no
  // slot as new.
  int StartPage();

  int mode = Save;
  std::array<WVTPlayDataParts, kPanelCount> panels;
  int currentPage = 0;
  int refreshPending = 0;

private:
  void ShowLoadLook();
  void InitializePanels();
  void BindPageButtons();
  static void ShowEmpty(WVTPlayDataParts& panel);
  // A greyed panel's click reads the page again; while the panel stays greyed, the save or
  // load is refused with the line.
  void ReadAgain(const WVTPlayDataParts& panel);
  // "save slot 003 was not saved: the save database … cannot be read: database is locked".
  void LogRefusal(int slot) const;

  // Once a visit: the writes after each save of the visit mostly meet the same cause again
  // (a save database the start could not read keeps its own, which is said once a run).
  static void TellNotSaved(bool written, bool& told, IO::DataBaseManager& databases, const char* what);

  SlotReads reads;
  bool toldOptionsNotSaved = false;
  bool toldVoicesNotSaved = false;
  bool toldMarksNotSaved = false;
};

}  // namespace Scenes
