#pragma once
#include <string>
#include <vector>

#include "io/IPendingCommands.h"
#include "io/IPlayScreen.h"
#include "objects/ObjectManager.h"
#include "sqlite/Connection.h"
#include "sqlite/PreparedStatement.h"
#include "sqlite/Transaction.h"

// A play screen with a stage of its own that records what saving and loading ask of it,
// and keeps its delayed commands as names in table waitingcommand.
class FakePlayScreen : public IO::IPlayScreen, public IO::IPendingCommands {
public:
  void VisitStage(const std::function<void(Objects::Object&, int)>& visit) override {
    for (int layer = 0; layer < static_cast<int>(stage.layers.size()); ++layer)
      for (const auto& object : stage.layers[layer]) visit(*object, layer);
  }
  void ClearStage() override {
    calls.push_back("ClearStage");
    stage.Clear();
  }
  Objects::ObjectManager* GetObjectManager() override { return &stage; }
  IO::IPendingCommands* GetPendingCommands() override { return executor ? executor : this; }
  std::string GetCurrentTextBoxName() const override { return textBox; }
  void ResetConductor() override { calls.push_back("ResetConductor"); }
  void ResumeAfterLoad() override { calls.push_back("ResumeAfterLoad"); }
  std::string ResumeRefusal(SQLite::Connection&, int) override { return std::string(); }

  // Writes every name, then fails when asked to: a write that broke off half-way.
  bool SavePending(SQLite::Connection& connection, std::int32_t playDataId) const override {
    SQLite::Transaction transaction(connection);
    auto insert = connection.Prepare("INSERT INTO waitingcommand (playdata_id, commandorder, name) VALUES (?,?,?)");
    int order = 0;
    for (const std::string& name : pending) {
      insert->Reset();
      if (!insert->BindInt(1, playDataId) || !insert->BindInt(2, order++) || !insert->BindText(3, name) ||
          !insert->Execute())
        return false;
    }
    return !failPending && transaction.Commit();
  }
  bool LoadPending(SQLite::Connection& connection, std::int32_t playDataId) override {
    calls.push_back("LoadPending");
    pending.clear();
    auto select = connection.Prepare("SELECT name FROM waitingcommand WHERE playdata_id = ? ORDER BY commandorder");
    select->BindInt(1, playDataId);
    while (select->Step()) select->GetText(0, pending.emplace_back());
    return true;
  }

  Objects::ObjectManager stage;
  std::vector<std::string> pending;
  // The delayed commands of a real executor instead of the names above.
  IO::IPendingCommands* executor = nullptr;
  bool failPending = false;
  std::string textBox = "dialogue";
  std::vector<std::string> calls;
};
