#include "scenario/ScenarioParser.h"

#include <gtest/gtest.h>

#include <thread>

#include "harness/ToolRunner.h"
#include "io/FileManager.h"
#include "io/PackedFileManager.h"
#include "platform/system/LogOutput.h"
#include "scenario/AlreadyReadTextManager.h"
#include "scenario/BlockSearcher.h"
#include "scenario/ElementCollector.h"
#include "scenario/IParserHost.h"
#include "settings/SettingManager.h"
#include "support/GameFolder.h"
#include "support/ScriptFiles.h"
#include "util/TextUtility.h"

namespace {

class FakeParserHost : public Scenario::IParserHost {
public:
  Scenario::ElementCollector& GetParseBuffer() override { return buffer; }
  std::string GetScriptName() const override { return scriptName; }
  bool HasPlayScreen() const override { return playScreen; }
  Scenario::PlayerNames GetPlayerNames() const override { return names; }
  void SetTextBoxScriptName(const std::string& name) override { textBoxNames.push_back(name); }

  Scenario::ElementCollector buffer;
  std::string scriptName;
  bool playScreen = true;
  Scenario::PlayerNames names{"太郎", "山田"};
  std::vector<std::string> textBoxNames;
};

class ScenarioParserTest : public testing::Test {
protected:
  // The buffered elements as "name@line" (a letter as its value), emptying the buffer.
  std::vector<std::string> Take() {
    std::vector<std::string> taken;
    while (auto element = host.buffer.PopFront()) {
      const std::string shown = element->name == "letter" ? element->GetAttribute("value") : element->name;
      taken.push_back(shown + "@" + std::to_string(element->line));
    }
    return taken;
  }

  bool Open(const std::string& name) {
    host.scriptName = name;
    return parser.Open(name);
  }

  TestSupport::GameFolder folder;
  FakeParserHost host;
  Scenario::ScenarioParser parser{&host};
};

using Elements = std::vector<std::string>;

TEST_F(ScenarioParserTest, ScriptIsDeliveredPageByPage) {
  const std::vector<std::string> lines = {"＠%name%", "%name%<pb>", "// comment only", "",
                                          "<se name=\"a\" time=\"500\">ね<wait time=\"100\">す",
                                          "<movie file=\"a//b\">", "後"};
  ASSERT_TRUE(TestSupport::WriteScripts(folder, {{"第一話", lines}, {"第二話", lines, true}}));
  for (const char* name : {"第一話", "第二話"}) {
    ASSERT_TRUE(Open(name));
    EXPECT_TRUE(parser.ParseNext());
    EXPECT_EQ(Take(), (Elements{"name@0", "太@1", "郎@1", "pb@1", "\n@1"}));
    EXPECT_EQ(parser.lineCounter, 2u);
    EXPECT_TRUE(parser.ParseNext());
    EXPECT_EQ(Take(), (Elements{"se@4", "ね@4", "wait@4", "す@4", "\n@4"}));
    EXPECT_FALSE(parser.ParseNext());
    EXPECT_EQ(Take(), (Elements{"<@5", "m@5", "o@5", "v@5", "i@5", "e@5", " @5", "f@5", "i@5", "l@5", "e@5", "=@5",
                                "\"@5", "a@5", "\n@5", "後@6", "\n@6", "scenarioend@7"}));
    EXPECT_FALSE(parser.IsOpen());
    EXPECT_EQ(parser.lineCounter, 0u);
    EXPECT_FALSE(parser.ParseNext());
    EXPECT_TRUE(Take().empty());
  }
}

TEST_F(ScenarioParserTest, SpeakerLinesKeepThePlaceholders) {
  ASSERT_TRUE(TestSupport::WriteScripts(folder, {{"names", {"＠%name%", " ＠%family%"}}}));
  ASSERT_TRUE(Open("names"));
  parser.ParseNext();
  std::vector<std::string> values;
  for (const auto& element : host.buffer.elements)
    if (element->name == "name") values.push_back(element->GetAttribute("value"));
  EXPECT_EQ(values, (Elements{"%name%", "山田"}));
  std::string text = "%family%%name%";
  EXPECT_TRUE(parser.SubstitutePlaceholders(text));
  EXPECT_EQ(text, "山田太郎");
  std::string empty;
  EXPECT_FALSE(parser.SubstitutePlaceholders(empty));
}

TEST_F(ScenarioParserTest, EmptyScriptsAndScriptsWithoutPageEnds) {
  ASSERT_TRUE(TestSupport::WriteScripts(folder, {{"empty", {}}, {"flat", {"<bgm name=\"m\">", "あ"}}}));
  ASSERT_TRUE(Open("empty"));
  EXPECT_FALSE(parser.ParseNext());
  EXPECT_EQ(Take(), Elements{"scenarioend@0"});
  EXPECT_FALSE(parser.ParseNext());
  EXPECT_TRUE(Take().empty());

  ASSERT_TRUE(Open("flat"));
  EXPECT_FALSE(parser.ParseNext());
  EXPECT_EQ(Take(), (Elements{"bgm@0", "あ@1", "\n@1", "scenarioend@2"}));
}

TEST_F(ScenarioParserTest, SkippingToALine) {
  ASSERT_TRUE(TestSupport::WriteScripts(folder, {{"three", {"a", "b<pb>", "c"}}}));
  ASSERT_TRUE(Open("three"));
  parser.SkipToLine(1);
  parser.SkipToLine(0);
  EXPECT_EQ(parser.lineCounter, 1u);
  EXPECT_TRUE(parser.ParseNext());
  EXPECT_EQ(Take(), (Elements{"b@1", "pb@1", "\n@1"}));
  ASSERT_TRUE(Open("three"));
  parser.SkipToLine(5);
  EXPECT_EQ(parser.lineCounter, 3u);
  EXPECT_FALSE(parser.ParseNext());
  EXPECT_EQ(Take(), Elements{"scenarioend@3"});
}

// A script whose file ends inside a tag: the line names the script and its line, as an
// editor counts them.
TEST_F(ScenarioParserTest, ATagCutShortIsReportedWithItsScriptAndLine) {
  ASSERT_TRUE(TestSupport::WriteScripts(folder, {{"cut", {"a<pb>", "b", "<bg name=\"room"}}}));
  Platform::LogRecorder log;
  ASSERT_TRUE(Open("cut"));
  EXPECT_TRUE(parser.ParseNext());
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_FALSE(parser.ParseNext());
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0], "script \"cut\" line 3: a \"<\" opens no tag; read as letters");
}

