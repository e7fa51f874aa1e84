// A script written by the script writer, read page by page, run through the executor with
// recording commands, and its delayed elements and read marks saved into a save database
// made from the template and read back.
#include <gtest/gtest.h>

#include "platform/system/Clock.h"
#include "scenario/AlreadyReadTextManager.h"
#include "scenario/CommandManager.h"
#include "scenario/ElementCollector.h"
#include "scenario/IExecutorHost.h"
#include "scenario/IParserHost.h"
#include "scenario/ScenarioExecutor.h"
#include "scenario/ScenarioParser.h"
#include "scenes/Scene.h"
#include "sqlite/Connection.h"
#include "support/GameFolder.h"
#include "support/ScriptFiles.h"

namespace {

using Scenario::StateId;
using ScriptLog = std::vector<std::string>;

// The two queues and the parts of the conductor the parser and the executor ask for.
class MiniConductor : public Scenario::IParserHost, public Scenario::IExecutorHost {
public:
  // The parser fills this buffer with one page, and NextPage swaps it into executionQueue, which
  // the executor reads through GetExecutionQueue.
  Scenario::ElementCollector& GetParseBuffer() override { return parseBuffer; }
  std::string GetScriptName() const override { return scriptName; }
  bool HasPlayScreen() const override { return true; }
  Scenario::PlayerNames GetPlayerNames() const override { return {"太郎", "山田"}; }
  void SetTextBoxScriptName(const std::string& name) override { textBoxScript = name; }
  Scenario::ElementCollector& GetExecutionQueue() override { return executionQueue; }
  Scenario::PlayMode GetPlayMode() const override { return Scenario::PlayMode::Normal; }
  bool IsInSelectItem() const override { return false; }
  Scenes::Scene* GetScene() const override { return scene; }
  std::string GetPlayScriptFile() const override { return scriptName; }

  // The next page moves to the execution queue.
  bool NextPage() {
    // ParseNext returns false once the script has no page after this one. The swap then hands the
    // parsed page to the executor and leaves the old queue's contents in the parse buffer.
    const bool more = parser.ParseNext();
    parseBuffer.Swap(executionQueue);
    return more;
  }

  std::string scriptName = "第一話";
  std::string textBoxScript;
  Scenes::Scene* scene = nullptr;
  Scenario::ElementCollector parseBuffer;
  Scenario::ElementCollector executionQueue;
  // Members are built in declaration order, so the parser and the executor get `this` only after
  // both collectors exist.
  Scenario::ScenarioParser parser{this};
  Scenario::ScenarioExecutor executor{this};
};

// Records "tag" or "tag:value"; "pb" ends the page, "scenarioend" the script.
class TracingCommand : public Scenario::ScriptCommand {
public:
  explicit TracingCommand(ScriptLog& log) : log(log) {}
  StateId Execute(Scenes::Scene*, const Scenario::Element& element) override {
    // The two attributes are joined, so <bgm name="theme"> logs "bgm:theme". An element with
    // neither attribute, such as pb, logs only its tag.
    const std::string value = element.GetAttribute("value") + element.GetAttribute("name");
    log.push_back(element.name + (value.empty() ? "" : ":" + value));
    // TextWait stops Execute at the page end and scenarioend's None ends the run. Every other tag
    // keeps it Playing, so one Execute runs a whole page.
    if (element.name == "pb") return StateId::TextWait;
    return element.name == "scenarioend" ? StateId::None : StateId::Playing;
  }
  ScriptLog& log;
};

TEST(ScriptEndToEndTest, PagesRunAndDelayedElementsAndReadMarksSurviveASave) {
  TestSupport::GameFolder folder;
  ASSERT_TRUE(TestSupport::WriteScripts(
      folder, {{"第一話",
                {"<bgm name=\"theme\">", "＠花子", "%name%さん<se name=\"chime\" time=\"500\"><pb>",
                 "＠%family%", "また<pb>", "<block name=\"end\">"}}}));
  ASSERT_TRUE(folder.WriteSaveTemplate("savedata.qzed", false));
  SQLite::Connection save;
  ASSERT_TRUE(save.Open(folder.ExecutableFile("savedata.qzed").c_str()));
  Platform::FakeClock clock(10);
  ScriptLog log;
  Scenario::CommandManager commands;
  // Only these six tags have commands. The <block> label has none, which the final Execute relies
  // on.
  for (const char* tag : {"bgm", "name", "letter", "se", "pb", "scenarioend"})
    commands.commands[tag] = std::make_unique<TracingCommand>(log);
  Scenario::AlreadyReadTextManager marks;
  marks.SetTextTags("");

  MiniConductor conductor;
  ASSERT_TRUE(conductor.parser.Open(conductor.scriptName));
  EXPECT_TRUE(conductor.NextPage());
  EXPECT_EQ(conductor.textBoxScript, "第一話");
  EXPECT_EQ(conductor.executor.Execute(), StateId::TextWait);
  // %name% in the text becomes the first player name, logged letter by letter. The se with
  // time="500" is missing because it waits its delay.
  EXPECT_EQ(log, (ScriptLog{"bgm:theme", "name:花子", "letter:太", "letter:郎", "letter:さ", "letter:ん", "pb"}));
  // Entry 1 is marked; entry 3 is never marked, so after the load only 1 reads as read.
  marks.MarkRead("第一話", 1);

  // Saved 100 ms into the chime's delay, loaded later: it waits its whole delay again.
  clock.Advance(100);
  // The same 4 is passed to LoadPending, so the fresh conductor gets exactly what this one left
  // pending.
  ASSERT_TRUE(conductor.executor.SavePending(save, 4));
  marks.Save(save);
  MiniConductor loaded;
  ASSERT_TRUE(loaded.executor.LoadPending(save, 4));
  Scenario::AlreadyReadTextManager loadedMarks;
  loadedMarks.SetTextTags("");
  loadedMarks.Load(save);
  EXPECT_TRUE(loadedMarks.IsRead("第一話", 1));
  EXPECT_FALSE(loadedMarks.IsRead("第一話", 3));

  log.clear();
  // 499 ms after the load is 1 ms short of the chime's 500 ms, so nothing fires until the next
  // millisecond.
  clock.Advance(499);
  loaded.executor.UpdatePending();
  EXPECT_TRUE(log.empty());
  clock.Advance(1);
  loaded.executor.UpdatePending();
  EXPECT_EQ(log, ScriptLog{"se:chime"});

  log.clear();
  // The first conductor resumes after its pb and finishes the page, logging the line break after
  // it.
  EXPECT_EQ(conductor.executor.Execute(), StateId::Playing);
  EXPECT_TRUE(conductor.NextPage());
  EXPECT_EQ(conductor.executor.Execute(), StateId::TextWait);
  EXPECT_EQ(conductor.executor.Execute(), StateId::Playing);
  EXPECT_FALSE(conductor.NextPage());
  EXPECT_EQ(conductor.executor.Execute(), StateId::None) << "the block label has no command";
  // The name written as ＠%family% is logged as written, while %name% in text was expanded.
  EXPECT_EQ(log, (ScriptLog{"letter:\n", "name:%family%", "letter:ま", "letter:た", "pb", "letter:\n", "scenarioend"}));
}

}  // namespace
