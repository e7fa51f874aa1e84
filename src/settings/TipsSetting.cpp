/*
 * Reads the tips record: the object name, then a font and point for the word and for its
 * explanation. It ends with the open and close sound files and the text box colour, in the order
 * the file holds them.
 */
#include "settings/TipsSetting.h"

#include "settings/SettingArchive.h"

namespace Setting {

using namespace Archive;

void TipsSetting::serialize(Reader& archive, unsigned int) {
  ReadText(archive, "Object", object);
  Read(archive, "WordFont", wordFont);
  Read(archive, "WordPoint", wordPoint);
  Read(archive, "ExplainFont", explainFont);
  Read(archive, "ExplainPoint", explainPoint);
  ReadText(archive, "OpenSEFile", openSEFile);
  ReadText(archive, "CloseSEFile", closeSEFile);
  ReadColour(archive, "TextBoxColor", textBoxColor);
}

}  // namespace Setting
