#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "util/Singleton.h"
#include "variables/Cp932Less.h"

namespace GameData {

// The registry through which placed pictures unlock their system variables.
class EventGraphicManager : public Utility::Singleton<EventGraphicManager> {
public:
  class Entry {
  public:
    virtual ~Entry() = default;
  };

  ~EventGraphicManager() override = default;

  // `name` is a picture file name; a registered "<base>.png" sets the flag <base> from
  // locked to new.
  void OnImageShown(const std::string& name);

  std::map<std::string, std::vector<std::unique_ptr<Entry>>, Variable::Cp932Less> entries;
};

}  // namespace GameData
