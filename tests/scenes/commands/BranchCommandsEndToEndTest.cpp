// Conditional blocks, jumps, "value" and "random" run by the conductor of the sample
// game's play screen from scripts, and by their commands one tag at a time, with the
// debug log they write.
#include <gtest/gtest.h>

#include <climits>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "effects/Random.h"
#include "harness/SceneGameTest.h"
#include "scenes/ScenarioScene.h"
#include "support/ScriptFiles.h"
#include "variables/PlayData.h"
#include "variables/SystemVariableManager.h"
#include "variables/VariableManager.h"

namespace {

using Scenario::StateId;

// The if block adds 1 to "route", the else block 10: 11 means both ran.
struct ConditionCase {
  const char* condition;
  int route;
  const char* log;
};

const ConditionCase kConditions[] = {
    {"x==1", 1, ""},
    {"x==2", 10, ""},
    {" x == 1 ", 1, ""},
    // A left operand that names no variable is 0; a right one is read as a number.
    {"missing==0", 1, ""},
    {"5==5", 10, ""},
    // Names that share a prefix: "a" is 2, "ab" names nothing and reads as 0.
    {"a==ab", 10, ""},
    {"a<=-1", 10, ""},
    // Left to right without precedence: (x or y) and z.
    {"x==1|y==1&z==1", 1, ""},
    {"y==1|x==1&z==0", 10, ""},
    {"x==1&|y==1", 10, ""},
    {"&&", 10, ""},
    // A malformed comparison anywhere: nothing stored, no jump, so both blocks run.
    {"x==1&y", 11, ""},
    {"x==", 11, ""},
    {"x=1", 11, ""},
    // The trail byte of "ポ" is "|"; the system variable "フラグ" is 3.
    {"ポイント==5", 1, ""},
    {"ポイント>フラグ&フラグ==3", 1, ""},
    {"フラグ!=3|ポイント<5", 10, ""},
    {"x<99999999999", 1, "<if>: number out of range, taken as 2147483647. (99999999999)\r\n"},
};

// A choice among several values, written as one block for each value.
const std::vector<std::string> kConsecutiveBlocks = {
    "<if condition=\"choice==1\">", "<value name=\"route\" value=\"+1\">",    "</if>",
    "<if condition=\"choice==2\">", "<value name=\"route\" value=\"+10\">",   "</if>",
    "<if condition=\"choice==3\">", "<value name=\"route\" value=\"+100\">",  "</if>",
    "<if condition=\"choice==0\">", "<value name=\"route\" value=\"+1000\">", "</if>",
    "<test>",
};

std::vector<TestSupport::ScriptFile> Scripts() {
  std::vector<TestSupport::ScriptFile> scripts;
  for (std::size_t i = 0; i < std::size(kConditions); ++i)
    scripts.push_back({"cond" + std::to_string(i),
                       {std::string("<if condition=\"") + kConditions[i].condition + "\">",
                        "<value name=\"route\" value=\"+1\">", "<else>", "<value name=\"route\" value=\"+10\">",
                        "</if>", "<test>"}});
  scripts.push_back({"consecutive", kConsecutiveBlocks});
  // A false if whose block holds a whole inner block: the search ends at the inner else.
  scripts.push_back({"nested",
                     {"<if condition=\"x==2\">", "<if condition=\"x==1\">", "<value name=\"route\" value=\"+1\">",
                      "<else>", "<value name=\"route\" value=\"+10\">", "</if>", "<else>",
                      "<value name=\"route\" value=\"+100\">", "</if>", "<test>"}});
  scripts.push_back({"unclosed", {"<if condition=\"x==2\">", "<value name=\"route\" value=\"+1\">", "<test>"}});
  scripts.push_back({"noendif",
                     {"<if condition=\"x==1\">", "<value name=\"route\" value=\"+1\">", "<else>",
                      "<value name=\"route\" value=\"+10\">", "<test>"}});
  scripts.push_back({"caller",
                     {"<jump file=\"callee\">", "<value name=\"route\" value=\"+1000\">", "<block name=\"back\">",
                      "<value name=\"route\" value=\"+1\">", "<test>"}});
  scripts.push_back({"callee", {"<value name=\"route\" value=\"+10\">", "<jump file=\"caller\" block=\"back\">"}});
  scripts.push_back({"badjumps",
                     {"<jump file=\"ない\">", "<jump file=\"../Texture/outside\">", "<value name=\"route\" value=\"+-1\">",
                      "<jump block=\"nowhere\">", "<value name=\"afterjump\" value=\"+1\">"}});
  // Loops without a page or a wait between: a jump to the script itself, a jump to its own
  // file from its first line, and a block that jumps back to itself.
  scripts.push_back({"selfloop", {"<value name=\"route\" value=\"+1\">", "<jump>"}});
  scripts.push_back({"firstline", {"<value name=\"route\" value=\"+1\"><jump file=\"firstline\">"}});
  scripts.push_back({"blockloop", {"<value name=\"route\" value=\"+1000\">", "<block name=\"top\">",
                                   "<value name=\"route\" value=\"+1\">", "<jump block=\"top\">"}});
  return scripts;
}

class BranchCommandsEndToEndTest : public SceneGameTest<Scenes::ScenarioScene> {
protected:
  static void SetUpTestSuite() {
    BuildGame("branch-commands", kSamplePlayScreenGame);
    ASSERT_TRUE(TestSupport::WriteScripts(folder + "/Resource/Scenario", Scripts()));
  }
  void SetUp() override {
    StartEngine(2);
    play = Variable::VariableManager::GetInstance();
    for (const char* name : {"x", "y", "z", "a", "ポイント", "choice"}) play->Add(name);
    Variable::SystemVariableManager::GetInstance()->variables.Add("フラグ", 3);
    SetVariables({{"x", 1}, {"y", 0}, {"z", 1}, {"a", 2}, {"ポイント", 5}});
  }

