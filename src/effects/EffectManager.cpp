/*
 * Creates, places and removes effects. Initialize copies the registered factories and reads from
 * the effect table which names are saved, exchange or skip effects; Create builds an effect by
 * name, sets its position and argument, then initializes it, and AddToStage puts it on the layer
 * it reports. RemoveFrom walks a copy of each layer, so releases may change the stage. Loaded
 * handles track effects until TakeLoaded matches one by name, position and argument.
 */
#include "effects/EffectManager.h"

#include <algorithm>
#include <list>

#include "debug/DebugManager.h"
#include "effects/exchange/ExchangeEffect.h"
#include "objects/ICurrentScene.h"
#include "objects/ObjectManager.h"
#include "sqlite/Connection.h"
#include "sqlite/PreparedStatement.h"

namespace Effects {
namespace {

bool Listed(const std::vector<std::string>& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

// Compared, never touched: a release earlier in the walk may have deleted it.
bool LayerHolds(const Objects::ObjectManager& stage, int layer, const Objects::Object* object) {
  // The index is always below layers.size(): every caller keeps it in range.
  const auto& list = stage.layers[static_cast<std::size_t>(layer)];
  return std::any_of(list.begin(), list.end(), [object](const auto& held) { return held.get() == object; });
}

void Discard(std::unique_ptr<Effect> effect) {
  // Released, then destroyed when the pointer leaves this function.
  if (effect) effect->Release();
}

}  // namespace

EffectManager::~EffectManager() {
  factories.clear();
  currentExchange = {};
}

void EffectManager::Initialize(SQLite::Connection* gameData) {
  // A copy of the registry as it stands now.
  factories = EffectRegistry::Entries();
  currentExchange = {};
  exchangeList.clear();
  saveList.clear();
  skipList.clear();
  if (gameData) ReadTable(*gameData);
}

void EffectManager::ReadTable(SQLite::Connection& gameData) {
  auto select = gameData.Prepare("select name, issave, isexchange, isskip from effect");
  if (!select) return;
  while (select->Step()) {
    std::string name;
    int save = 0, exchange = 0, skip = 0;
    select->GetText(0, name);
    select->GetInt(1, save);
    select->GetInt(2, exchange);
    select->GetInt(3, skip);
    // Rows without a name are skipped; a flag counts only when it is exactly 1.
    if (name.empty()) continue;
    if (save == 1) saveList.push_back(name);
    if (exchange == 1) exchangeList.push_back(name);
    if (skip == 1) skipList.push_back(name);
  }
}

std::unique_ptr<Effect> EffectManager::Build(const std::string& name, const std::string& position,
                                             const std::string& argument) const {
  const auto found = factories.find(name);
  // An unknown name or a null factory gives null.
  if (found == factories.end() || !found->second) return nullptr;
  std::unique_ptr<Effect> effect = found->second();
  if (!effect) return nullptr;
  effect->argument = argument;
  effect->position = position;
  // The parameters are all set before Create calls Initialize.
  effect->name = name;
  return effect;
}

std::unique_ptr<Effect> EffectManager::Create(const std::string& name, const std::string& position,
                                              const std::string& argument) const {
  std::unique_ptr<Effect> effect = Build(name, position, argument);
  if (effect) effect->Initialize();
  return effect;
}

Effect* EffectManager::AddToScene(std::unique_ptr<Effect> effect) const {
  return AddToStage(std::move(effect), CurrentStage());
}

Effect* EffectManager::AddToStage(std::unique_ptr<Effect> effect, Objects::ObjectManager* stage) {
  if (!effect) return nullptr;
  const int layer = effect->GetLayer();
  // An effect with no such layer is logged, released and dropped.
  if (!stage || layer < 0 || layer >= static_cast<int>(stage->layers.size())) {
    Debug::DebugManager::Log("effect: " + effect->name + " has no layer " + std::to_string(layer) + " to go to");
    Discard(std::move(effect));
    return nullptr;
  }
  return static_cast<Effect*>(stage->Add(std::move(effect), layer));
}

int EffectManager::IsExchange(const std::string& name) const { return Listed(exchangeList, name) ? 1 : 0; }

// An empty name always counts as a skip.
int EffectManager::IsSkip(const std::string& name) const { return name.empty() || Listed(skipList, name) ? 1 : 0; }

int EffectManager::IsSave(const std::string& name) const { return Listed(saveList, name) ? 1 : 0; }

void EffectManager::RemoveFrom(Objects::ObjectManager& stage, bool onlyFinished) {
  for (int layer = 0; layer < static_cast<int>(stage.layers.size()); ++layer) {
    // A copy, because releasing one effect may remove other objects from the layer.
    std::list<Objects::Object*> copy;
    stage.CollectLayer(layer, copy);
    for (Objects::Object* object : copy) {
      // Skips an object already gone from the layer, without touching it.
      if (!LayerHolds(stage, layer, object)) continue;
      auto* effect = dynamic_cast<Effect*>(object);
      if (!effect || (onlyFinished && effect->IsFinished() == 0)) continue;
      // `owned` destroys the effect at the end of this iteration, after Release.
      std::unique_ptr<Objects::Object> owned = stage.RemoveFromLayer(effect, layer);
      effect->Release();
    }
  }
}

void EffectManager::RemoveFinishedEffects() {
  if (Objects::ObjectManager* stage = CurrentStage()) RemoveFrom(*stage, true);
}

void EffectManager::RemoveAllEffects() {
  if (Objects::ObjectManager* stage = CurrentStage()) RemoveFrom(*stage, false);
}

void EffectManager::RemoveAllEffects(Objects::ObjectManager& stage) { RemoveFrom(stage, false); }

void EffectManager::RemoveEffect(Effect* effect) {
  Objects::ObjectManager* stage = effect ? effect->GetManager() : nullptr;
  if (!stage) return;
  for (int layer = 0; layer < static_cast<int>(stage->layers.size()); ++layer)
    if (std::unique_ptr<Objects::Object> owned = stage->RemoveFromLayer(effect, layer)) {
      effect->Release();
      return;
    }
}

void EffectManager::NoteLoaded(Effect* effect) {
  // Expired handles are dropped before each addition.
  loaded.erase(std::remove_if(loaded.begin(), loaded.end(), [](const Handle<Effect>& gone) { return !gone; }),
               loaded.end());
  if (effect) loaded.emplace_back(effect);
}

bool EffectManager::TakeLoaded(const std::string& name, const std::string& position, const std::string& argument) {
  for (auto it = loaded.begin(); it != loaded.end(); ++it) {
    const Effect* effect = it->Get();
    // All three must match; the first matching handle is removed.
    if (!effect || effect->name != name || effect->position != position || effect->argument != argument) continue;
    loaded.erase(it);
    return true;
  }
  return false;
}

bool EffectManager::IsExchangeRunning() const {
  const auto* exchange = dynamic_cast<const ExchangeEffect*>(currentExchange.Get());
  // Any state other than 1 counts as running; no exchange means none is running.
  return exchange && exchange->state != 1;
}

Objects::ObjectManager* EffectManager::CurrentStage() {
  auto* scene = Objects::ICurrentScene::GetInstance();
  return scene ? scene->GetObjectManager() : nullptr;
}

void EffectManager::ReopenMessageWindow(Objects::ObjectManager* stage) const {
  if (stage && messageWindowReopener) messageWindowReopener(stage);
}

}  // namespace Effects
