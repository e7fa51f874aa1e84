/*
 * Drives the play screen's message window through its life. Initialize loads the window and
 * wait-marker layouts, finds the style named after the box and applies it; applying the style
 * hooks the window buttons and hides the box at once. SetState starts an opening or a closing, and
 * each Update then steps the slide or fade chosen by `slideStyle` until the box rests Shown or
 * Hidden; the message reveals only while Shown. The characters and accessories on the face layers
 * are faded or set alongside. A voice's end reaches OnGain on the sound timer thread, is held in
 * atomics and is handed to the conductor by the next Update.
 */
#include "objects/TextBox.h"

#include <algorithm>
#include <list>

#include "controls/Accessory.h"
#include "controls/Button.h"
#include "debug/DebugManager.h"
#include "input/CursorState.h"
#include "input/InputManager.h"
#include "input/MouseDecorater.h"
#include "io/IBacklog.h"
#include "io/SaveManager.h"
#include "objects/Character.h"
#include "objects/ICurrentScene.h"
#include "objects/ITextBoxConductor.h"
#include "objects/Layer.h"
#include "objects/ObjectManager.h"
#include "platform/system/Clock.h"
#include "settings/SettingManager.h"
#include "util/FactoryRegistry.h"
#include "variables/PlayData.h"
#include "variables/Preference.h"

