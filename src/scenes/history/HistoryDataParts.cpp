/*
 * Builds one backlog line from a loaded layout plus two free text objects, and switches which
 * layout parts show according to the speaker string. Initialize loads the layout, moves the name
 * and message texts onto the positions of two named layout children and calls Refresh. The owner
 * then sets speaker, text, voiceName and the icon coordinates and calls Refresh again. Refresh
 * hides both texts and toggles the buttons, return mark and icon; for a spoken line only, it fills
 * the icon, name and message through SetEntry. Update and Draw do nothing while the control is
 * hidden, and MoveBy shifts layout children and texts together so they stay aligned.
 */
#include "scenes/history/HistoryDataParts.h"

#include "controls/Button.h"
#include "graphics/TextureBoard.h"
#include "objects/BoardObject.h"
#include "scenes/LayoutButtons.h"
#include "settings/SettingManager.h"
#include "variables/PlayData.h"

namespace Scenes {
namespace {

constexpr const char* kNamePlace = "textbox_name1";
constexpr const char* kTextPlace = "textbox1";
constexpr const char* kSceneBackMark = "history_rts1";
constexpr const char* kIcon = "history_chara";

// Strips spaces, tabs, CR and LF at both ends, so "  Ann \n" gives "Ann". Empty or all-blank input
// gives an empty string.
std::string Trimmed(const std::string& value) {
  constexpr const char* kBlank = " \t\r\n";
  const std::size_t first = value.find_first_not_of(kBlank);
  if (first == std::string::npos) return std::string();
  // Once a non-blank character has been found, find_last_not_of cannot fail and is at least first,
  // so the length is at least 1.
  return value.substr(first, value.find_last_not_of(kBlank) - first + 1);
}

void SetVisible(Objects::Object* object, bool shown) {
  // A null object, meaning the layout has no such part, is skipped, so Refresh still works on a
  // layout that lacks a piece.
  if (object) object->visible = shown ? 1 : 0;
}

void PlaceAt(Objects::Text& text, const Objects::Object* place) {
  // Without the placing child, the text keeps whatever position it already had.
  if (!place) return;
  text.x = place->x;
  text.y = place->y;
}

// Shown at once and opaque in the backlog font.
void ShowText(Objects::Text& shown, const std::string& value, Setting::SettingFont Setting::HistorySetting::*font) {
  const auto* settings = Setting::SettingManager::GetInstance();
  // The member pointer picks the name font or the word font from the history settings. Without the
  // settings singleton, a default-constructed font is used.
  shown.SetText(value, settings ? settings->history.*font : Setting::SettingFont{});
  for (const auto& letter : shown.letters) letter->SetAlpha(255);
  shown.visible = 1;
}

void Hide(Objects::Text& text) {
  // The text is cleared as well as hidden, so a line refilled as a monologue or return mark keeps
  // no letters from its previous speaker.
  text.Clear();
  text.visible = 0;
}

}  // namespace

void HistoryDataParts::Initialize() {
  LoadShownLayout(layout, kLayoutName);
  PlaceAt(nameText, layout.Find(kNamePlace));
  PlaceAt(messageText, layout.Find(kTextPlace));
  // At this point speaker is empty, which Refresh treats as a spoken line. The icon board gets
  // source (0, 0), because iconU and iconV are 0 and not -1, and no text is shown.
  Refresh();
}

void HistoryDataParts::Release() { layout.Release(); }

void HistoryDataParts::Update() {
  if (visible == 0) return;
  layout.Update();
  nameText.Update();
  messageText.Update();
}

void HistoryDataParts::Draw() {
  if (visible == 0) return;
  layout.Draw();
  // The texts are drawn after the layout so they sit on top. A text left hidden by Hide, such as
  // the name of an empty speaker, is skipped.
  for (Objects::Text* shown : {&nameText, &messageText})
    if (shown->visible != 0) shown->Draw();
}

void HistoryDataParts::OnLButtonDown(const Input::Point& position) { layout.OnLButtonDown(position); }
void HistoryDataParts::OnLButtonUp(const Input::Point& position) { layout.OnLButtonUp(position); }
void HistoryDataParts::OnMouseMove(const Input::Point& position) { layout.OnMouseMove(position); }

Controls::Button* HistoryDataParts::ButtonContaining(const char* part) const {
  // Returns null when FindContaining finds nothing or finds a part that is not a Button; every
  // caller checks for null.
  return dynamic_cast<Controls::Button*>(layout.FindContaining(part));
}

Controls::Button* HistoryDataParts::VoiceButton() const { return ButtonContaining(kVoiceButton); }
Controls::Button* HistoryDataParts::ReturnButton() const { return ButtonContaining(kReturnButton); }
Controls::Button* HistoryDataParts::MonologueButton() const { return ButtonContaining(kMonologueButton); }

// Monologue shows the monologue and return buttons. SceneBack shows only the return mark. Any
// other speaker, empty included, is spoken and shows the icon, the return button and, if voiceName
// is set, the voice button. The compare uses the untrimmed speaker, so " __monologue__" counts as
// spoken.
void HistoryDataParts::Refresh() {
  const bool monologue = speaker == kMonologue;
  const bool sceneBack = speaker == kSceneBack;
  const bool spoken = !monologue && !sceneBack;
  Hide(nameText);
  Hide(messageText);
  SetVisible(MonologueButton(), monologue);
  SetVisible(layout.Find(kSceneBackMark), sceneBack);
  SetVisible(VoiceButton(), spoken && !voiceName.empty());
  SetVisible(ReturnButton(), !sceneBack);
  SetVisible(layout.Find(kIcon), spoken);
  // The click effect is set again on every Refresh for each button that exists.
  for (Controls::Button* button : {MonologueButton(), VoiceButton(), ReturnButton()})
    if (button) button->clickEffect = Controls::Button::kZoomEffect;
  // Only spoken lines get text; the other two forms keep both texts hidden after the Hide calls
  // above.
  if (spoken) SetEntry();
}

std::string HistoryDataParts::TrimSpeakerName(const std::string& name) {
  const std::size_t percent = name.find('%');
  // Cuts at the first '%', so "Ann%2" gives "Ann". A name without '%', or one starting with it
  // such as "%x", is returned whole.
  return percent == std::string::npos || percent == 0 ? name : name.substr(0, percent);
}

void HistoryDataParts::ShowIcon() {
  auto* icon = dynamic_cast<Objects::BoardObject*>(layout.Find(kIcon));
  if (!icon || !icon->board) return;
  // FillEntry writes -1 to both coordinates when the speaker has no icon row; either one being -1
  // falls back to the default coordinates.
  if (iconU == -1 || iconV == -1)
    icon->board->SetSourceRect(defaultIconU, defaultIconV);
  else
    icon->board->SetSourceRect(iconU, iconV);
}

void HistoryDataParts::SetEntry() {
  ShowIcon();
  // The speaker is trimmed in place before the heroine check and the '%' cut, while Refresh
  // compared it untrimmed.
  speaker = Trimmed(speaker);
  std::string shownName = TrimSpeakerName(speaker);
  if (speaker == kHeroine) {
    const auto* play = Variable::PlayData::GetInstance();
    // The heroine marker is replaced by the player's first name, or by an empty name when PlayData
    // is absent. In that case the name text is still shown, just empty.
    shownName = play ? play->firstName : std::string();
  }
  if (!speaker.empty()) ShowText(nameText, shownName, &Setting::HistorySetting::nameFont);
  // An empty text returns before trimming. A text made only of blanks trims to empty and is still
  // passed to ShowText.
  if (text.empty()) return;
  text = Trimmed(text);
  ShowText(messageText, text, &Setting::HistorySetting::wordFont);
}

// The shift is relative, so each call adds to the last. InitializeEntries calls it once per line,
// after Initialize has placed the texts, so texts and children stay in register.
void HistoryDataParts::MoveBy(int dx, int dy) {
  for (const auto& child : layout.children) {
    child->x += static_cast<float>(dx);
    child->y += static_cast<float>(dy);
  }
  for (Objects::Text* shown : {&nameText, &messageText}) {
    shown->x += static_cast<float>(dx);
    shown->y += static_cast<float>(dy);
  }
}

}  // namespace Scenes
