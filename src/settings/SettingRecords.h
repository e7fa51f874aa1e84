#pragma once
#include <cstdint>
#include <string>

namespace Setting {

struct SettingFont {
  std::string Name;
  int size = 0;
  std::uint32_t foreColor = 0;
  std::uint32_t shadowColor = 0;
  std::uint32_t lineColor = 0;
  int withShadow = 1;
  int withLine = 1;
};

struct SettingPoint {
  int x = 0;
  int y = 0;
};

struct SettingSize {
  int width = 0;
  int height = 0;
};

}  // namespace Setting
