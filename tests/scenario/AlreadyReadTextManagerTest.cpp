#include "scenario/AlreadyReadTextManager.h"

#include <gtest/gtest.h>

#include <tuple>

#include "platform/system/LogOutput.h"
#include "sqlite/Connection.h"
#include "sqlite/PreparedStatement.h"
#include "support/GameFolder.h"
#include "support/LogText.h"
#include "support/ScriptFiles.h"

namespace {

using Rows = std::vector<std::tuple<std::string, std::uint32_t, int>>;
using Lines = std::map<std::int32_t, std::uint8_t>;

class AlreadyReadTextManagerTest : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(TestSupport::WriteScripts(
        folder, {{"第一話",
                  {"＠花子", "こんにちは<pb>", "  ＠leading blanks", "<monologue>", "<mobilephone title=\"x\">",
                   "<textbox name=\"a\">", "<textboxtype type=\"b\">", "// ＠comment", "<tips name=\"w\">"}},
                 {"other", {"<se name=\"a\">", "＠A"}}}));
    ASSERT_TRUE(db.Open(":memory:"));
    ASSERT_TRUE(db.Execute("CREATE TABLE alreadyreaddata (scriptfile TEXT, scriptline INTEGER, value INTEGER)"));
    marks.SetTextTags("textbox");
  }

  Rows Stored() {
    Rows rows;
    auto select = db.Prepare("SELECT scriptfile, scriptline, value FROM alreadyreaddata ORDER BY rowid");
    while (select && select->Step()) {
      auto& [script, line, value] = rows.emplace_back();
      select->GetText(0, script);
      select->GetInt64(1, line);
      select->GetInt(2, value);
    }
    return rows;
  }

  void Insert(const Rows& rows) {
    auto insert = db.Prepare("INSERT INTO alreadyreaddata VALUES (?, ?, ?)");
    for (const auto& [script, line, value] : rows) {
      insert->Reset();
      ASSERT_TRUE(insert->BindText(1, script) && insert->BindInt64(2, line) && insert->BindInt(3, value) &&
                  insert->Execute());
    }
  }

  TestSupport::GameFolder folder;
  SQLite::Connection db;
  Scenario::AlreadyReadTextManager marks;
};

TEST(AlreadyReadTextTagsTest, TextTagsAreTheFixedOnesThenTheSettingsWords) {
  Scenario::AlreadyReadTextManager marks;
  const std::vector<std::string> fixed = {"＠", "<monologue", "<mobilephone"};
  marks.SetTextTags("");
  EXPECT_EQ(marks.textTags, fixed);
  marks.SetTextTags(" , textbox,, tips  place ");
  std::vector<std::string> expected = fixed;
  expected.insert(expected.end(), {"<textbox", "<tips", "<place"});
  EXPECT_EQ(marks.textTags, expected);
}

TEST_F(AlreadyReadTextManagerTest, TextLinesAreThoseThatBeginWithATextTag) {
  marks.RegisterScript("第一話");
  EXPECT_EQ(marks.marks["第一話"], (Lines{{0, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}}));
  marks.MarkRead("第一話", 3);
  marks.MarkRead("第一話", 1);
  EXPECT_TRUE(marks.IsRead("第一話", 3));
  EXPECT_FALSE(marks.IsRead("第一話", 0));
  EXPECT_FALSE(marks.IsRead("第一話", 1)) << "a line without an entry is never read";
  marks.RegisterScript("第一話");
  EXPECT_TRUE(marks.IsRead("第一話", 3)) << "a second registration changes nothing";

  marks.MarkRead("other", 1);
  EXPECT_FALSE(marks.IsRead("other", 1)) << "marks need an opened script";
  EXPECT_EQ(marks.marks.count("other"), 0u);
  marks.RegisterScript("missing");
  EXPECT_EQ(marks.marks.count("missing"), 0u);
}

TEST_F(AlreadyReadTextManagerTest, MarksRoundTripThroughTheSaveDatabase) {
  marks.RegisterScript("第一話");
  marks.RegisterScript("other");
  marks.MarkRead("第一話", 4);
  marks.MarkRead("other", 1);
  marks.Save(db);
  const Rows saved = {{"other", 1, 1}, {"第一話", 0, 0}, {"第一話", 3, 0}, {"第一話", 4, 1},
                      {"第一話", 5, 0}, {"第一話", 6, 0}};
  EXPECT_EQ(Stored(), saved);
  marks.Save(db);
  EXPECT_EQ(Stored(), saved) << "the table is written whole each time";

  Scenario::AlreadyReadTextManager loaded;
  loaded.SetTextTags("textbox");
  loaded.Load(db);
  EXPECT_EQ(loaded.marks, marks.marks);
}

TEST_F(AlreadyReadTextManagerTest, LoadingKeepsOnlyLinesThatAreStillTextLines) {
  Platform::LogRecorder log;
  Insert({{"第一話", 0, 257},
          {"第一話", 3, 2},
          {"第一話", 5, 1},
          {"第一話", 5, 0},
          {"第一話", 1, 1},
          {"第一話", 4294967296 + 6, 1},
          {"gone", 0, 1},
          {"../Scenario/other", 1, 1}});
  marks.Load(db);
  EXPECT_EQ(marks.marks["第一話"], (Lines{{0, 1}, {3, 2}, {4, 0}, {5, 0}, {6, 1}}));
  EXPECT_TRUE(marks.IsRead("第一話", 0));
  EXPECT_FALSE(marks.IsRead("第一話", 3));
  EXPECT_EQ(marks.marks.size(), 1u) << "rows of scripts that cannot be opened are dropped";
  EXPECT_EQ(TestSupport::LogText(log), "Content name refused: it leaves the content folders.(../Scenario/other.qz)\r\n");
}

TEST_F(AlreadyReadTextManagerTest, AFailedSaveKeepsTheTableAsItWas) {
  Insert({{"old", 0, 1}});
  ASSERT_TRUE(db.Execute("CREATE TRIGGER refuse BEFORE INSERT ON alreadyreaddata WHEN NEW.scriptline = 5 "
                         "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  marks.RegisterScript("第一話");
  marks.Save(db);
  EXPECT_EQ(Stored(), (Rows{{"old", 0, 1}}));
}

}  // namespace
