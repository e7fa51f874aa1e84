#pragma once
#include "settings/SystemSetting.h"
#include "util/Singleton.h"

namespace Setting {

// The settings tree, read once at start-up and read directly by its members afterwards.
class SettingManager : public Utility::Singleton<SettingManager> {
public:
  bool Load();

  SystemSetting system;
};

}  // namespace Setting
