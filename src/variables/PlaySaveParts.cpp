#include "io/IPlayScreen.h"
#include "io/SavePart.h"
#include "variables/PlayData.h"
#include "variables/VariableManager.h"

namespace Variable {
namespace {

bool SavePlayData(SQLite::Connection& connection, int playDataId, IO::IPlayScreen& screen) {
  auto* playData = PlayData::GetInstance();
  return !playData || playData->Save(connection, playDataId, screen.GetCurrentTextBoxName());
}

void LoadPlayData(SQLite::Connection& connection, int playDataId) {
  if (auto* playData = PlayData::GetInstance()) playData->Load(connection, playDataId);
}

bool SaveVariables(SQLite::Connection& connection, int playDataId, IO::IPlayScreen&) {
  // A failure shows as the rolled-back part of the play's transaction.
  if (auto* variables = VariableManager::GetInstance()) variables->Serialize(connection, playDataId);
  return true;
}

void LoadVariables(SQLite::Connection& connection, int playDataId) {
  if (auto* variables = VariableManager::GetInstance()) variables->Deserialize(connection, playDataId);
}

ORVANE_REGISTER(Utility::Registrar<IO::SavePart>, "playdata", {10, &SavePlayData, &LoadPlayData, nullptr});
ORVANE_REGISTER(Utility::Registrar<IO::SavePart>, "playvariable", {20, &SaveVariables, &LoadVariables, nullptr});

}  // namespace
}  // namespace Variable
