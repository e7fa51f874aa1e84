/*
 * Loads glossary rows from the game database into a map keyed by each row's unlock variable name.
 * It also marks an entry's flag new when the word is seen, as long as the flag has not already
 * reached new.
 */
#include "gamedata/TipsManager.h"

#include "sqlite/Connection.h"
#include "sqlite/PreparedStatement.h"
#include "variables/SystemVariableManager.h"
#include "variables/UnlockState.h"

namespace GameData {

void TipsManager::ReadTip(SQLite::PreparedStatement& row, Tip& tip) {
  // Column indexes follow the order of kSelectTips.
  row.GetInt(0, tip.kanatype);
  row.GetText(1, tip.kana);
  row.GetText(2, tip.word);
  row.GetText(3, tip.explain);
  row.GetText(4, tip.variablename);
}

void TipsManager::Load(SQLite::Connection& gameData) {
  auto statement = gameData.Prepare(kSelectTips);
  while (statement && statement->Step()) {
    auto tip = std::make_unique<Tip>();
    ReadTip(*statement, *tip);
    std::string name = tip->variablename;
    // For duplicate variable names, emplace keeps the first row and discards the later ones.
    tips.emplace(std::move(name), std::move(tip));
  }
}

void TipsManager::MarkWordSeen(const std::string& name) {
  if (name.empty() || tips.find(name) == tips.end()) return;
  auto* system = Variable::SystemVariableManager::GetInstance();
  // Only values below New are raised; New and higher are kept.
  if (system && system->GetValue(name) < Variable::New) system->SetValue(name, Variable::New);
}

}  // namespace GameData
