#include "settings/SettingManager.h"

namespace Setting {

// The settings file reader lands with the settings records; until then the defaults stay.
bool SettingManager::Load() { return false; }

}  // namespace Setting
