#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "audio/SoundManager.h"
#include "objects/CharacterState.h"
#include "objects/DecorativeText.h"
#include "objects/LayoutObject.h"
#include "objects/Object.h"
#include "objects/Text.h"
#include "objects/TextBoxState.h"
#include "settings/TextBoxSetting.h"
#include "util/IncrementCalculator.h"

namespace Controls {
class Button;
class Control;
}  // namespace Controls
namespace Input {
struct Point;
}

namespace Objects {

class ITextBoxConductor;

// The names of the boxes the engine itself tells apart.
struct TextBoxTypeNames {
  static constexpr const char* Dialogue = "dialogue";
  static constexpr const char* Monologue = "monologue";
  static constexpr const char* Call = "call";
  static constexpr const char* MobilePhone = "mobilephone";
};

// Stands in the play screen's pending menu button while a window button's click
// animation runs.
inline constexpr const char* PendingDecisionMarker = "_diciding_";

// The message window of the play screen: a window layout with the menu buttons and the
// marks of the play modes, the page's message revealed letter by letter, the speaker's
// name plate and, once the message is whole, a click-wait marker. It slides in from below
// or fades, the faces on the two face layers following it. At the end of a page it hands
// the page to the backlog and has a snapshot of the play written.
class TextBox : public Object, public Audio::SoundManager::IGainListener {
public:
  // A clickable glossary word's letter, in game pixels relative to the box.
  struct Link {
    std::string tipName;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
  };

  static constexpr int kSlideFrames = 15;
  static constexpr int kSlideDistance = 250;

  TextBox();
  // Released first: no end notice reaches a box being torn down.
  ~TextBox() override;

  void Initialize() override {}
  void Release() override;
  void Update() override;
  // The box draws only without a parent.
  void Draw(const Platform::Matrix*) override {}
  void Draw() override;

  virtual void SlideInStep();
  virtual void SlideOutStep();
  virtual void FadeInStep();
  virtual void FadeOutStep();
  virtual void ShowSlideStyleNow();
  virtual void HideSlideStyleNow();
  virtual void ShowFadeStyleNow();
  virtual void HideFadeStyleNow();
  // Loads the window and the wait marker and applies the style named like the box.
  virtual void Initialize(const std::string& layoutName, const std::string& waitMarkerLayoutName);
  // A new page: message, name plate, links and voice emptied.
  virtual void Clear();
  // The end of a page: to the backlog, and a snapshot of the play.
  virtual void OnMessageDone();
  virtual void SetState(int newState);
  virtual void ShowNow();
  virtual void HideNow();

  // Records the end of the page's voice; the end notice comes on the sound timer thread.
  void OnGain(std::uint16_t level, std::int32_t position) override;
  // The page's voice from now on: the box leaves every earlier voice and drops an end
  // notice not yet handed over before it listens to this one, so that neither can end it.
  void ListenToVoice(const std::string& voice);

  // The first style of the settings of exactly that type; null without one.
  static const Setting::TextBoxSetting::TextBox* FindStyle(const std::string& type);
  void ApplyStyle(const Setting::TextBoxSetting::TextBox& style);
  // The name plate shows the name up to a "%" that is not its first character.
  void SetSpeakerName(const std::string& speaker);

  // Window buttons: the zoom click, its action left to the play screen's next update.
  void HookButtons();
  void OnButtonAnimationStart(Controls::Control* sender);
  void OnButtonClick(Controls::Control* sender);
  // The first button of the window of exactly that name; null without one.
  Controls::Button* FindButton(const std::string& buttonName) const;
  // Whether a click at the point is one on a window button that takes clicks, also while
  // the button plays its click and takes no other.
  bool HasButtonAt(const Input::Point& point) const;
  void ResetSkipButton();
  void ResetAutoButton();
  // "tbU_JUMP" follows the player's jump option unless the play locks it.
  void SetButtonsEnabled(int enabled);
  void SetVisibleBySuffix(const std::string& suffix, int shown);
  void SetMonologueBaseVisible(int shown);

  // Glossary links, while `tipName` is not empty: a rectangle in the message's
  // coordinates, or that of a letter of the message. A position keeps its first link.
  void AddLinkRect(int left, int top, int right, int bottom, int letterPosition);
  void AddLinkForLetter(int letterPosition);
  // The first revealed link under the point while the box is shown, which shows the hand.
  Link* HitTestLinks(const Input::Point& point);
  void ClearLinks();

  std::string tipName;
  // Written on the main thread only, when the conductor takes over a parsed page.
  std::string scriptName;
  int sourceLine = 0;
  std::string voiceName;
  // Also written by the end notice of the sound timer thread.
  std::atomic<int> voiceEnded{0};
  int state = Shown;
  int slideStep = 0;
  DecorativeText message;
  Platform::FontKey nameFontKey;
  std::uint32_t nameColour = 0x00FFFFFFu;
  Text nameText;
  int slideStyle = 0;
  int closing = 0;
  LayoutObject windowLayout;
  LayoutObject waitMarkerLayout;
  int usesPlayerName = 0;
  Utility::IncrementCalculator slideTween;
  int withShadow = 1;
  int withLine = 1;
  std::string speakerName;
  ITextBoxConductor* conductor = nullptr;
  std::map<int, std::unique_ptr<Link>> links;

protected:
  // Leaves every voice, then forgets an end notice not yet handed to the conductor.
  void LeaveVoice();
  // Sets the tween of a sliding box's opening or closing; an opening box is drawn whole
  // while it moves in. Any other state starts no slide.
  void StartSlide(int newState);
  // The style of the settings the box takes: the one of its own name.
  virtual std::string StyleName() const { return name; }
  // What every kind of box does first: its texts, names and links cleared, its layouts
  // loaded, shown at rest. Its style, or null once the missing style is logged.
  const Setting::TextBoxSetting::TextBox* LoadLayoutsAndStyle(const std::string& layoutName,
                                                              const std::string& waitMarkerLayoutName);

private:
  bool IsSkipping() const;
  // Hands an end notice of the timer thread to the conductor.
  void ApplyVoiceEnd();
  // The objects of a kind on the face layers of the current scene.
  template <class Kind, class Visit>
  void ForFaceLayers(Visit visit);
  // The characters of the face layers that are not leaving the stage.
  template <class Visit>
  void ForFaceCharacters(Visit visit);
  void OpenFaces();
  void ShowFaces(int shownAlpha, CharacterState characterState);

  std::atomic<std::uint32_t> voiceEndTime{0};
  std::atomic<bool> voiceEndPending{false};
};

// Makes a message window of a kind the engine leaves to the game layer, registered under
// its text-box type (the phone box under "mobilephone").
using TextBoxFactory = std::unique_ptr<TextBox> (*)();

// A new box of the kind registered for the type, else a plain message window.
std::unique_ptr<TextBox> MakeTextBox(const std::string& type);

}  // namespace Objects
