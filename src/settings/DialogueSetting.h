#pragma once
#include <string>

#include "settings/SettingRecords.h"

namespace Setting {

struct DialogueSetting {
  // In a message the two characters backslash and n stand for a line break.
  struct Messages {
    void serialize(boost::archive::xml_iarchive& archive, unsigned int version);

    std::string GetTitle() const { return title; }

    std::string end;
    std::string save;
    std::string title;
    std::string load;
    std::string configSave;
    std::string configReset;
    std::string overWrite;
  };

  void serialize(boost::archive::xml_iarchive& archive, unsigned int version);

  std::string object;
  SettingPoint position;
  SettingFont font;
  Messages messages;
  std::string se;
};

}  // namespace Setting
