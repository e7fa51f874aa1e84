#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "graphics/MovableCamera.h"
#include "objects/LayoutObject.h"
#include "objects/TextBox.h"
#include "objects/TipsBox.h"
#include "scenario/IScenarioScreen.h"
#include "scenario/ScenarioConductor.h"
#include "scenes/Scene.h"
#include "settings/TextBoxSetting.h"

namespace Scenes {

// The play screen: the scenario conductor runs its script on the screen's stage and its
// named text boxes. It decides which of the player's clicks reach the conductor and which
// hide, reopen or toggle the current text box; script commands read and write its fields.
class ScenarioScene : public Scene, public Scenario::IScenarioScreen {
public:
  static constexpr const char* kDefaultTextBox = "dialogue";

  // One choice of a choice block: its text and the block that play continues at.
  class CaseItem {
  public:
    virtual ~CaseItem() = default;

    std::string value;
    std::string block;
  };

  static std::unique_ptr<Scene> Create();

  ScenarioScene();
  ~ScenarioScene() override;

  void Initialize() override;
  void Release() override;
  void Update() override;
  void Render() override;
  // Safe before Initialize: some openers activate a new play screen first.
  void Activate() override;
  void Deactivate() override;
  // A box per text-box setting but the backlog's; a type already there keeps its box.
  virtual void CreateTextBoxes();
  // A window button whose click animation has ended.
  virtual void OnMenuButton(const std::string& buttonName);
  // To the parent, or to a new title screen.
  virtual void LeaveScenario();

  void OnKeyDown(std::int32_t key) override;
  void OnKeyUp(std::int32_t key) override;
  void OnLButtonDown(const Input::Point& position) override;
  void OnLButtonUp(const Input::Point& position) override;
  void OnRButtonDown(const Input::Point& position) override;
  void OnRButtonUp(const Input::Point& position) override;
  void OnWheel(std::int32_t delta) override;
  void OnMouseMove(const Input::Point& position) override;

  void DeleteTextBoxes();
  void DeleteOwnedObjects() { ownedObjects.clear(); }
  void HideTextBox();
  // The "_normal" marks shown, the auto and skip marks and toggle buttons off.
  void ShowNormalMode();
  // Auto and the skips end at a press, outside the choice, scene-wait and touch states.
  void LeaveAutoOrSkip();
  void SetModeButtons(int autoSelected, int skipSelected);
  void SetNormalMarks(int shown);
  void SetSkipMarks(int shown);
  void SetAutoMarks(int shown);

  // The menu's screens, each opened over the play screen; a name that is not registered
  // opens nothing.
  void OpenSaveScene();
  void OpenLoadScene();
  void OpenWordScene();
  void OpenHistoryScene();
  void OpenStatusScene();
  void OpenConfigScene();
  void OpenQuickLoadScene();
  // Only while the play names an event picture.
  void OpenEventGraphicScene();
  // Into the next id of the quick-save ring, with a picture of the page as shown.
  void QuickSave();
  // Runs to the next choice under a black board, without stage, sound or effects.
  void StartJump();
  // The board lightens, the music of the jump plays and the dialogue box opens; the
  // jump button stays locked. The caller sets the play mode.
  void EndJump();
  void ToggleAuto();
  void ToggleSkip();
  // A skip of everything when the option says so, else of read text when the current
  // line is read; otherwise the mode stays.
  void EnterSkipMode();

  // The play screen as saving and loading see it.
  void VisitStage(const std::function<void(Objects::Object&, int layer)>& visit) override;
  void ClearStage() override;
  Objects::ObjectManager* GetObjectManager() override { return &objectManager; }
  IO::IPendingCommands* GetPendingCommands() override;
  std::string GetCurrentTextBoxName() const override;
  // The first step of a load: the conductor leaves its state, the boxes are emptied.
  void ResetConductor() override;
  // The last step of a load: play goes on at the restored line, in the saved box shown.
  void ResumeAfterLoad() override;
  std::string ResumeRefusal(SQLite::Connection& connection, int playDataId) override;
  // The play screen as the conductor and the commands see it.
  Scene* GetScene() override { return this; }
  Scenario::ScenarioConductor& GetConductor() override { return conductor; }
  Objects::TextBox* GetCurrentTextBox() const override;
  std::string* GetPendingMenuButton() override { return &pendingMenuButton; }
  void SetTextBoxScriptName(const std::string& scriptName) override;

