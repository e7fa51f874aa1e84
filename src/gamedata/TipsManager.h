#pragma once
#include <map>
#include <memory>
#include <string>

#include "util/Singleton.h"
#include "variables/Cp932Less.h"

namespace SQLite {
class Connection;
class PreparedStatement;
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

  // Every entry, in the columns ReadTip reads.
  static constexpr const char* kSelectTips = "SELECT kanatype, kana, word, explain, variablename FROM tips";

  ~TipsManager() override = default;

  static void ReadTip(SQLite::PreparedStatement& row, Tip& tip);

  void Load(SQLite::Connection& gameData);
  // Sets the entry's flag to new unless it was reached already.
  void MarkWordSeen(const std::string& name);

  std::map<std::string, std::unique_ptr<Tip>, Variable::Cp932Less> tips;
};

}  // namespace GameData
