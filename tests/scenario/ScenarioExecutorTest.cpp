#include "scenario/ScenarioExecutor.h"

#include <gtest/gtest.h>

#include <functional>

#include "debug/DebugManager.h"
#include "platform/system/Clock.h"
#include "platform/system/LogOutput.h"
#include "scenario/CommandManager.h"
#include "scenario/ElementCollector.h"
#include "scenario/IExecutorHost.h"
#include "scenes/Scene.h"
#include "settings/SettingManager.h"
#include "sqlite/Connection.h"
#include "sqlite/PreparedStatement.h"
#include "support/LogText.h"

namespace {

using Scenario::PlayMode;
using Scenario::StateId;
using ExecutorLog = std::vector<std::string>;

class FakeExecutorHost : public Scenario::IExecutorHost {
public:
  Scenario::ElementCollector& GetExecutionQueue() override { return queue; }
  PlayMode GetPlayMode() const override { return mode; }
  bool IsInSelectItem() const override { return inSelectItem; }
  Scenes::Scene* GetScene() const override { return scene; }
  std::string GetPlayScriptFile() const override { return "第一話"; }

  Scenario::ElementCollector queue;
  PlayMode mode = PlayMode::Normal;
  bool inSelectItem = false;
  Scenes::Scene* scene = nullptr;
};

// Records "tag" or "tag:value" of each element it runs, with the scene it was given.
class RecordingCommand : public Scenario::ScriptCommand {
public:
  RecordingCommand(ExecutorLog& log, StateId result, std::function<void()> sideEffect = nullptr)
      : log(log), result(result), sideEffect(std::move(sideEffect)) {}

  StateId Execute(Scenes::Scene* scene, const Scenario::Element& element) override {
    const std::string value = element.GetAttribute("value");
    log.push_back(element.name + (value.empty() ? "" : ":" + value));
    lastScene = scene;
    if (sideEffect) sideEffect();
    return result;
  }

  ExecutorLog& log;
  StateId result;
  std::function<void()> sideEffect;
  Scenes::Scene* lastScene = nullptr;
};

class ScenarioExecutorTest : public testing::Test {
protected:
  ScenarioExecutorTest() {
    host.scene = &scene;
    for (const char* tag : {"letter", "se", "bgm", "set", "effect", "textbox", "wait"}) Add(tag, StateId::Playing);
    Add("pb", StateId::TextWait);
  }

  RecordingCommand* Add(const std::string& tag, StateId result, std::function<void()> sideEffect = nullptr) {
    auto command = std::make_unique<RecordingCommand>(log, result, std::move(sideEffect));
    RecordingCommand* added = command.get();
    commands.commands[tag] = std::move(command);
    return added;
  }

  // Queues "tag a=1 b=2" (attribute pairs after the tag).
  void Queue(const std::string& tag, const std::vector<std::pair<std::string, std::string>>& attributes = {}) {
    host.queue.elements.push_back(Make(tag, attributes));
  }

  static std::unique_ptr<Scenario::Element> Make(const std::string& tag,
                                                 const std::vector<std::pair<std::string, std::string>>& attributes) {
    auto element = std::make_unique<Scenario::Element>();
    element->name = tag;
    for (const auto& [name, value] : attributes) element->AddAttribute(name, value);
    return element;
  }

  ExecutorLog Take() { return std::exchange(log, {}); }
  std::string TakeLog() {
    std::string text = TestSupport::LogText(debugLog);
    debugLog.Clear();
    return text;
  }