  std::map<std::string, std::unique_ptr<Objects::TextBox>> textBoxes;
  std::string currentTextBoxName;
  // The choices gathered by "case" since the last "select", in script order.
  std::vector<std::unique_ptr<CaseItem>> ownedObjects;
  Scenario::ScenarioConductor conductor;
  Objects::TipsBox tipsBox;
  Drawing::MovableCamera movableCamera;
  std::string pendingMenuButton;
  Objects::LayoutObject cgClickLayout;
  int eventGraphicPage = 0;
  // 0 while the script hides the text box: the player cannot bring it back.
  int scriptTextBoxVisible = 1;
  // Set where a save point ends a jump and hides the text box at once: the next letter
  // opens the box again, so that a page without a speaker line is not written unseen.
  bool openTextBoxAtNextLetter = false;

protected:
  // Sets up a box made for a text-box setting and keeps it under the name, unless a box
  // of that name is there already.
  void AddTextBox(std::unique_ptr<Objects::TextBox> box, const std::string& boxName,
                  const Setting::TextBoxSetting::TextBox& style);
  void InitializeCgClickLayout();
  void OnCgClickAnimationStart(Controls::Control* sender);
  void OnCgClick(Controls::Control* sender);

private:
  // The jump button follows the option unless the play has locked it.
  void EnableJumpButton();
  bool TipsOpen() const { return tipsBox.state != 0; }
  // A later click of a run of clicks that began on a button of the current text box's
  // window is the window's alone, whatever the box has become since: its buttons take it
  // if they can, and nothing else of the screen does. Whether the press or release was one.
  bool ToWindowButtonRun(void (*pass)(Scenario::IScenarioScreen&, const Input::Point&), const Input::Point& position);
  // True when the state lets a press end the auto mode or a skip.
  bool PressLeavesMode() const;
  void OpenGlossaryWord(const Input::Point& position);
  void ReopenHiddenTextBox();
  void RunMenuAction(const std::string& buttonName);
  void SaveFromMenu();
  // The picture the saves to come get: the screen as shown now, or none when it cannot
  // be captured, never one of an earlier moment.
  void TakeSavePicture();
  void JumpFromMenu();
  void OpenOverPlay(const std::string& sceneName);
  // The backlog and the quick load show the play screen behind them.
  void OpenOverCapture(const std::string& sceneName);
  void OpenSaveLoad(int mode);
  // The toggle buttons as the play mode says.
  void ShowModeButtons();
  bool CurrentLineRead() const;
  void ToggleTextBox();
  // A shown box the player may act on: not closing, visible, outside the touch state.
  bool PlayerMayToggle(const Objects::TextBox& box) const;
  void DrawLayer(int layer);
  template <class Call>
  void ForCgClickButtons(Call call);
  // The saved line moves back onto a "<voice" line just before it, to play the voice again.
  void StepBackOntoVoiceLine();
  // The box the loaded play was saved in, taken from the play data once: "dialogue" when
  // the save names none (older saves) or one this screen does not have.
  std::string TakeSavedTextBoxName();
  // Nothing of the boxes' states is saved, and a new screen's boxes start hidden: the
  // loaded play shows its page in the box it was saved in, and in no other, whatever
  // line it resumes at. A box the script had hidden shows too, as the page needs it.
  void ShowSavedTextBox();

  // Whether the left button's run of clicks began on a button of the current text box's window.
  bool windowButtonRun = false;
};

}  // namespace Scenes
