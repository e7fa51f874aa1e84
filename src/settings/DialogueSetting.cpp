/*
 * Reads the dialogue settings one element at a time, in file order: object, position, font,
 * messages and sound effect.
 */
#include "settings/DialogueSetting.h"

#include "settings/SettingArchive.h"

namespace Setting {

using namespace Archive;

// The seven message texts are nested inside the Messages element and are read in this fixed order.
void DialogueSetting::Messages::serialize(Reader& archive, unsigned int) {
  ReadText(archive, "End", end);
  ReadText(archive, "Save", save);
  ReadText(archive, "Title", title);
  ReadText(archive, "Load", load);
  ReadText(archive, "ConfigSave", configSave);
  ReadText(archive, "ConfigReset", configReset);
  ReadText(archive, "OverWrite", overWrite);
}

void DialogueSetting::serialize(Reader& archive, unsigned int) {
  ReadText(archive, "Object", object);
  Read(archive, "Position", position);
  Read(archive, "Font", font);
  Read(archive, "Messages", messages);
  ReadText(archive, "Se", se);
}

}  // namespace Setting
