#include "variables/Preference.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/system/LogOutput.h"
#include "sqlite/Connection.h"
#include "sqlite/PreparedStatement.h"
#include "support/GameFolder.h"
#include "support/LogText.h"

namespace {

class PreferenceTest : public testing::Test {
protected:
  void Open(const std::string& systemdata, const std::string& voices = "[]") {
    ASSERT_TRUE(folder.WriteSaveTemplate("savedata.qzed", false, systemdata, voices));
    ASSERT_TRUE(db.Open(folder.ExecutableFile("savedata.qzed").c_str()));
  }
  int Column(const char* sql) {
    auto statement = db.Prepare(sql);
    int value = -1;
    if (statement && statement->Step()) statement->GetInt(0, value);
    return value;
  }

  std::size_t LogLinesWith(const std::string& part) const {
    std::size_t n = 0;
    for (const std::string& line : log.Lines()) n += line.find(part) != std::string::npos;
    return n;
  }

  TestSupport::GameFolder folder;
  SQLite::Connection db;
  Variable::Preference preference;
  Platform::LogRecorder log;
};

TEST_F(PreferenceTest, ReadsTheOptionsByColumnPosition) {
  Open("0 9 7 150 1 0 0 1 1 0 1 0 0 1 6 5 0 1");
  preference.Deserialize(db);
  EXPECT_EQ(preference.lastsaveid, 7);
  EXPECT_EQ(preference.lastquicksaveid, 150);
  EXPECT_EQ(preference.messagespeed, 1);
  EXPECT_EQ(preference.automodespeed, 0);
  EXPECT_EQ(preference.screenfade, 1);
  EXPECT_EQ(Variable::Preference::VolumeGain(preference.bgmvolume), 1.0);
  EXPECT_EQ(Variable::Preference::VolumeGain(preference.sevolume), 0.81);
  EXPECT_EQ(Variable::Preference::VolumeGain(preference.voicevolume), 0.01);
  EXPECT_EQ(preference.voicebgmcontrol, 1);
}

struct SlotIdCase {
  const char* stored;
  int lastsaveid;
  int lastquicksaveid;
};

// The save screens look these numbers up among their slots: a stored row cannot make them
// name a slot or a quick save that does not exist.
TEST_F(PreferenceTest, StoredSlotNumbersAreBroughtIntoTheirRanges) {
  const SlotIdCase cases[] = {
      {"0 9 99 200", 99, 200}, {"0 9 0 0", 0, 0},     {"0 9 100 201", 99, 200},
      {"0 9 -1 99", 0, 100},   {"0 9 5 -3", 5, 100}, {"0 9 2147483647 1", 99, 100},
  };
  for (const SlotIdCase& c : cases) {
    SCOPED_TRACE(c.stored);
    Open(std::string(c.stored) + " 1 0 0 1 1 0 1 0 0 1 6 5 0 1");
    preference.Deserialize(db);
    EXPECT_EQ(preference.lastsaveid, c.lastsaveid);
    EXPECT_EQ(preference.lastquicksaveid, c.lastquicksaveid);
    db.Close();
  }
}

TEST_F(PreferenceTest, EmptySystemDataKeepsTheDefaults) {
  Open("");
  ASSERT_TRUE(db.Execute("DELETE FROM systemdata"));
  preference.Deserialize(db);
  EXPECT_EQ(preference.messagespeed, 2);
  EXPECT_EQ(preference.automodespeed, 1);
  EXPECT_EQ(preference.bgmvolume, 3);
  EXPECT_EQ(preference.jumpmode, 1);
  EXPECT_EQ(preference.fullscreen, 0);
  EXPECT_EQ(preference.voicebgmcontrol, 1);
}

TEST_F(PreferenceTest, WritesVersionZeroAndEveryOptionBack) {
  Open("0 9 7 150 1 0 0 1 1 0 1 0 0 1 6 5 0 1");
  preference.Deserialize(db);
  preference.sevolume = 2;
  preference.lastquicksaveid = 0;
  preference.Serialize(db);
  EXPECT_EQ(Column("SELECT version FROM systemdata"), 0);
  preference.messagespeed = 3;
  preference.Deserialize(db);
  EXPECT_EQ(preference.sevolume, 2);
  EXPECT_EQ(preference.lastquicksaveid, 0);
  EXPECT_EQ(preference.lastsaveid, 7);
  EXPECT_EQ(preference.messagespeed, 1);
}

// A save database edited by hand: a column dropped, the columns in another order, or a name
// in another case. Each option is read from its own column; one whose column is missing
// keeps its default.
TEST_F(PreferenceTest, ReadsTheOptionsByColumnName) {
  const struct {
    const char* edit;
    const char* missing;  // empty when every column is there
  } cases[] = {
      {"ALTER TABLE systemdata DROP COLUMN lastquicksaveid", "lastquicksaveid"},
      {"ALTER TABLE systemdata DROP COLUMN messagespeed", "messagespeed"},
      {"ALTER TABLE systemdata DROP COLUMN bgmvolume", "bgmvolume"},
      {"ALTER TABLE systemdata DROP COLUMN version", ""},
      {"CREATE TABLE moved AS SELECT voicebgmcontrol, fullscreen, skipmode, id, bgmvolume, messagespeed, "
       "lastsaveid, lastquicksaveid, sevolume, voicevolume, automodespeed, jumpmode, selectstop, "
       "heroinefacevisible, cursorautomode, designcursor, screenfade FROM systemdata; DROP TABLE systemdata; "
       "ALTER TABLE moved RENAME TO systemdata",
       ""},
      // Its id found whatever its case, as SQLite finds it: the options row is not the first.
      {"ALTER TABLE systemdata RENAME COLUMN id TO ID; INSERT INTO systemdata (ID) VALUES (-1)", ""},
  };
  // Each option's value in the stored row and its default.
  const struct {
    const char* column;
    int Variable::Preference::*option;
    int stored, byDefault;
  } options[] = {
      {"lastsaveid", &Variable::Preference::lastsaveid, 7, 0},
      {"lastquicksaveid", &Variable::Preference::lastquicksaveid, 150, 0},
      {"messagespeed", &Variable::Preference::messagespeed, 1, 2},
      {"skipmode", &Variable::Preference::skipmode, 0, 0},
      {"fullscreen", &Variable::Preference::fullscreen, 0, 0},
      {"heroinefacevisible", &Variable::Preference::heroinefacevisible, 1, 1},
      {"screenfade", &Variable::Preference::screenfade, 1, 1},
      {"bgmvolume", &Variable::Preference::bgmvolume, 6, 3},
      {"voicevolume", &Variable::Preference::voicevolume, 0, 3},
      {"voicebgmcontrol", &Variable::Preference::voicebgmcontrol, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edit);
    log.Clear();
    Open("0 9 7 150 1 0 0 1 1 0 1 0 0 1 6 5 0 0");
    ASSERT_TRUE(db.Execute(c.edit));
    Variable::Preference read;
    read.Deserialize(db);
    for (const auto& option : options)
      EXPECT_EQ(read.*option.option, std::string(c.missing) == option.column ? option.byDefault : option.stored)
          << option.column;
    const std::string text = TestSupport::LogText(log);
    EXPECT_EQ(LogLinesWith("systemdata"), c.missing[0] ? 1u : 0u) << text;
    if (c.missing[0]) {
      EXPECT_EQ(LogLinesWith(c.missing), 1u) << text;
    }
    db.Close();
  }
}

// The options are written into the columns the table has, the row made again when it is
// missing; a write that changes no row fails, with its cause.
TEST_F(PreferenceTest, WritesTheOptionsIntoTheRowItMakesAgainWhenItIsMissing) {
  const struct {
    const char* edit;
    bool written;
    const char* cause;  // for a write that fails
  } cases[] = {
      {"DELETE FROM systemdata", true, ""},
      {"ALTER TABLE systemdata DROP COLUMN lastquicksaveid", true, ""},
      {"DELETE FROM systemdata; ALTER TABLE systemdata DROP COLUMN lastquicksaveid", true, ""},
      {"CREATE TRIGGER kept BEFORE UPDATE ON systemdata BEGIN SELECT RAISE(IGNORE); END", false, "UNIQUE"},
      {"DELETE FROM systemdata; CREATE TRIGGER refused BEFORE INSERT ON systemdata BEGIN SELECT RAISE(IGNORE); END",
       false, "no row"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edit);
    Open("0 9 7 150 1 0 0 1 1 0 1 0 0 1 6 5 0 0");
    ASSERT_TRUE(db.Execute(c.edit));
    Variable::Preference written;
    written.bgmvolume = 5;
    written.lastsaveid = 12;
    ASSERT_EQ(written.Serialize(db), c.written);
    if (!c.written) {
      EXPECT_NE(db.LastError().find(c.cause), std::string::npos) << db.LastError();
      db.Close();
      continue;
    }
    EXPECT_EQ(Column("SELECT count(*) FROM systemdata"), 1);
    EXPECT_EQ(Column("SELECT id FROM systemdata"), 0);
    Variable::Preference read;
    read.bgmvolume = 0;
    read.Deserialize(db);
    EXPECT_EQ(read.bgmvolume, 5);
    EXPECT_EQ(read.lastsaveid, 12);
    EXPECT_EQ(read.messagespeed, 2);
    db.Close();
  }
}

// Another program holds the save database while the options row is read: the stored options
// are kept, neither made again nor later written over with the defaults of this run.
TEST_F(PreferenceTest, AnOptionsRowThatCannotBeReadNowIsKeptAsItIs) {
  Open("0 9 7 150 1 0 0 1 1 0 1 0 0 1 6 5 0 1");
  ASSERT_EQ(Column("SELECT messagespeed FROM systemdata WHERE id = 0"), 1);
  SQLite::Connection other;
  ASSERT_TRUE(other.Open(folder.ExecutableFile("savedata.qzed").c_str()));
  ASSERT_TRUE(other.Execute("BEGIN EXCLUSIVE"));
  preference.Deserialize(db);
  ASSERT_TRUE(other.Execute("COMMIT"));
  EXPECT_EQ(LogLinesWith("lacks its options row"), 0u) << TestSupport::LogText(log);
  EXPECT_EQ(LogLinesWith("database is locked"), 1u) << TestSupport::LogText(log);
  EXPECT_FALSE(preference.Serialize(db)) << "the defaults were written over the stored options";
  EXPECT_EQ(Column("SELECT messagespeed FROM systemdata WHERE id = 0"), 1);
}

TEST_F(PreferenceTest, ResetRestoresOptionsButKeepsSlotsAndVoiceSwitches) {
  Open("0 0 7 150 1 2 1 0 0 1 0 1 1 0 6 6 6 0", R"([["chr_a", 0]])");
  preference.Deserialize(db);
  preference.DeserializeCharacterVoice(db);
  preference.Reset();
  EXPECT_EQ(preference.messagespeed, 2);
  EXPECT_EQ(preference.skipmode, 0);
  EXPECT_EQ(preference.designcursor, 0);
  EXPECT_EQ(preference.voicevolume, 3);
  EXPECT_EQ(preference.voicebgmcontrol, 1);
  EXPECT_EQ(preference.lastsaveid, 7);
  EXPECT_EQ(preference.lastquicksaveid, 150);
  ASSERT_EQ(preference.characterVoices.size(), 1u);
  EXPECT_EQ(preference.characterVoices[0]->play, 0);
}

TEST_F(PreferenceTest, VoiceSwitchesAreReadInOrderAndOnlyExistingRowsChange) {
  Open("", R"([["ちゃん", 1], ["Other", 0]])");
  preference.DeserializeCharacterVoice(db);
  ASSERT_EQ(preference.characterVoices.size(), 2u);
  EXPECT_EQ(preference.GetCharacterVoiceName(0), "ちゃん");
  EXPECT_EQ(preference.GetCharacterVoiceName(1), "Other");
  EXPECT_EQ(preference.GetCharacterVoiceName(2), "");
  EXPECT_EQ(preference.GetCharacterVoiceName(-1), "");

  preference.characterVoices[0]->play = 0;
  auto extra = std::make_unique<Variable::Preference::CharacterVoice>();
  extra->name = "nobody";
  preference.characterVoices.push_back(std::move(extra));
  preference.SerializeCharacterVoice(db);
  EXPECT_EQ(Column("SELECT count(*) FROM charactervoicedata"), 2);
  preference.DeserializeCharacterVoice(db);
  ASSERT_EQ(preference.characterVoices.size(), 2u);
  EXPECT_EQ(preference.characterVoices[0]->play, 0);
}

TEST(PreferenceVolume, LevelsOutsideTheTableAreClamped) {
  const std::pair<int, double> cases[] = {{-5, 0.01}, {0, 0.01}, {1, 0.21}, {3, 0.61}, {6, 1.0}, {7, 1.0}, {1000, 1.0}};
  for (auto [level, gain] : cases) EXPECT_EQ(Variable::Preference::VolumeGain(level), gain) << level;
}

TEST(PreferenceVolume, ChannelGainsFollowTheLevelsInChannelOrder) {
  Variable::Preference preference;
  preference.bgmvolume = 0;
  preference.sevolume = 3;
  preference.voicevolume = 6;
  EXPECT_EQ(preference.ChannelGains(), (std::array<double, 3>{0.01, 0.61, 1.0}));
}

}  // namespace
