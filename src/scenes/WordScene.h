#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "controls/WordItem.h"
#include "gamedata/TipsManager.h"
#include "objects/Text.h"
#include "scenes/Scene.h"

namespace Controls {
class Scrollbar;
}

namespace Scenes {

// The glossary: eleven kana tabs over a list of ten word slots with a scroll bar, and the
// title and explanation of the word opened. A word the script has not shown yet stays a
// placeholder; one shown but never opened carries the new mark until it is opened.
class WordScene : public Scene {
public:
  static constexpr int kTabCount = 11;
  static constexpr int kSlotCount = 10;

  // One glossary word of the current tab; its variable holds the word's unlock state.
  struct Tip : GameData::TipsManager::Tip {
    std::string label;  // shown in the slot
  };

  static std::unique_ptr<Scene> Create();

  void Initialize() override;
  void Release() override;
  void Update() override;
  void Render() override;
  // The layout first, then each slot.
  void OnLButtonUp(const Input::Point& position) override;
  void OnMouseMove(const Input::Point& position) override;

  void SelectTab(Controls::Control* sender);
  void OnScroll(Controls::Control* sender);
  void OnWordClick(Controls::Control* sender);

  int firstShown = 0;
  int selectedTip = -1;
  std::array<Controls::WordItem, kSlotCount> items;
  std::vector<std::unique_ptr<Tip>> tips;
  Objects::Text titleText;
  Objects::Text explanationText;

private:
  void LoadTips(int tab);
  void ReadTips(int tab);
  void ShowFrom(int first);
  void ShowTip(Controls::WordItem& item, const Tip& tip);
  void RefreshSelection();
  void ResetScrollbar();
  Controls::Scrollbar* Scroll() const;
  int TipCount() const { return static_cast<int>(tips.size()); }
};

}  // namespace Scenes
