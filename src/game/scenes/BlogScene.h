#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/IBlogScreen.h"
#include "scenes/Scene.h"

namespace Controls {
class Button;
class Control;
class Scrollbar;
}  // namespace Controls

namespace Scenes {

// The photo blog of one route character: eleven rows of entry titles with a scroll bar,
// and the photo of the entry clicked beside them. From the play screen it lists the
// entries the running play has unlocked; from the extras it lists them all, and an
// entry whose photo was never seen shows the locked picture and opens nothing.
class BlogScene : public Scene, public IBlogScreen {
public:
  static constexpr const char* kSceneName = "BlogScene";
  static constexpr const char* kLayoutFormat = "Photo_ch%02d";
  static constexpr const char* kRowBoardFormat = "photo_title%02d";
  static constexpr const char* kRowFormat = "__title%02d__";
  static constexpr const char* kPhotoArea = "photo_main";
  static constexpr const char* kPhotoName = "__contents__";
  static constexpr const char* kScrollbarName = "blog_scroll_ch";
  static constexpr int kPhotoLayer = 20;
  static constexpr int kRowCount = 11;

  struct Entry {
    std::string flagName;
    // The sheet of title pictures and where this entry's title lies in it.
    std::string textureName;
    int listU = 0;
    int listV = 0;
    // Below the texture folder's "UI" folder.
    std::string contents;
  };

  static std::unique_ptr<Scene> Create();

  void SetCharacterIndex(int index) override { characterIndex = index; }

  void Initialize() override;
  void Release() override;
  void Update() override;
  void Render() override;
  // A turn away from the player scrolls up one row, towards the player down one.
  void OnWheel(std::int32_t delta) override;

  void LoadEntries();
  void BuildRows();
  void BindScrollbar();
  void Refresh();
  // The row in that place of the list (0 at the top) was clicked.
  void OnRowClicked(int row);
  void ShowPhoto(int index);
  void OnScroll(Controls::Control* control);
  int GetScrollTop() const;
  void SetScrollFromTop(int top);

  int characterIndex = 0;
  // 1: opened from the extras.
  int extrasMode = 0;
  std::vector<std::unique_ptr<Entry>> entries;
  int topIndex = 0;
  // Owned by the layout.
  std::vector<Controls::Button*> rows;
  int lockedU = 0;
  int lockedV = 0;

private:
  Controls::Scrollbar* Bar() const;
  // The highest first row: the list ends with the last row full.
  int LastTop() const;
  // In the extras, an entry whose photo was never seen stays locked.
  bool Locked(const Entry& entry) const;
  int EntryCount() const { return static_cast<int>(entries.size()); }
};

}  // namespace Scenes