  Platform::FakeClock clock{1000};
  Setting::SettingManager settings;
  Platform::LogRecorder debugLog;
  Scenario::CommandManager commands;
  Scenes::Scene scene;
  ExecutorLog log;
  FakeExecutorHost host;
  Scenario::ScenarioExecutor executor{&host};
};

TEST_F(ScenarioExecutorTest, RunsTheQueueUntilACommandAsksForAnotherState) {
  settings.system.debugWindow = 1;
  Debug::DebugManager debug;
  debug.OpenWindow();
  Queue("letter", {{"value", "a"}});
  Queue("Set");
  Queue("block", {{"name", "x"}});
  Queue("pb");
  Queue("letter", {{"value", "\n"}});
  EXPECT_EQ(executor.Execute(), StateId::TextWait);
  EXPECT_EQ(Take(), (ExecutorLog{"letter:a", "pb"})) << "unknown tags are dropped without stopping play";
  EXPECT_EQ(host.queue.elements.size(), 1u);
  EXPECT_EQ(executor.Execute(), StateId::Playing);
  EXPECT_EQ(Take(), (ExecutorLog{"letter:\n"}));
  EXPECT_EQ(executor.Execute(), StateId::Playing);
  EXPECT_EQ(static_cast<RecordingCommand*>(commands.Find("pb"))->lastScene, &scene);
  EXPECT_EQ(debug.GetWindow()->executingFile, "第一話");
  EXPECT_EQ(executor.Dispatch(nullptr), StateId::Playing);
}

TEST_F(ScenarioExecutorTest, TimedElementsWaitOnTheClockInQueueOrder) {
  Queue("se", {{"value", "late"}, {"time", "300"}});
  Queue("set", {{"value", "early"}, {"time", "100"}});
  Queue("letter", {{"value", "x"}});
  EXPECT_EQ(executor.Execute(), StateId::Playing);
  EXPECT_EQ(Take(), ExecutorLog{"letter:x"});
  ASSERT_EQ(executor.pending.size(), 2u);
  clock.Advance(299);
  executor.UpdatePending();
  EXPECT_EQ(Take(), ExecutorLog{"set:early"});
  clock.Advance(1);
  executor.UpdatePending();
  EXPECT_EQ(Take(), ExecutorLog{"se:late"});
  EXPECT_TRUE(executor.pending.empty());

  Queue("se", {{"value", "a"}, {"time", "300"}});
  Queue("set", {{"value", "b"}, {"time", "100"}});
  executor.Execute();
  clock.Advance(500);
  executor.UpdatePending();
  EXPECT_EQ(Take(), (ExecutorLog{"se:a", "set:b"})) << "due in one frame: queue order";
}

TEST_F(ScenarioExecutorTest, ClockWrapAroundIsHarmless) {
  clock.Set(0xFFFFFF00u);
  Queue("se", {{"time", "500"}});
  executor.Execute();
  clock.Advance(499);
  executor.UpdatePending();
  EXPECT_TRUE(Take().empty());
  clock.Advance(1);
  executor.UpdatePending();
  EXPECT_EQ(Take(), ExecutorLog{"se"});
}

TEST_F(ScenarioExecutorTest, WhenTimesAreIgnored) {
  struct Case {
    PlayMode mode;
    std::string tag, time;
    bool delayed;
    std::string logged;
  };
  const Case cases[] = {
      {PlayMode::Normal, "se", "500", true, ""},
      {PlayMode::Auto, "se", "500", true, ""},
      {PlayMode::SkipRead, "se", "500", false, ""},
      {PlayMode::SkipAll, "se", "500", false, ""},
      {PlayMode::Jump, "se", "500", false, ""},
      {PlayMode::Normal, "se", "0", false, ""},
      {PlayMode::Normal, "wait", "500", false, ""},
      {PlayMode::Normal, "textbox", "500", false, "無効なtime指定です。(textbox)\r\n"},
      {PlayMode::Normal, "se", "-5", false, "<se> : timeの値が不正です。(-5)\r\n"},
      {PlayMode::Normal, "se", "soon", false, "<se> : timeの値が不正です。(soon)\r\n"},
      {PlayMode::Normal, "se", "4294967796", false, "<se> : timeの値が不正です。(4294967796)\r\n"},
      {PlayMode::Normal, "se", "2147483647", true, ""},
      {PlayMode::Normal, "se", " +250ms", true, ""},
  };
  for (const Case& c : cases) {
    host.mode = c.mode;
    Queue(c.tag, {{"time", c.time}});
    executor.Execute();
    EXPECT_EQ(Take().size(), c.delayed ? 0u : 1u) << c.tag << " " << c.time;
    EXPECT_EQ(executor.pending.size(), c.delayed ? 1u : 0u) << c.tag << " " << c.time;
    EXPECT_EQ(TakeLog(), c.logged);
    executor.ClearPending();
  }
  EXPECT_TRUE(Take().empty()) << "cleared elements never run";
}

TEST_F(ScenarioExecutorTest, MusicInsideAChoiceItemPlaysOnlyWhileJumping) {
  host.inSelectItem = true;
  Queue("bgm", {{"value", "dropped"}, {"time", "100"}});
  Queue("se", {{"value", "kept"}});
  executor.Execute();
  EXPECT_EQ(Take(), ExecutorLog{"se:kept"});
  EXPECT_TRUE(executor.pending.empty());
  host.mode = PlayMode::Jump;
  Queue("bgm", {{"value", "played"}, {"time", "100"}});
  executor.Execute();
  EXPECT_EQ(Take(), ExecutorLog{"bgm:played"});
}

TEST_F(ScenarioExecutorTest, FlushRunsEverythingNowAndClearRunsNothing) {
  Queue("se", {{"value", "1"}, {"time", "900"}});
  Queue("effect", {{"value", "2"}, {"time", "100"}});
  Add("effect", StateId::EffectWait);
  executor.Execute();
  executor.FlushPending();
  EXPECT_EQ(Take(), (ExecutorLog{"se:1", "effect:2"})) << "a delayed command's state is not used";
  EXPECT_TRUE(executor.pending.empty());
}

TEST_F(ScenarioExecutorTest, CommandsMayChangeTheListWhileDueOnesRun) {
  Add("se", StateId::Playing, [&] { executor.ClearPending(); });
  Add("set", StateId::Playing, [&] { executor.AddPending(Make("bgm", {{"value", "added"}}), 0); });
  Queue("se", {{"value", "1"}, {"time", "100"}});
  Queue("set", {{"value", "2"}, {"time", "100"}});
  Queue("effect", {{"value", "never"}, {"time", "5000"}});
  executor.Execute();
  clock.Advance(100);
  executor.UpdatePending();
  EXPECT_EQ(Take(), (ExecutorLog{"se:1", "set:2"}));
  ASSERT_EQ(executor.pending.size(), 1u);
  executor.UpdatePending();
  EXPECT_EQ(Take(), ExecutorLog{"bgm:added"});
  EXPECT_TRUE(executor.pending.empty());
}

// The save database's waitingcommand table, in memory.
class DelayedSaveTest : public ScenarioExecutorTest {
protected:
  DelayedSaveTest() {
    EXPECT_TRUE(db.Open(":memory:"));
    EXPECT_TRUE(db.Execute(
        "CREATE TABLE waitingcommand (playdata_id INTEGER, commandorder INTEGER, time INTEGER, name TEXT, "
        "argument TEXT, CHECK (name <> 'move'))"));
  }

