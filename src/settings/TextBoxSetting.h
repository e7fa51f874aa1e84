/*
 * Holds the list of text boxes that TextBoxSetting::serialize reads, one TextBox per entry. The
 * list is empty until the file supplies it.
 */
#pragma once
#include <string>
#include <vector>

#include "settings/SettingRecords.h"

namespace Setting {

struct TextBoxSetting {
  // Declared in this order; the file holds namePosition and nameFont after textPosition.
  struct TextBox {
    void serialize(boost::archive::xml_iarchive& archive, unsigned int version);

    std::string GetObjectName() const { return object; }
    std::string GetIconFile() const { return iconFile; }

    std::string type;
    SettingFont font;
    SettingPoint textPosition;
    std::string object;
    // Kept as the integer that was read; 0 until the file sets it.
    int isSlide = 0;
    std::string iconFile;
    SettingPoint iconPosition;
    SettingPoint namePosition;
    SettingFont nameFont;
  };

  void serialize(boost::archive::xml_iarchive& archive, unsigned int version);

  std::vector<TextBox> textBox;
};

}  // namespace Setting
