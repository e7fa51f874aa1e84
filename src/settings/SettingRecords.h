/*
 * Declares the small records that several settings share: a font with its colours and its shadow
 * and line switches, a point, and a size. Each is filled by its own serialize.
 */
#pragma once
#include <cstdint>
#include <string>

#include "platform/text/LetterStyle.h"
#include "settings/SettingArchiveFwd.h"

namespace Setting {

struct SettingFont {
  void serialize(boost::archive::xml_iarchive& archive, unsigned int version);
  // The letters this font draws.
  Platform::LetterStyle Style() const;

  std::string Name;
  int size = 0;
  std::uint32_t foreColor = 0;
  std::uint32_t shadowColor = 0;
  std::uint32_t lineColor = 0;
  // Both switches start at 1, so a font whose record was never read draws with shadow and line.
  int withShadow = 1;
  int withLine = 1;
};

struct SettingPoint {
  void serialize(boost::archive::xml_iarchive& archive, unsigned int version);

  int x = 0;
  int y = 0;
};

struct SettingSize {
  void serialize(boost::archive::xml_iarchive& archive, unsigned int version);

  int width = 0;
  int height = 0;
};

}  // namespace Setting
