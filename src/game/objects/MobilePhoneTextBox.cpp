/*
 * The phone-shaped mail window is registered with the text box factory under the mobile-phone type
 * name. Initialize loads the window and wait-marker layouts and the message font, then moves the
 * message and the title and sender lines to their anchors in the window layout. SetHeading fills
 * the two lines. Update and Draw run the lines beside the base box, and Draw gives them the box's
 * own alpha.
 */
#include "game/objects/MobilePhoneTextBox.h"

#include <memory>

#include "util/FactoryRegistry.h"

namespace Objects {
namespace {

std::unique_ptr<TextBox> MakeMobilePhoneTextBox() { return std::make_unique<MobilePhoneTextBox>(); }

ORVANE_REGISTER(Utility::Registrar<TextBoxFactory>, TextBoxTypeNames::MobilePhone, &MakeMobilePhoneTextBox);

// Every letter takes the box's alpha before the line is drawn, so the lines fade with the window.
void DrawLine(Text& line, int alpha, const Platform::Matrix& matrix) {
  for (const auto& letter : line.letters) letter->SetAlpha(alpha & 0xFF);
  line.Draw(&matrix);
}

}  // namespace

MobilePhoneTextBox::~MobilePhoneTextBox() { MobilePhoneTextBox::Release(); }

// Unlike the plain box, the window's accessories are not restarted and no mode marks are
// hidden; the name plate keeps its defaults.
void MobilePhoneTextBox::Initialize(const std::string& layoutName, const std::string& waitMarkerLayoutName) {
  titleText.Initialize();
  senderText.Initialize();
  const Setting::TextBoxSetting::TextBox* style = LoadLayoutsAndStyle(layoutName, waitMarkerLayoutName);
  // Without a style the box gets no font, no placement, no button hooks, and is not hidden.
  if (!style) return;
  const Setting::SettingFont& font = style->font;
  message.fontKey = Platform::FontKey(font.Name, font.size);
  message.colourStack.push_back(font.foreColor);
  message.shadowColour = font.shadowColor;
  message.lineColour = font.lineColor;
  message.withShadow = withShadow = font.withShadow;
  message.withLine = withLine = font.withLine;
  PlaceAt(message, kMessageAnchor);
  PlaceAt(titleText, kTitleAnchor);
  PlaceAt(senderText, kSenderAnchor);
  HookButtons();
  HideNow();
}

void MobilePhoneTextBox::PlaceAt(Object& object, const char* anchorName) const {
  const Object* anchor = windowLayout.Find(anchorName);
  if (!anchor) return;
  object.x = static_cast<float>(static_cast<int>(anchor->x));
  object.y = static_cast<float>(static_cast<int>(anchor->y));
}

void MobilePhoneTextBox::Release() {
  titleText.Release();
  senderText.Release();
  TextBox::Release();
}

void MobilePhoneTextBox::Update() {
  if (visible == 1) {
    titleText.Update();
    senderText.Update();
  }
  TextBox::Update();
}

// The two lines and the message only while the window is fully shown.
void MobilePhoneTextBox::Draw() {
  if (visible == 0) return;
  const Platform::Matrix matrix = DrawMatrix(nullptr);
  // The window frame follows the box's alpha, so a fading box fades its frame as well.
  windowLayout.alpha = alpha;
  windowLayout.Draw(&matrix);
  if (state == Shown) {
    message.Draw(&matrix);
    DrawLine(titleText, alpha, matrix);
    DrawLine(senderText, alpha, matrix);
  }
  if (waitMarkerLayout.visible == 1) {
    waitMarkerLayout.alpha = alpha;
    waitMarkerLayout.Draw(&matrix);
  }
}

void MobilePhoneTextBox::SetHeading(const std::string& title, const std::string& sender,
                                    const Setting::TextBoxSetting::TextBox& style) {
  // The copy keeps the message font's colours, shadow and outline and takes only face and size
  // from the name font.
  Setting::SettingFont font = style.font;
  font.Name = style.nameFont.Name;
  font.size = style.nameFont.size;
  titleText.Clear();
  titleText.SetText(title, font);
  senderText.Clear();
  senderText.SetText(sender, font);
}

}  // namespace Objects
