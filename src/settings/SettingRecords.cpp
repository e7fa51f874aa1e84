/*
 * Reads the shared font, point and size records from the settings archive, one child element per
 * field, in the order called here. It also turns a font record into a Platform::LetterStyle for
 * drawing.
 */
#include "settings/SettingRecords.h"

#include "settings/SettingArchive.h"

namespace Setting {

using namespace Archive;

void SettingFont::serialize(Reader& archive, unsigned int) {
  ReadText(archive, "Name", Name);
  ReadInteger(archive, "Size", size);
  ReadColour(archive, "ForeColor", foreColor);
  ReadColour(archive, "ShadowColor", shadowColor);
  ReadColour(archive, "LineColor", lineColor);
  ReadInteger(archive, "WithShadow", withShadow);
  ReadInteger(archive, "WithLine", withLine);
}

// Any nonzero switch counts as on: WithShadow 0 turns the shadow off, while 1 or 2 turn it on.
Platform::LetterStyle SettingFont::Style() const {
  return {.font = {Name, size},
          .foreColour = foreColor,
          .shadowColour = shadowColor,
          .lineColour = lineColor,
          .withShadow = withShadow != 0,
          .withLine = withLine != 0};
}

void SettingPoint::serialize(Reader& archive, unsigned int) {
  ReadInteger(archive, "X", x);
  ReadInteger(archive, "Y", y);
}

void SettingSize::serialize(Reader& archive, unsigned int) {
  ReadInteger(archive, "Width", width);
  ReadInteger(archive, "Height", height);
}

}  // namespace Setting
