#pragma once
#include <string>

#include "objects/Text.h"
#include "objects/TextBox.h"

namespace Objects {

// The phone-shaped message window of a mail: the message with a title line and a sender
// line above it, each placed by a child of the window layout. The two lines stay on every
// page of one mail; the name plate is not shown.
class MobilePhoneTextBox : public TextBox {
public:
  static constexpr const char* kMessageAnchor = "textbox";
  static constexpr const char* kTitleAnchor = "textbox_title";
  static constexpr const char* kSenderAnchor = "textbox_from";

  ~MobilePhoneTextBox() override;

  using TextBox::Initialize;
  void Initialize(const std::string& layoutName, const std::string& waitMarkerLayoutName) override;
  // Safe twice: the play screen releases its boxes before it deletes them.
  void Release() override;
  void Update() override;
  void Draw() override;
  using TextBox::Draw;

  // Replaces both lines, in the name font's face and size and the message font's colours.
  void SetHeading(const std::string& title, const std::string& sender,
                  const Setting::TextBoxSetting::TextBox& style);

  Text titleText;
  Text senderText;

private:
  void PlaceAt(Object& object, const char* anchorName) const;
};

}  // namespace Objects
