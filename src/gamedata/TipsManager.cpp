#include "gamedata/TipsManager.h"

#include "sqlite/Connection.h"
#include "sqlite/PreparedStatement.h"
#include "variables/SystemVariableManager.h"
#include "variables/UnlockState.h"

namespace GameData {

void TipsManager::Load(SQLite::Connection& gameData) {
  auto statement = gameData.Prepare("SELECT kanatype, kana, word, explain, variablename FROM tips");
  while (statement && statement->Step()) {
    auto tip = std::make_unique<Tip>();
    statement->GetInt(0, tip->kanatype);
    statement->GetText(1, tip->kana);
    statement->GetText(2, tip->word);
    statement->GetText(3, tip->explain);
    statement->GetText(4, tip->variablename);
    std::string name = tip->variablename;
    tips.emplace(std::move(name), std::move(tip));
  }
}

void TipsManager::MarkWordSeen(const std::string& name) {
  if (name.empty() || tips.find(name) == tips.end()) return;
  auto* system = Variable::SystemVariableManager::GetInstance();
  if (system && system->GetValue(name) < Variable::New) system->SetValue(name, Variable::New);
}

}  // namespace GameData