namespace Objects {
namespace {

// Conductor play modes in which opening and closing skip their transitions.
constexpr int kSkipRead = 2;
constexpr int kSkipAll = 3;
// Opacity per update of a fading box: from 0 it reaches 255 on the sixteenth update (fifteen steps
// of 16 make 240, then the value is clamped).
constexpr int kBoxFadeStep = 16;
constexpr int kFaceFadeInStep = 34;
constexpr int kFaceFadeDownStep = 10;
// Pixels taken off the bottom of each link rectangle.
constexpr int kLinkDescent = 8;
constexpr const char* kJumpButton = "tbU_JUMP";
constexpr const char* kSkipButton = "tbU_SKIP";
constexpr const char* kAutoButton = "tbU_AUTO";
constexpr const char* kMonologueBase = "monologue_base";

}  // namespace

std::unique_ptr<TextBox> MakeTextBox(const std::string& type) {
  const TextBoxFactory factory = Utility::FactoryRegistry<TextBoxFactory>::Find(type);
  // Without a factory found for the type, a plain TextBox is made.
  return factory ? factory() : std::make_unique<TextBox>();
}

// A new box stays invisible until it is opened or shown.
TextBox::TextBox() { visible = 0; }

TextBox::~TextBox() { TextBox::Release(); }

void TextBox::LeaveVoice() {
  if (auto* sounds = Audio::SoundManager::GetInstance()) sounds->RemoveGainListener(this);
  voiceEndPending = false;
}

void TextBox::Initialize(const std::string& layoutName, const std::string& waitMarkerLayoutName) {
  const Setting::TextBoxSetting::TextBox* style = LoadLayoutsAndStyle(layoutName, waitMarkerLayoutName);
  // Reset even when the style is missing; the box then keeps its loaded layouts and the Shown
  // state, but gets no style, no hooked buttons and is not hidden.
  windowLayout.ResetAccessories();
  if (!style) return;
  ApplyStyle(*style);
  // The skip and auto marks start hidden whatever the layout says.
  SetVisibleBySuffix("_skip", 0);
  SetVisibleBySuffix("_auto", 0);
}

const Setting::TextBoxSetting::TextBox* TextBox::LoadLayoutsAndStyle(const std::string& layoutName,
                                                                     const std::string& waitMarkerLayoutName) {
  message.Initialize();
  nameText.Initialize();
  scriptName.clear();
  voiceName.clear();
  speakerName.clear();
  tipName.clear();
  sourceLine = 0;
  ClearLinks();
  windowLayout.Release();
  windowLayout.Load(layoutName);
  waitMarkerLayout.Release();
  if (!waitMarkerLayoutName.empty()) {
    waitMarkerLayout.Load(waitMarkerLayoutName);
    waitMarkerLayout.ResetAccessories();
  }
  // The marker stays hidden until Update finds the message complete.
  waitMarkerLayout.visible = 0;
  state = Shown;
  slideStep = 0;
  usesPlayerName = 0;
  const Setting::TextBoxSetting::TextBox* style = FindStyle(StyleName());
  if (!style) Debug::DebugManager::Log(StyleName() + " textbox initialize error(" + layoutName + ")");
  return style;
}

const Setting::TextBoxSetting::TextBox* TextBox::FindStyle(const std::string& type) {
  const auto* settings = Setting::SettingManager::GetInstance();
  if (!settings) return nullptr;
  for (const auto& style : settings->textBox.textBox)
    if (style.type == type) return &style;
  return nullptr;
}

void TextBox::ApplyStyle(const Setting::TextBoxSetting::TextBox& style) {
  const Setting::SettingFont& font = style.font;
  withShadow = font.withShadow;
  withLine = font.withLine;
  message.x = static_cast<float>(style.textPosition.x);
  message.y = static_cast<float>(style.textPosition.y);
  nameText.x = static_cast<float>(style.namePosition.x);
  nameText.y = static_cast<float>(style.namePosition.y);
  message.fontKey = Platform::FontKey(font.Name, font.size);
  // Each call pushes one more colour onto the message's stack.
  message.colourStack.push_back(font.foreColor);
  message.shadowColour = font.shadowColor;
  message.lineColour = font.lineColor;
  message.withShadow = font.withShadow;
  message.withLine = font.withLine;
  nameFontKey = Platform::FontKey(style.nameFont.Name, style.nameFont.size);
  nameColour = style.nameFont.foreColor;
  // The name plate is outlined like the message, not like its own font.
  nameText.shadowColour = font.shadowColor;
  nameText.lineColour = font.lineColor;
  nameText.withShadow = font.withShadow;
  nameText.withLine = font.withLine;
  // Buttons are hooked only when a style exists; HideNow leaves the box hidden, its faces cleared
  // and its buttons disabled.
  HookButtons();
  HideNow();
}

void TextBox::Release() {
  LeaveVoice();
  message.Release();
  nameText.Release();
  windowLayout.Release();
  waitMarkerLayout.Release();
  tipName.clear();
  ClearLinks();
}

void TextBox::Update() {
  // Runs before the visibility check, so a voice end is passed on even while the box is invisible.
  ApplyVoiceEnd();
  if (visible == 0) return;
  windowLayout.Update();
  waitMarkerLayout.Update();
  // The message reveals only at rest, so letters wait out an opening.
  if (state == Shown) message.Update();
  nameText.Update();
  if (state == Opening) {
    if (slideStyle == 1)
      SlideInStep();
    else
      FadeInStep();
  } else if (state == Closing) {
    if (slideStyle == 1)
      SlideOutStep();
    else
      FadeOutStep();
  }
  if (auto* input = Input::InputManager::GetInstance()) HitTestLinks(input->GetCursorPosition());
  // An empty page reveals nothing, so `revealed` stays 0 and no marker shows.
  waitMarkerLayout.visible = message.IsComplete() && message.revealed > 0 ? 1 : 0;
}

void TextBox::Draw() {
  if (visible == 0) return;
  const Platform::Matrix matrix = DrawMatrix(nullptr);
  windowLayout.alpha = alpha;
  windowLayout.Draw(&matrix);
  if (state == Shown) message.Draw(&matrix);
  if (waitMarkerLayout.visible == 1) {
    waitMarkerLayout.alpha = alpha;
    waitMarkerLayout.Draw(&matrix);
  }
  // Name letters take the box's opacity every frame, so the plate fades with the box.
  for (const auto& letter : nameText.letters) letter->SetAlpha(alpha & 0xFF);
  nameText.Draw(&matrix);
}

bool TextBox::IsSkipping() const {
  if (!conductor) return false;
  const int mode = conductor->GetPlayMode();
  return mode == kSkipRead || mode == kSkipAll;
}

void TextBox::SetState(int newState) {
  state = newState;
  // Shown puts the box at rest with no transition; Hidden only moves it down by the slide distance
  // and leaves alpha as it is.
  switch (newState) {
    case Shown:
      alpha = 255;
      x = 0.0f;
      y = 0.0f;
      break;
    case Opening:
      // In a skip mode the box appears at once, faces and buttons included.
      if (IsSkipping()) {
        ShowNow();
      } else {
        if (slideStyle == 1) StartSlide(Opening);
        OpenFaces();
      }
      visible = 1;
      break;
    // Closing never clears `visible`: a closed box still updates and draws its window, faded to 0
    // or moved down by the slide distance.
    case Closing:
      if (IsSkipping()) {
        HideNow();
        break;
      }
      if (slideStyle == 1) StartSlide(Closing);
      // Accessories of the face layers fade in and out for removal only: closing leaves them.
      ForFaceCharacters([](Character& character) {
        character.state = CharacterState::Hiding;
        character.fadeStep = kFaceFadeDownStep;
      });
      // Buttons go off as closing starts, while opening turns them on only when it ends.
      SetButtonsEnabled(0);
      break;
    case Hidden:
      x = 0.0f;
      y = static_cast<float>(kSlideDistance);
      break;
    default: break;
  }
}

void TextBox::StartSlide(int newState) {
  if (newState == Opening) {
    // Both tweens cover kSlideDistance (250 px) in kSlideFrames (15) steps; only the easing
    // differs.
    slideTween.Set(Utility::IncrementCalculator::EaseOut, kSlideDistance, kSlideFrames);
    alpha = 255;
  } else if (newState == Closing) {
    slideTween.Set(Utility::IncrementCalculator::EaseIn, kSlideDistance, kSlideFrames);
  }
}

void TextBox::SlideInStep() {
  x = 0.0f;
  // The box rises as the tween value grows; the inner cast drops fractional pixels.
  y = static_cast<float>(static_cast<int>(static_cast<float>(kSlideDistance) - slideTween.Value(slideStep)));
  // The step counter runs from 0 to 15, so the state changes on the sixteenth update and the
  // counter resets for the next slide.
  if (slideStep + 1 > kSlideFrames) {
    state = Shown;
    closing = 0;
    SetButtonsEnabled(1);
    slideStep = 0;
  } else {
    ++slideStep;
  }
}

void TextBox::SlideOutStep() {
  x = 0.0f;
  // Going out, the tween value is the distance moved down.
  y = static_cast<float>(static_cast<int>(slideTween.Value(slideStep)));
  if (slideStep + 1 > kSlideFrames) {
    state = Hidden;
    slideStep = 0;
  } else {
    ++slideStep;
  }
}

void TextBox::FadeInStep() {
  alpha = std::min(alpha + kBoxFadeStep, 255);
  if (alpha == 255) {
    state = Shown;
    closing = 0;
    SetButtonsEnabled(1);
  }
}

void TextBox::FadeOutStep() {
  alpha = std::max(alpha - kBoxFadeStep, 0);
  // Buttons stay as closing left them; only the state changes here.
  if (alpha == 0) state = Hidden;
}

void TextBox::ShowSlideStyleNow() {
  x = 0.0f;
  y = 0.0f;
  state = Shown;
  closing = 0;
  ShowFaces(255, CharacterState::Shown);
  alpha = 255;
  SetButtonsEnabled(1);
}

void TextBox::HideSlideStyleNow() {
  x = 0.0f;
  // The slide style hides by position and leaves alpha untouched; the fade style hides by alpha.
  y = static_cast<float>(kSlideDistance);
  state = Hidden;
  ShowFaces(0, CharacterState::Hiding);
  SetButtonsEnabled(0);
}

void TextBox::ShowFadeStyleNow() {
  state = Shown;
  closing = 0;
  alpha = 255;
  ShowFaces(255, CharacterState::Shown);
  SetButtonsEnabled(1);
}

void TextBox::HideFadeStyleNow() {
  state = Hidden;
  alpha = 0;
  ShowFaces(0, CharacterState::Hiding);
  SetButtonsEnabled(0);
}

void TextBox::ShowNow() {
  if (slideStyle == 1)
    ShowSlideStyleNow();
  else
    ShowFadeStyleNow();
  visible = 1;
}

void TextBox::HideNow() {
  if (slideStyle == 1)
    HideSlideStyleNow();
  else
    HideFadeStyleNow();
}

template <class Kind, class Visit>
void TextBox::ForFaceLayers(Visit visit) {
  auto* scene = ICurrentScene::GetInstance();
  ObjectManager* stage = scene ? scene->GetObjectManager() : nullptr;
  // Without a current scene or its object manager, nothing is visited.
  if (!stage) return;
  // FaceLower is visited before FaceUpper; each layer is gathered into its own list of pointers
  // before the visits.
  for (int layer : {FaceLower, FaceUpper}) {
    std::list<Object*> objects;
    stage->CollectLayer(layer, objects);
    for (Object* object : objects)
      if (auto* found = dynamic_cast<Kind*>(object)) visit(*found);
  }
}

// A character already fading out to leave the stage is left to go: hiding it would keep
// it, unseen, in its layer and in every save.
template <class Visit>
void TextBox::ForFaceCharacters(Visit visit) {
  ForFaceLayers<Character>([&](Character& character) {
    if (character.state != CharacterState::FadingOut) visit(character);
  });
}

void TextBox::OpenFaces() {
  ForFaceCharacters([](Character& character) {
    character.state = CharacterState::FadingIn;
    character.fadeStep = kFaceFadeInStep;
  });
  ForFaceLayers<Controls::Accessory>([](Controls::Accessory& accessory) {
    // An accessory already fading out is left to finish; the others restart their fade-in at step
    // 34.
    if (accessory.fadeState == Controls::Accessory::FadingOut) return;
    accessory.fadeState = Controls::Accessory::FadingIn;
    accessory.fadeStep = kFaceFadeInStep;
  });
}

void TextBox::ShowFaces(int shownAlpha, CharacterState characterState) {
  ForFaceCharacters([&](Character& character) {
    character.state = characterState;
    character.alpha = shownAlpha;
  });
}

void TextBox::Clear() {
  message.Clear();
  nameText.Clear();
  speakerName.clear();
  tipName.clear();
  ClearLinks();
  voiceName.clear();
  // Leaving first: an end notice of the last page's voice cannot arrive afterwards.
  LeaveVoice();
  // Reset after leaving, so a late notice cannot set it again.
  voiceEnded = 0;
  waitMarkerLayout.visible = 0;
  usesPlayerName = 0;
}

void TextBox::OnGain(std::uint16_t, std::int32_t position) {
  // Once the voice has ended, notices are ignored until ListenToVoice or Clear resets the flag.
  if (voiceEnded == 1) return;
  // Position -1 marks the voice's end; the time is stored before the pending flag, so the main
  // thread, once it sees the flag, reads this time.
  if (position == -1) {
    voiceEndTime = Platform::TimeGetTime();
    voiceEndPending = true;
    voiceEnded = 1;
  } else {
    voiceEnded = 0;
  }
}

void TextBox::ListenToVoice(const std::string& voice) {
  LeaveVoice();
  voiceEnded = 0;
  voiceName = voice;
  if (auto* sounds = Audio::SoundManager::GetInstance()) sounds->AddGainListener(voice, this);
}

void TextBox::ApplyVoiceEnd() {
  // The exchange clears the flag as it reads it, so each end is handed over once; without a
  // conductor it is dropped.
  if (!voiceEndPending.exchange(false)) return;
  if (conductor) conductor->SetVoiceEndTime(voiceEndTime);
}

void TextBox::OnMessageDone() {
  // Only dialogue and call pages carry their voice into the backlog.
  const bool voiced = name == TextBoxTypeNames::Dialogue || name == TextBoxTypeNames::Call;
  std::string speaker = speakerName;
  // The speaker becomes a marker: monologue and phone pages take "__monologue__" over any name,
  // else a page naming the player takes "%name%".
  if (name == TextBoxTypeNames::Monologue || name == TextBoxTypeNames::MobilePhone)
    speaker = "__monologue__";
  else if (usesPlayerName == 1)
    speaker = "%name%";
  auto* saves = IO::SaveManager::GetInstance();
  if (saves && saves->backlog)
    saves->backlog->AddPage(message.text, voiced ? voiceName : std::string(), speaker, scriptName, sourceLine);
  IO::IPlayScreen* screen = conductor ? conductor->GetPlayScreen() : nullptr;
  // The history snapshot needs both the save manager and the conductor's play screen; the backlog
  // page needs only the first.
  if (saves && screen) saves->SaveHistory(*screen);
  // The player-name flag lasts one page.
  usesPlayerName = 0;
}

void TextBox::SetSpeakerName(const std::string& speaker) {
  speakerName = speaker;
  const std::size_t percent = speaker.find('%');
  // Example: "A%B" shows "A", while "%B" and "AB" show whole; `speakerName` keeps the full string.
  const std::string shown = percent == std::string::npos || percent == 0 ? speaker : speaker.substr(0, percent);
  nameText.SetText(shown, {.font = nameFontKey,
                           .foreColour = nameColour,
                           .shadowColour = nameText.shadowColour,
                           .lineColour = nameText.lineColour});
}

void TextBox::HookButtons() {
  for (const auto& child : windowLayout.children) {
    auto* button = dynamic_cast<Controls::Button*>(child.get());
    if (!button) continue;
    // Each button gets the zoom click and two handlers that call back into this box.
    button->clickEffect = Controls::Button::kZoomEffect;
    button->AddHandler(Controls::ClickAnimationStart,
                       new Utility::Delegate<TextBox, Controls::Control>(this, &TextBox::OnButtonAnimationStart));
    button->AddHandler(Controls::Click,
                       new Utility::Delegate<TextBox, Controls::Control>(this, &TextBox::OnButtonClick));
  }
}

void TextBox::OnButtonAnimationStart(Controls::Control*) {
  auto* scene = ICurrentScene::GetInstance();
  std::string* pending = scene ? scene->GetPendingMenuButton() : nullptr;
  // Marks a click in progress only if no menu button is pending already.
  if (pending && pending->empty()) *pending = PendingDecisionMarker;
}

void TextBox::OnButtonClick(Controls::Control* sender) {
  auto* scene = ICurrentScene::GetInstance();
  std::string* pending = scene ? scene->GetPendingMenuButton() : nullptr;
  // The marker becomes the button's name only while this box's animation start left it there, so a
  // choice pending from elsewhere is kept.
  if (pending && sender && *pending == PendingDecisionMarker) *pending = sender->name;
}

Controls::Button* TextBox::FindButton(const std::string& buttonName) const {
  for (const auto& child : windowLayout.children) {
    auto* button = dynamic_cast<Controls::Button*>(child.get());
    if (button && button->name == buttonName) return button;
  }
  return nullptr;
}

bool TextBox::HasButtonAt(const Input::Point& point) const {
  if (visible == 0) return false;
  for (const auto& child : windowLayout.children) {
    auto* button = dynamic_cast<Controls::Button*>(child.get());
    if (button && button->visible == 1 && button->enabled != 0 && button->displayOnly != 1 && button->HitTest(point))
      return true;
  }
  return false;
}

void TextBox::ResetSkipButton() {
  if (Controls::Button* button = FindButton(kSkipButton)) button->SetSelected(0);
}

void TextBox::ResetAutoButton() {
  if (Controls::Button* button = FindButton(kAutoButton)) button->SetSelected(0);
}

void TextBox::SetButtonsEnabled(int enabled) {
  const auto* play = Variable::PlayData::GetInstance();
  const auto* options = Variable::Preference::GetInstance();
  // The jump button ignores `enabled`: it is off while the play locks jumping, else it follows the
  // jumpmode option (0 without preferences).
  const int jumpEnabled = play && play->jumpLocked == 1 ? 0 : (options ? options->jumpmode : 0);
  for (const auto& child : windowLayout.children) {
    auto* button = dynamic_cast<Controls::Button*>(child.get());
    if (button) button->enabled = button->name == kJumpButton ? jumpEnabled : enabled;
  }
}

void TextBox::SetVisibleBySuffix(const std::string& suffix, int shown) {
  for (const auto& child : windowLayout.children)
    if (child->name.ends_with(suffix)) child->visible = shown;
}

void TextBox::SetMonologueBaseVisible(int shown) {
  // Only the monologue box has the base to toggle.
  if (name != TextBoxTypeNames::Monologue) return;
  if (Object* base = windowLayout.Find(kMonologueBase)) base->visible = shown;
}

void TextBox::AddLinkRect(int left, int top, int right, int bottom, int letterPosition) {
  if (tipName.empty() || links.count(letterPosition) != 0) return;
  auto link = std::make_unique<Link>();
  link->tipName = tipName;
  // Rectangles are kept in box coordinates by adding the message's position, truncated to whole
  // pixels.
  link->left = left + static_cast<int>(message.x);
  link->right = right + static_cast<int>(message.x);
  link->top = top + static_cast<int>(message.y);
  // Example: a letter at y 0 and 30 high, in a message at y 500, spans 500 to 522, its bottom
  // raised by kLinkDescent.
  link->bottom = bottom + static_cast<int>(message.y - kLinkDescent);
  links.emplace(letterPosition, std::move(link));
}

void TextBox::AddLinkForLetter(int letterPosition) {
  // Out-of-range positions and an empty tip name are rejected before the letters are indexed.
  if (tipName.empty() || letterPosition < 0 || letterPosition >= static_cast<int>(message.letters.size())) return;
  const TextLetter& letter = *message.letters[static_cast<std::size_t>(letterPosition)];
  AddLinkRect(letter.x, letter.y, letter.x + letter.GetWidth(), letter.y + letter.GetHeight(), letterPosition);
}

TextBox::Link* TextBox::HitTestLinks(const Input::Point& point) {
  // Outside the Shown state the cursor shape is left as it is.
  if (state != Shown) return nullptr;
  auto* cursor = Input::MouseDecorater::GetInstance();
  for (const auto& [position, link] : links) {
    // The map is ordered by position, so the first link past `revealed` ends the search.
    if (position > message.revealed) break;
    // Right and bottom edges are exclusive.
    if (point.x >= link->left && point.x < link->right && point.y >= link->top && point.y < link->bottom) {
      if (cursor) cursor->SetCursorState(Input::Hand);
      return link.get();
    }
  }
  // With no link under the point, the cursor is set back to the arrow on every update while the
  // box is shown.
  if (cursor) cursor->SetCursorState(Input::Arrow);
  return nullptr;
}

void TextBox::ClearLinks() { links.clear(); }

}  // namespace Objects
