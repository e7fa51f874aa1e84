/*
 * Reads the text box settings as a list of text boxes. For each entry it reads the type, the text
 * and name fonts with their positions, the object name, the slide flag and the icon, in that
 * order.
 */
#include "settings/TextBoxSetting.h"

#include "settings/SettingArchive.h"

namespace Setting {

using namespace Archive;

void TextBoxSetting::TextBox::serialize(Reader& archive, unsigned int) {
  ReadText(archive, "Type", type);
  Read(archive, "Font", font);
  Read(archive, "TextPosition", textPosition);
  Read(archive, "NameFont", nameFont);
  Read(archive, "NamePosition", namePosition);
  ReadText(archive, "Object", object);
  ReadInteger(archive, "IsSlide", isSlide);
  ReadText(archive, "IconFile", iconFile);
  Read(archive, "IconPosition", iconPosition);
}

// The whole list sits under one TextBox element, and each entry is read by TextBox::serialize.
void TextBoxSetting::serialize(Reader& archive, unsigned int) { Read(archive, "TextBox", textBox); }

}  // namespace Setting