  void SetVariables(const std::vector<std::pair<std::string, int>>& values) {
    for (const auto& [name, value] : values) play->SetValue(name, value);
  }
  // Runs the script until a "test" tag or its end halts it; the log from its start.
  std::string RunScript(const std::string& name) {
    play->SetValue("route", 0);
    ClearLog();
    scene->conductor.Start(name);
    EXPECT_TRUE(harness->RunUntil([this] { return scene->conductor.stateId == StateId::None; }));
    return Log();
  }
  // The tags of the line run on the play screen; the log they wrote.
  std::string Run(const std::string& line) {
    ClearLog();
    RunTags(line);
    return Log();
  }
  int Value(const std::string& name) const { return play->GetValue(name); }

  Variable::VariableManager* play = nullptr;
};

TEST_F(BranchCommandsEndToEndTest, ConditionsCompareValuesLeftToRightAndChooseTheBlock) {
  for (std::size_t i = 0; i < std::size(kConditions); ++i) {
    SCOPED_TRACE(kConditions[i].condition);
    EXPECT_EQ(RunScript("cond" + std::to_string(i)), kConditions[i].log);
    EXPECT_EQ(Value("route"), kConditions[i].route);
    EXPECT_EQ(scene->conductor.ifResult, 0);
  }
}

TEST_F(BranchCommandsEndToEndTest, ConsecutiveBlocksRunOnlyTheBlockWhoseConditionHolds) {
  const std::pair<int, int> cases[] = {{1, 1}, {2, 10}, {3, 100}, {0, 1000}, {4, 0}};
  for (const auto& [choice, route] : cases) {
    SCOPED_TRACE(choice);
    SetVariables({{"choice", choice}});
    EXPECT_EQ(RunScript("consecutive"), "");
    EXPECT_EQ(Value("route"), route);
    EXPECT_EQ(scene->conductor.ifResult, 0);
  }
}

TEST_F(BranchCommandsEndToEndTest, NestingErrorsAreLoggedAndPlayGoesOn) {
  EXPECT_EQ(RunScript("nested"), "<else>: no <if> before it.\r\n</if>: no <if> before it.\r\n");
  EXPECT_EQ(Value("route"), 110);
  EXPECT_EQ(RunScript("unclosed"), "</if> is not found.\n\r\n");
  EXPECT_EQ(Value("route"), 1);
  EXPECT_EQ(RunScript("noendif"), "</if> is not found.\n\r\n");
  EXPECT_EQ(Value("route"), 11);
}

TEST_F(BranchCommandsEndToEndTest, AJumpIntoAnotherScriptAndBackResumesAtTheBlock) {
  EXPECT_EQ(RunScript("caller"), "");
  EXPECT_EQ(Value("route"), 11);
  EXPECT_EQ(scene->conductor.scriptName, "caller");
  EXPECT_EQ(Variable::PlayData::GetInstance()->scriptFile, "caller");
  EXPECT_EQ(Variable::PlayData::GetInstance()->scriptLine, 3);
}

// A script that cannot be opened is not jumped to; a missing block ends the scenario. The
// ended scenario returns to the title screen, which clears the play's variables, so the lines
// that run or do not run after the jumps are told by their log lines.
TEST_F(BranchCommandsEndToEndTest, AJumpToAMissingScriptOrBlockIsLogged) {
  Scenes::SceneManager* manager = Scenes::SceneManager::GetInstance();
  ClearLog();
  scene->conductor.Start("badjumps");
  ASSERT_TRUE(harness->RunUntil([&] { return manager->currentScene != scene; }));
  const std::string log = Log();
  EXPECT_NE(log.find("<jump>: the script cannot be opened. (ない)\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("<jump>: the script cannot be opened. (../Texture/outside)\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("<value>: 符号に誤りがあります。(route)\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("<jump>: no such block. (nowhere)\r\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("(afterjump)"), std::string::npos) << log;
}

// A script that comes back to where it was without a page or a wait runs one round a frame,
// so the window goes on answering; the loop is told once, where it goes back to.
TEST_F(BranchCommandsEndToEndTest, AScriptThatLoopsRunsOneRoundAFrameAndSaysWhereOnce) {
  const struct {
    const char* script;
    int routeAfterFirstFrame;
    const char* log;
  } cases[] = {
      {"selfloop", 1, "from selfloop line 1 back to selfloop line 0"},
      {"firstline", 1, "from firstline line 0 back to firstline line 0"},
      {"blockloop", 1001, "from blockloop line 3 back to blockloop line 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    play->SetValue("route", 0);
    ClearLog();
    scene->conductor.Start(c.script);
    harness->RunFrames(1);
    EXPECT_EQ(Value("route"), c.routeAfterFirstFrame);
    harness->RunFrames(3);
    EXPECT_EQ(Value("route") - c.routeAfterFirstFrame, c.routeAfterFirstFrame % 100 == 0 ? 0 : 3);
    EXPECT_EQ(scene->conductor.stateId, StateId::Playing);
    EXPECT_EQ(Log(), std::string("The script loops without a page or a wait: ") + c.log +
                                     "; it runs one round a frame.\r\n");
    scene->conductor.Stop();
  }
}

TEST_F(BranchCommandsEndToEndTest, ValueAddsSubtractsOrSetsAndSaturates) {
  const struct {
    const char* value;
    int before, after;
    const char* log;
  } cases[] = {
      {"+3", 5, 8, ""},
      {"-3", 5, 2, ""},
      {"3", 5, 3, ""},
      {"5+3", 5, 8, ""},
      {"+-3", 5, 5, "<value>: 符号に誤りがあります。(x)\r\n"},
      {"+3a", 5, 5, ""},
      {"+", 5, 5, ""},
      {"-", 5, 5, ""},
      {"99999999999", 5, INT_MAX, "<value>: number out of range, taken as 2147483647. (99999999999)\r\n"},
      {"+1", INT_MAX, INT_MAX, "<value>: result out of range, taken as 2147483647. (x)\r\n"},
      {"-2", INT_MIN + 1, INT_MIN, "<value>: result out of range, taken as -2147483648. (x)\r\n"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.value);
    SetVariables({{"x", test.before}});
    EXPECT_EQ(Run(std::string("<value name=\"x\" value=\"") + test.value + "\">"), test.log);
    EXPECT_EQ(Value("x"), test.after);
  }
  EXPECT_EQ(Run("<value name=\"フラグ\" value=\"+4\">"), "");
  EXPECT_EQ(Variable::SystemVariableManager::GetInstance()->GetValue("フラグ"), 7);
  EXPECT_EQ(Run("<value value=\"1\">"), "<value>：nameの指定が必要です。\r\n");
  EXPECT_EQ(Run("<value name=\"x\">"), "<value>：valueの指定が必要です。\r\n");
  EXPECT_EQ(Run("<value name=\"ない\" value=\"1\">"), "<value>：変数が見つかりません。(ない)\r\n");
}

TEST_F(BranchCommandsEndToEndTest, RandomDrawsBelowUpperAndRejectsWhatIsNoUpper) {
  Effects::Random::Seed(7);
  std::set<int> drawn;
  for (int i = 0; i < 60; ++i) {
    EXPECT_EQ(Run("<random value=\"x\" upper=\"3\">"), "");
    drawn.insert(Value("x"));
  }
  EXPECT_EQ(drawn, (std::set<int>{0, 1, 2}));
  const struct {
    const char* line;
    const char* log;
  } zeroes[] = {
      {"<random value=\"x\" upper=\"1\">", ""},
      {"<random value=\"x\" upper=\"0\">", "<random>：upperは1以上を指定してください。(0)\r\n"},
      {"<random value=\"x\" upper=\"abc\">", "<random>：upperは1以上を指定してください。(0)\r\n"},
      {"<random value=\"x\" upper=\"-99999999999\">",
       "<random>: number out of range, taken as -2147483648. (-99999999999)\r\n"
       "<random>：upperは1以上を指定してください。(-2147483648)\r\n"},
  };
  for (const auto& test : zeroes) {
    SCOPED_TRACE(test.line);
    SetVariables({{"x", 9}});
    EXPECT_EQ(Run(test.line), test.log);
    EXPECT_EQ(Value("x"), 0);
  }
  SetVariables({{"x", 9}});
  EXPECT_EQ(Run("<random upper=\"3\">"), "<random>: valueの指定が必要です\r\n");
  EXPECT_EQ(Run("<random value=\"x\">"), "<random>: upperの指定が必要です\r\n");
  EXPECT_EQ(Run("<random value=\"ない\" upper=\"3\">"), "<random>：変数が見つかりません。(ない)\r\n");
  EXPECT_EQ(Value("x"), 9);
  EXPECT_EQ(Run("<random value=\"フラグ\" upper=\"99999999999\">"),
            "<random>: number out of range, taken as 2147483647. (99999999999)\r\n");
  EXPECT_LT(Variable::SystemVariableManager::GetInstance()->GetValue("フラグ"), 32768);
}

}  // namespace