TEST_F(ScenarioParserTest, OnlyAParseOnTheMainThreadNamesTheTextBoxes) {
  ASSERT_TRUE(TestSupport::WriteScripts(folder, {{"boxes", {"a<pb>", "b<pb>"}}}));
  ASSERT_TRUE(Open("boxes"));
  parser.ParseNext();
  std::thread worker([&] { parser.ParseNext(); });
  worker.join();
  EXPECT_EQ(host.textBoxNames, Elements{"boxes"});
  EXPECT_EQ(Take(), (Elements{"a@0", "pb@0", "\n@0", "b@1", "pb@1", "\n@1"}));
}

TEST_F(ScenarioParserTest, NothingIsParsedOutsideAPlayScreen) {
  ASSERT_TRUE(TestSupport::WriteScripts(folder, {{"s", {"a"}}}));
  ASSERT_TRUE(Open("s"));
  host.playScreen = false;
  EXPECT_FALSE(parser.ParseNext());
  EXPECT_TRUE(Take().empty());
}

TEST_F(ScenarioParserTest, NamesOutsideTheScenarioFolderAreRefused) {
  ASSERT_TRUE(TestSupport::WriteScripts(folder, {{"inside", {"a"}}, {"../outside", {"x"}}}));
  Scenario::AlreadyReadTextManager marks;
  const std::string absolute = Utility::FromUtf8(TestSupport::ScriptPath(folder, "inside"));
  for (const std::string& name : {std::string(), std::string("missing"), std::string("../outside"),
                                  std::string("..\\outside"), absolute.substr(0, absolute.size() - 3),
                                  std::string("inside\0x", 8)}) {
    EXPECT_FALSE(Open(name)) << name;
    EXPECT_FALSE(parser.ParseNext());
    parser.SkipToLine(3);
    EXPECT_EQ(parser.lineCounter, 0u);
  }
  EXPECT_TRUE(Take().empty());
  EXPECT_TRUE(marks.marks.empty());
  ASSERT_TRUE(Open("inside"));
  EXPECT_EQ(marks.marks.count("inside"), 1u) << "an opened script is registered with the read marks";
}

TEST_F(ScenarioParserTest, WithPackSettingTwoScriptsComeFromThePacks) {
  ASSERT_TRUE(TestSupport::WriteScripts(folder, {{"loose", {"a"}}, {"packed", {"p<pb>"}}}));
  const std::string resource = folder.Root() + "/Resource/";
  ASSERT_TRUE(RunTool("orvtools/pack.py", {"--out", resource + "scenario.rpd", "--file",
                                           "scenario/packed.qz=" + TestSupport::ScriptPath(folder, "packed")}));
  folder.settingManager->system.pack = 2;
  IO::PackedFileManager packs;
  packs.Initialize(folder.fileManager->GetPath(IO::Resource));
  EXPECT_FALSE(Open("loose"));
  ASSERT_TRUE(Open("Packed")) << "pack entries are found whatever the letter case";
  EXPECT_TRUE(parser.ParseNext());
  EXPECT_EQ(Take(), (Elements{"p@0", "pb@0", "\n@0"}));
}

TEST(BlockSearcherTest, FindsTagsAndNamedBlocks) {
  TestSupport::GameFolder folder;
  std::vector<std::string> lines = {"<block name=\"x\">"};
  lines.resize(10, "text");
  lines.push_back("</if>");
  lines.push_back("<block name=\"y\"> // <block name=\"z\">");
  ASSERT_TRUE(TestSupport::WriteScripts(folder, {{"branch", lines}}));
  struct Case {
    std::string script, block, tag;
    std::int32_t start;
    bool found;
    std::int32_t resume;
  };
  const Case cases[] = {
      {"branch", "", "/if", 10, true, 11},   {"branch", "", "/if", 11, false, 12},
      {"branch", "x", "block", 0, true, 1},  {"branch", "y", "block", 0, true, 12},
      {"branch", "z", "block", 0, false, 12}, {"branch", "x", "block", 1, false, 12},
      {"branch", "", "letter", 3, true, 4},    {"", "x", "block", 0, false, 0},
      {"missing", "x", "block", 0, false, 0}, {"../Scenario/branch", "x", "block", 0, false, 0},
  };
  for (const Case& c : cases) {
    std::int32_t resume = -1;
    EXPECT_EQ(Scenario::BlockSearcher().Search(c.script, c.block, c.tag, c.start, resume), c.found)
        << c.script << " " << c.tag << " " << c.block;
    EXPECT_EQ(resume, c.resume) << c.script << " " << c.tag << " " << c.block;
  }
}

}  // namespace
