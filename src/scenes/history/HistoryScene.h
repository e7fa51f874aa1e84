#pragma once
#include <array>
#include <memory>
#include <string>

#include "objects/BoardObject.h"
#include "objects/HistoryTextBox.h"
#include "scenes/MenuScreens.h"
#include "scenes/Scene.h"
#include "scenes/history/HistoryDataParts.h"

namespace Controls {
class Scrollbar;
}
namespace IO {
class IPlayScreen;
}

namespace Scenes {

// The backlog: the recorded pages four at a time, newest at the bottom, scrolled by
// buttons, a scroll bar and the wheel. A line replays its page's voice, returns the play
// screen beneath to the moment its page ended, or opens a monologue page whole in a box
// of its own, which takes the clicks while it is open.
class HistoryScene : public Scene, public IBackdropScreen {
public:
  static constexpr int kEntryCount = 4;
  static constexpr const char* kLayoutName = "History";
  static constexpr const char* kScrollBar = "history_scroll";
  // The speaker whose icon stands for every speaker without a row of its own.
  static constexpr const char* kOtherSpeaker = "その他";

  static std::unique_ptr<Scene> Create();

  void Initialize() override;
  void Release() override;
  void Update() override;
  void Render() override;

  void OnLButtonDown(const Input::Point& position) override;
  void OnLButtonUp(const Input::Point& position) override;
  void OnRButtonUp(const Input::Point& position) override;
  void OnWheel(std::int32_t delta) override;
  void OnMouseMove(const Input::Point& position) override;

  // Refills the four lines from `topIndex`.
  void Refresh();
  // Loads the snapshot of that id into the play screen beneath and goes back to it; a
  // snapshot that is missing or cannot be played leaves everything as it is.
  void JumpBack(int playDataId);

  void ScrollUpPage(Controls::Control* sender);
  void ScrollUp(Controls::Control* sender);
  void ScrollDown(Controls::Control* sender);
  void ScrollDownPage(Controls::Control* sender);
  void OnScrollChanged(Controls::Control* sender);
  // The line's voice alone on the voice channel.
  void PlayVoice(int entry);
  void OnReturnButton(int entry);
  void ShowMonologue(int entry);

  std::array<HistoryDataParts, kEntryCount> entries;
  int topIndex = 0;
  int entryCount = 0;
  Controls::Scrollbar* scrollBar = nullptr;
  Objects::HistoryTextBox monologueBox;
  void SetBackground(std::unique_ptr<Objects::BoardObject> capture) override { background = std::move(capture); }

  // Drawn under everything; set by the opener.
  std::unique_ptr<Objects::Object> background;
  int defaultIconU = 0;
  int defaultIconV = 0;

private:
  void BindScrollButtons();
  void InitializeEntries();
  void InitializeMonologueBox();
  void FillEntry(HistoryDataParts& entry, const std::string& speaker, const std::string& voice,
                 const std::string& text);
  // The icon of the speaker's row; false without one.
  static bool ReadIcon(const std::string& speaker, int& u, int& v);
  void ScrollTo(int top);
  int LastTop() const;
  void SetScrollPosition();
  bool ListTakesInput() const;
  void CloseMonologue();
  // Whether the snapshot's play names a script that opens; logged when not.
  static bool SnapshotPlayable(int playDataId);
  void AddSceneBackEntry(IO::IPlayScreen& play);
};

}  // namespace Scenes
