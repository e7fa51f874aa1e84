#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "objects/Text.h"
#include "scenes/Scene.h"
#include "scenes/special/SubScenarioItem.h"

namespace Controls {
class Control;
}

namespace Scenes {

// The recollection list (`isMemory` 1) or the sub-scenario list (0) of the extras: the
// game database's `special_subscenario_item` rows of the list, grouped into tabs by their
// type and shown ten to a page. A reached entry shows its explanation under the pointer
// and, clicked, plays its script on the recollection screen and becomes viewed.
class SpecialSubScenarioScene : public Scene {
public:
  static constexpr const char* kSceneName = "SpecialSubScenarioScene";
  static constexpr int kEntries = 10;
  static constexpr const char* kEntryFormat = "item%02d";
  // Columns 0 to 6 are read.
  static constexpr int kColumns = 7;

  // A row of the table: title, explanation, unlock flag and script (columns 2 to 5).
  struct ItemRow : SubScenarioItemRow {
    std::string explanation;
    std::string scriptFile;
  };

  // What each list calls its layout and the children it looks for.
  struct ListNames {
    const char* layout;
    const char* slotBoxFormat;
    const char* previousButton;
    const char* nextButton;
    const char* tabFormat;
    const char* namePlate;
    const char* namePlatePictureFormat;
  };
  static constexpr ListNames kMemoryNames{"SP_Memory",       "sp_memory_box%02d",  "sp_memory_back",
                                          "sp_memory_next",  "sp_memory_ch%02d",   "sp_memory_charaname",
                                          "sp_memory_ch%da.png"};
  static constexpr ListNames kSubScenarioNames{"SP_Subscenario",       "sp_subscenario_box%02d",
                                               "sp_subscenario_back",  "sp_subscenario_next",
                                               "sp_subscenario_ch%02d", "sp_secret_charabase",
                                               "sp_secret_ch%da.png"};

  static std::unique_ptr<Scene> Create();

  void Initialize() override;
  void Release() override;
  void Update() override;
  void Render() override;
  // The first activation only marks itself; a return from a recollection starts the menu
  // music again and drops its voice.
  void Activate() override;
  // Back to the menu that opened the list; without one, to a new menu.
  void OnBackButton(Controls::Control* control) override;
  // The layout first, then the entries, which are not its children.
  void OnLButtonUp(const Input::Point& position) override;
  void OnMouseMove(const Input::Point& position) override;

  void SelectTab(Controls::Control* control);
  void LoadItems(int tab);
  void ShowPage(int shownPage);
  void UpdatePageButtons();
  void OnPreviousPage(Controls::Control* control);
  void OnNextPage(Controls::Control* control);
  void ShowExplanation(Controls::Control* control);
  // The explanation stays until another entry is entered.
  void OnEntryLeave(Controls::Control*) {}
  void StartRecollection(Controls::Control* control);
  void ClearItemRows();

  const ListNames& Names() const { return isMemory == 1 ? kMemoryNames : kSubScenarioNames; }

  std::vector<std::unique_ptr<ItemRow>> itemRows;
  std::array<SubScenarioItem, kEntries> entries;
  Objects::Text explanation;
  int page = 0;
  int firstActivation = 1;
  int tabCount = 0;
  int isMemory = 1;

private:
  void SetupEntries();
  void SetupExplanation();
  void SetupButtons();
  // One more than the largest type of the list, no more than the layout has tab buttons.
  void CountTabs();
  int TabButtonsPresent() const;
  void ShowNamePlate(int tab);
  // The entry the sender is, and the row bound to it, or null.
  SubScenarioItem* EntryOf(const Controls::Control* control);
  const ItemRow* RowOfEntry(const Controls::Control* control);
};

}  // namespace Scenes
