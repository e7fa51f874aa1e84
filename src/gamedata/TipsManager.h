#pragma once
#include <map>
#include <memory>
#include <string>

#include "util/Singleton.h"
#include "variables/Cp932Less.h"

namespace SQLite {
class Connection;
}

namespace GameData {

// The glossary entries of the game database, by the name of their unlock flag.
class TipsManager : public Utility::Singleton<TipsManager> {
public:
  struct Tip {
    int kanatype = 0;  // the kana group of the glossary screen
    std::string variablename;
    std::string kana;
    std::string word;
    std::string explain;
  };

  ~TipsManager() override = default;

  void Load(SQLite::Connection& gameData);
  // Sets the entry's flag to new unless it was reached already.
  void MarkWordSeen(const std::string& name);

  std::map<std::string, std::unique_ptr<Tip>, Variable::Cp932Less> tips;
};

}  // namespace GameData
