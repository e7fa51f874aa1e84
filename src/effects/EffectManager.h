#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "effects/Effect.h"
#include "scenario/states/EffectWaitState.h"
#include "util/Singleton.h"

namespace Objects {
class ObjectManager;
}
namespace SQLite {
class Connection;
}

namespace Effects {

// Creates effects by registered name, puts them on the current scene's stage and removes
// the finished or unwanted ones; keeps the running screen exchange and the three name
// lists of the game database's table "effect".
class EffectManager : public Utility::Singleton<EffectManager>, public Scenario::IScreenExchange {
public:
  using Utility::Singleton<EffectManager>::GetInstance;
  ~EffectManager() override;

  // The registered factories, then the lists from the game database (none without one).
  void Initialize(SQLite::Connection* gameData);
  void ReadTable(SQLite::Connection& gameData);

  // A new, initialised effect on no stage yet; null for a name never registered.
  std::unique_ptr<Effect> Create(const std::string& name, const std::string& position,
                                 const std::string& argument) const;
  // The same without Initialize: what the Start effects and the save reader build from.
  std::unique_ptr<Effect> Build(const std::string& name, const std::string& position,
                                const std::string& argument) const;
  // Appends the effect to its layer of the current scene's stage, which then owns it.
  // Null when no stage takes it: the effect is then released and deleted here.
  Effect* AddToScene(std::unique_ptr<Effect> effect) const;
  static Effect* AddToStage(std::unique_ptr<Effect> effect, Objects::ObjectManager* stage);

  int IsExchange(const std::string& name) const;
  int IsSkip(const std::string& name) const;
  int IsSave(const std::string& name) const;

  // Every effect of the current scene's stage that answers finished.
  void RemoveFinishedEffects();
  // Every effect of the current scene's stage, or of the given one.
  void RemoveAllEffects();
  void RemoveAllEffects(Objects::ObjectManager& stage);
  // One effect, from the stage that holds it; nothing for one no stage holds.
  void RemoveEffect(Effect* effect);

  // A loaded game resumes at the start of its page, so the page's effect lines run again
  // over the effects the save brought back. A loaded effect stands for the first such line
  // that names it with the same position and argument while it still runs: true when one
  // did, which no later line then finds.
  void NoteLoaded(Effect* effect);
  bool TakeLoaded(const std::string& name, const std::string& position, const std::string& argument);

  // While the current exchange is an exchange effect that is not holding.
  bool IsExchangeRunning() const override;

  // The current scene's stage; null without one.
  static Objects::ObjectManager* CurrentStage();
  // The End effects give the message window of the scene whose stage they were made on
  // back its input; the scene manager provides it.
  void ReopenMessageWindow(Objects::ObjectManager* stage) const;
  std::function<void(Objects::ObjectManager* stage)> messageWindowReopener;

  Handle<Effect> currentExchange;
  std::vector<std::string> exchangeList;
  std::vector<std::string> saveList;
  std::vector<std::string> skipList;
  std::map<std::string, EffectFactory> factories;

private:
  std::vector<Handle<Effect>> loaded;

  static void RemoveFrom(Objects::ObjectManager& stage, bool onlyFinished);
};

}  // namespace Effects