  struct Row {
    int id = 0, order = 0;
    std::uint32_t time = 0;
    std::string name, argument;
    bool operator==(const Row&) const = default;
  };

  std::vector<Row> Rows() {
    std::vector<Row> rows;
    auto select = db.Prepare("SELECT playdata_id, commandorder, time, name, argument FROM waitingcommand ORDER BY rowid");
    while (select && select->Step()) {
      Row& row = rows.emplace_back();
      select->GetInt(0, row.id);
      select->GetInt(1, row.order);
      select->GetInt64(2, row.time);
      select->GetText(3, row.name);
      select->GetText(4, row.argument);
    }
    return rows;
  }

  void Insert(int id, int order, const char* time, const std::string& name, const std::string& argument) {
    auto insert = db.Prepare(("INSERT INTO waitingcommand VALUES (?, ?, " + std::string(time) + ", ?, ?)").c_str());
    ASSERT_TRUE(insert && insert->BindInt(1, id) && insert->BindInt(2, order) && insert->BindText(3, name) &&
                insert->BindText(4, argument) && insert->Execute());
  }

  SQLite::Connection db;
};

TEST_F(DelayedSaveTest, DelayedElementsSurviveASaveWithTheirFullDelay) {
  Queue("set", {{"value", "a"}, {"file", "bg],x=1"}, {"time", "500"}});
  Queue("se", {{"value", "b"}, {"time", "100"}});
  executor.Execute();
  clock.Advance(400);
  executor.UpdatePending();
  EXPECT_EQ(Take(), ExecutorLog{"se:b"});
  ASSERT_TRUE(executor.SavePending(db, 3));
  EXPECT_EQ(Rows(), (std::vector<Row>{{3, 0, 500, "set", "%[file=bg%5D%2Cx%3D1],[time=500],[value=a],"}}));

  Scenario::ScenarioExecutor restored(&host);
  ASSERT_TRUE(restored.LoadPending(db, 3));
  ASSERT_EQ(restored.pending.size(), 1u);
  EXPECT_EQ(restored.pending.front()->element->GetAttribute("file"), "bg],x=1");
  clock.Advance(499);
  restored.UpdatePending();
  EXPECT_TRUE(Take().empty()) << "the full delay counts again from the load";
  clock.Advance(1);
  restored.UpdatePending();
  EXPECT_EQ(Take(), ExecutorLog{"set:a"});
}

TEST_F(DelayedSaveTest, OnlyTagsThatMayBeDelayedComeBack) {
  Insert(7, 0, "100", "se", "[value=old],");
  Insert(7, 1, "100", "jump", "[file=evil],");
  Insert(7, 2, "4294967295", "bgm", "[value=negative],");
  Insert(7, 3, "-1", "effect", "[value=signed],");
  Insert(7, 4, "8589934692", "set", "[value=wide],");
  Insert(8, 0, "100", "se", "[value=other slot],");
  executor.AddPending(Make("se", {{"value", "replaced"}}), 0);
  ASSERT_TRUE(executor.LoadPending(db, 7));
  EXPECT_EQ(TakeLog(),
            "waitingcommand: refused tag (jump)\r\n"
            "waitingcommand: refused time of <bgm>; it runs at once\r\n"
            "waitingcommand: refused time of <effect>; it runs at once\r\n"
            "waitingcommand: refused time of <set>; it runs at once\r\n");
  executor.UpdatePending();
  EXPECT_EQ(Take(), (ExecutorLog{"bgm:negative", "effect:signed", "set:wide"}));
  clock.Advance(100);
  executor.UpdatePending();
  EXPECT_EQ(Take(), ExecutorLog{"se:old"});
}

TEST_F(DelayedSaveTest, SavingWritesAllRowsOrNone) {
  EXPECT_TRUE(executor.SavePending(db, 1));
  EXPECT_TRUE(Rows().empty());
  Scenario::ScenarioExecutor empty(&host);
  EXPECT_TRUE(empty.LoadPending(db, 1));
  EXPECT_TRUE(empty.pending.empty());

  executor.AddPending(Make("se", {{"value", "1"}}), 10);
  executor.AddPending(Make("move", {{"value", "2"}}), 20);
  EXPECT_FALSE(executor.SavePending(db, 2)) << "the second row breaks the table's check";
  EXPECT_TRUE(Rows().empty());

  executor.pending.pop_back();
  ASSERT_TRUE(db.Begin());
  EXPECT_TRUE(executor.SavePending(db, 2));
  ASSERT_TRUE(db.Rollback());
  EXPECT_TRUE(Rows().empty()) << "inside the caller's transaction, its rollback takes the rows";
  EXPECT_TRUE(executor.SavePending(db, 2));
  EXPECT_EQ(Rows().size(), 1u);
}

TEST_F(DelayedSaveTest, AMissingTableIsReportedAndKeepsTheList) {
  ASSERT_TRUE(db.Execute("DROP TABLE waitingcommand"));
  executor.AddPending(Make("se", {}), 10);
  EXPECT_FALSE(executor.SavePending(db, 3));
  EXPECT_FALSE(executor.LoadPending(db, 3));
  EXPECT_EQ(TakeLog(), "scenario executor deserialize error(3)\r\n");
  EXPECT_EQ(executor.pending.size(), 1u);
}

}  // namespace
