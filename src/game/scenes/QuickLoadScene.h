#pragma once
#include <array>
#include <memory>
#include <string>

#include "game/scenes/WVTQuickLoadPlayData.h"
#include "objects/BoardObject.h"
#include "scenes/MenuScreens.h"
#include "scenes/Scene.h"
#include "scenes/save/SlotReads.h"

namespace Controls {
class Scrollbar;
}
namespace SQLite {
class PreparedStatement;
}

namespace Scenes {

// The quick saves of the ring, eight rows at a time over a still of the play screen,
// newest at the bottom when the screen opens; a row's save loads into the play screen.
class QuickLoadScene : public Scene, public IBackdropScreen {
public:
  static constexpr const char* kLayoutName = "ADV_qload";
  static constexpr int kRowCount = 8;
  static constexpr int kFirstId = 100;
  // The ring's ids run from 100 to 200, both included.
  static constexpr int kEntryCount = 101;
  static constexpr int kLastTop = kEntryCount - kRowCount;

  static std::unique_ptr<Scene> Create();

  void SetBackground(std::unique_ptr<Objects::BoardObject> capture) override { background = std::move(capture); }

  void Initialize() override;
  void Release() override;
  void Update() override;
  void Render() override;
  void OnDialogResult(const std::string& dialogName, int result) override;
  void OnLButtonUp(const Input::Point& position) override;
  void OnMouseMove(const Input::Point& position) override;
  void OnWheel(std::int32_t delta) override;

  // The rows that cannot be read (another program holds the save database) are shown
  // greyed, after one wait for the lock; once a read of the list failed, its rows are shown
  // greyed without a read until a click on a row tries again.
  void RefreshSlots();
  // Clamped to the list.
  void ScrollTo(int index);
  void OnPageUp(Controls::Control* sender);
  void OnLineUp(Controls::Control* sender);
  void OnLineDown(Controls::Control* sender);
  void OnPageDown(Controls::Control* sender);
  void OnScrollChanged(Controls::Control* sender);
  void OnRowClick(Controls::Control* sender);

  // The id of the newest quick save as the ring says, from the id the next quick save
  // takes; -1 when there is none.
  static int NewestId();
  // The first row that shows the newest quick save in the bottom row.
  static int FirstRow();

  std::array<WVTQuickLoadPlayData, kRowCount> rows;
  int topIndex = 0;
  Controls::Scrollbar* scrollBar = nullptr;
  std::unique_ptr<Objects::BoardObject> background;

private:
  void ReadRow(SQLite::PreparedStatement& select, WVTQuickLoadPlayData& row, int newestId);
  static void ShowEmpty(WVTQuickLoadPlayData& row);
  // "quick save 005 cannot be loaded: the save database … cannot be read: database is locked".
  void LogRefusal(int id) const;
  void MoveThumb();
  void LoadQuickSave(int id);

  SlotReads reads;
};

}  // namespace Scenes
