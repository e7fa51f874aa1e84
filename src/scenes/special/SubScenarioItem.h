#pragma once
#include <string>

#include "controls/Control.h"
#include "objects/LayoutObject.h"
#include "objects/Text.h"

namespace Scenes {

// What an entry shows of its row of special_subscenario_item; the game layer's lists read
// the rows and keep them.
struct SubScenarioItemRow {
  // Column 2.
  std::string title;
  // Column 4: the system variable holding the entry's unlock state.
  std::string flagName;
};

// One entry of the recollection and sub-scenario lists: a box with the numbered title, or
// question marks while the entry is locked, the new or check mark of its unlock state,
// and a highlight under the cursor. The title of a reached entry clicks.
class SubScenarioItem : public Controls::Control {
public:
  static constexpr const char* kLockedTitle = "？？？？？？？？？？";
  static constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

  void Initialize() override;
  void Release() override;
  void Update() override;
  void Draw(const Platform::Matrix*) override {}
  void Draw() override;

  void OnLButtonUp(const Input::Point& position) override;
  void OnMouseMove(const Input::Point& position) override;

  // The row with its number in the list; null shows nothing and ignores the mouse.
  void SetTitle(int number, const SubScenarioItemRow* shownRow);
  void SetMarks(int showNew, int showCheck);

  int hovered = 0;
  const SubScenarioItemRow* row = nullptr;
  Objects::LayoutObject layout;
  Objects::Text title;
  int isMemory = 0;

private:
  // The element of this kind of entry: "sp_memory_" or "sp_subscenario_" + what.
  std::string ElementName(const char* what) const;
  int UnlockValue() const;
  // Visible, with a row that is reached.
  bool Reached() const;
  // The upper half of the title.
  bool OnTitle(const Input::Point& position) const;
  void SetHovered(int value);
};

}  // namespace Scenes
