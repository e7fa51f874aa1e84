#include <memory>
#include <string>

#include "debug/DebugManager.h"
#include "effects/EffectManager.h"
#include "io/IPlayScreen.h"
#include "io/StageKind.h"
#include "sqlite/Connection.h"
#include "sqlite/InsertRow.h"
#include "sqlite/PreparedStatement.h"

namespace Effects {
namespace {

// A save keeps the effects of the save list by name and parameters in table
// "effectdata"; a loaded one starts again from its beginning. Progress is not kept. The
// page replayed after the load starts none of them a second time.

bool IsEffect(Objects::Object& object, int) { return dynamic_cast<Effect*>(&object) != nullptr; }

bool SaveEffect(Objects::Object& object, SQLite::Connection& connection, int playDataId, int) {
  const auto& effect = static_cast<Effect&>(object);
  const auto* effects = EffectManager::GetInstance();
  if (!effects || effects->IsSave(effect.name) != 1) return true;
  auto insert = connection.Prepare("insert into effectdata (playdata_id, position, classname, argument) values (?, ?, ?, ?)");
  return SQLite::InsertRow(connection, insert.get(), [&](SQLite::PreparedStatement& row) {
           return row.BindInt(1, playDataId) && row.BindText(2, effect.position) && row.BindText(3, effect.name) &&
                  row.BindText(4, effect.argument);
         }) != 0;
}

// Whatever the save list says now; names no longer registered are skipped.
void LoadEffects(SQLite::Connection& connection, int playDataId, IO::IPlayScreen& screen) {
  auto* effects = EffectManager::GetInstance();
  auto select = connection.Prepare("SELECT position, classname, argument FROM effectdata WHERE playdata_id = ?");
  if (!select || !select->BindInt(1, playDataId)) {
    Debug::DebugManager::Log("effect deserialize error(" + std::to_string(playDataId) + ")");
    return;
  }
  while (effects && select->Step()) {
    std::string position, name, argument;
    select->GetText(0, position);
    select->GetText(1, name);
    select->GetText(2, argument);
    std::unique_ptr<Effect> effect = effects->Build(name, position, argument);
    if (!effect) continue;
    effect->Initialize();
    effects->NoteLoaded(EffectManager::AddToStage(std::move(effect), screen.GetObjectManager()));
  }
}

ORVANE_REGISTER(Utility::Registrar<IO::StageKind>, "effectdata", {50, &IsEffect, &SaveEffect, nullptr, &LoadEffects});

}  // namespace
}  // namespace Effects
