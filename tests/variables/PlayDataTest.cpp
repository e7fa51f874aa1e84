#include "variables/PlayData.h"

#include <gtest/gtest.h>

#include <ctime>
#include <utility>

#include "platform/system/WallClock.h"
#include "settings/SettingManager.h"
#include "sqlite/PreparedStatement.h"
#include "support/SaveDatabase.h"
#include "variables/VariableManager.h"

namespace {

class PlayDataTest : public testing::Test {
protected:
  PlayDataTest() {
    auto& system = saves.folder.settingManager->system;
    system.dayFlagName = "日付";
    system.routeFlagName = "ルート";
    variables.Add("日付");
    variables.SetValue("日付", 12);
  }

  void Fill() {
    record.scriptFile = "第一話";
    record.scriptLine = 42;
    record.spare1 = 1;
    record.familyName = "山田";
    record.firstName = "花子";
    record.spare2 = 2;
    record.eventGraphicName = "ev01";
    record.jumpLocked = 1;
    record.ifResult = 3;
    record.spare3 = 4;
    record.spare4 = 5;
  }

  SQLite::Connection& db() { return saves.databases.saveData; }

  TestSupport::SaveDatabase saves;
  Variable::VariableManager variables;
  Variable::PlayData record;
};

TEST_F(PlayDataTest, SaveThenLoadRestoresEveryStoredField) {
  Fill();
  ASSERT_TRUE(record.Save(db(), 7, "mobilephone"));
  EXPECT_EQ(record.intValues["day"], 12);
  EXPECT_EQ(record.intValues["route"], 0) << "no play variable of that name";
  EXPECT_EQ(record.saveDate.size(), 12u);
  EXPECT_EQ(TestSupport::SaveDatabase::Number(db(), "SELECT spare2 FROM playdata WHERE id = 7"), 2);
  EXPECT_EQ(TestSupport::SaveDatabase::Number(db(), "SELECT spare1 FROM playdata WHERE id = 7"), 1);
  EXPECT_EQ(TestSupport::SaveDatabase::Number(db(), "SELECT day FROM playdata WHERE id = 7"), 12);

  const std::string saved = record.saveDate;
  Variable::PlayData::GetInstance()->Reset();
  record.intValues["day"] = 0;
  record.Load(db(), 7);
  EXPECT_EQ(record.scriptFile, "第一話");
  EXPECT_EQ(record.scriptLine, 42);
  EXPECT_EQ(record.spare1, 1);
  EXPECT_EQ(record.familyName, "山田");
  EXPECT_EQ(record.firstName, "花子");
  EXPECT_EQ(record.spare2, 2);
  EXPECT_EQ(record.eventGraphicName, "ev01");
  EXPECT_EQ(record.jumpLocked, 1);
  EXPECT_EQ(record.ifResult, 3);
  EXPECT_EQ(record.spare3, 4);
  EXPECT_EQ(record.spare4, 5);
  EXPECT_EQ(record.saveDate, saved);
  EXPECT_EQ(record.intValues["day"], 12);
  EXPECT_EQ(record.stringValues["textboxname"], "mobilephone");
}

TEST_F(PlayDataTest, SavingAnIdAgainReplacesItsRow) {
  Fill();
  ASSERT_TRUE(record.Save(db(), 3, "dialogue"));
  record.scriptLine = 99;
  ASSERT_TRUE(record.Save(db(), 3, "dialogue"));
  EXPECT_EQ(TestSupport::SaveDatabase::Number(db(), "SELECT count(*) FROM playdata WHERE id = 3"), 1);
  EXPECT_EQ(TestSupport::SaveDatabase::Number(db(), "SELECT scriptline FROM playdata WHERE id = 3"), 99);
}

TEST_F(PlayDataTest, AFailedWriteKeepsTheOldRow) {
  Fill();
  ASSERT_TRUE(record.Save(db(), 3, "dialogue"));
  ASSERT_TRUE(db().Execute("CREATE TRIGGER refuse BEFORE INSERT ON playdata BEGIN SELECT RAISE(ABORT, 'full'); END;"));
  record.scriptLine = 99;
  EXPECT_FALSE(record.Save(db(), 3, "dialogue"));
  EXPECT_EQ(TestSupport::SaveDatabase::Number(db(), "SELECT scriptline FROM playdata WHERE id = 3"), 42);

  ASSERT_TRUE(db().Execute("DROP TABLE playdata; CREATE TABLE playdata (id INTEGER)"));
  EXPECT_FALSE(record.Save(db(), 3, "dialogue"));
  EXPECT_NE(saves.Log().find("playdata serialize error\r\n"), std::string::npos);
}

// A column of its own before the others moves none of the record's; a table that lacks
// one of them is refused with the id.
TEST_F(PlayDataTest, TheRowIsReadByItsColumnsNames) {
  ASSERT_TRUE(db().Execute(
      "DROP TABLE playdata; CREATE TABLE playdata (note TEXT DEFAULT 'x', id INTEGER PRIMARY KEY, reserved INTEGER, "
      "scriptfile TEXT, scriptline INTEGER, savedate TEXT, spare2 INTEGER, spare1 INTEGER, familyname TEXT, "
      "firstname TEXT, spare3 INTEGER, spare4 INTEGER, eventgraphic TEXT, jumplocked INTEGER, ifresult INTEGER, "
      "day INTEGER, route INTEGER, textboxname TEXT, later INTEGER DEFAULT 9)"));
  Fill();
  ASSERT_TRUE(record.Save(db(), 4, "mobilephone"));
  Variable::PlayData loaded;
  loaded.Load(db(), 4);
  EXPECT_EQ(loaded.scriptFile, "第一話");
  EXPECT_EQ(loaded.scriptLine, 42);
  EXPECT_EQ(loaded.spare1, 1);
  EXPECT_EQ(loaded.spare2, 2);
  EXPECT_EQ(loaded.ifResult, 3);
  EXPECT_EQ(loaded.intValues["day"], 12);
  EXPECT_EQ(loaded.stringValues["textboxname"], "mobilephone");

  ASSERT_TRUE(db().Execute("ALTER TABLE playdata DROP COLUMN textboxname"));
  Variable::PlayData refused;
  refused.scriptLine = 5;
  refused.Load(db(), 4);
  EXPECT_EQ(refused.scriptLine, 5);
  EXPECT_NE(saves.Log().find("playdata serialize error(4)\r\n"), std::string::npos);
}

TEST_F(PlayDataTest, LoadingAnIdWithoutARowLogsAndChangesNothing) {
  Fill();
  record.stringValues["textboxname"] = "dialogue";
  record.Load(db(), 50);
  EXPECT_EQ(record.scriptLine, 42);
  EXPECT_EQ(record.stringValues["textboxname"], "dialogue");
  EXPECT_NE(saves.Log().find("no playdata(50)\r\n"), std::string::npos);
}

TEST_F(PlayDataTest, ResetEmptiesTheFieldsAndKeepsTheNamedValues) {
  Fill();
  record.intValues["day"] = 3;
  record.stringValues["textboxname"] = "dialogue";
  record.Reset();
  EXPECT_EQ(record.scriptFile, "");
  EXPECT_EQ(record.scriptLine, 0);
  EXPECT_EQ(record.jumpLocked, 0);
  EXPECT_EQ(record.spare4, 0);
  EXPECT_EQ(record.intValues["day"], 3);
  EXPECT_EQ(record.stringValues["textboxname"], "dialogue");
}

std::int64_t LocalTime(int year, int month, int day, int hour, int minute) {
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_isdst = -1;
  return std::mktime(&local);
}

TEST(PlayDataDateTest, ParsesTheDatesItFormats) {
  const struct {
    const char* text;
    std::int64_t time;
  } dates[] = {{"201512312359", LocalTime(2015, 12, 31, 23, 59)},
               {"190001010000", LocalTime(1900, 1, 1, 0, 0)},
               {"202402291230", LocalTime(2024, 2, 29, 12, 30)}};
  for (const auto& date : dates) {
    std::int64_t time = 0;
    EXPECT_TRUE(Variable::PlayData::ParseSaveDate(date.text, time)) << date.text;
    EXPECT_EQ(time, date.time) << date.text;
  }
  const std::time_t before = std::time(nullptr);
  std::int64_t now = 0;
  ASSERT_TRUE(Variable::PlayData::ParseSaveDate(Variable::PlayData::FormatSaveDate(), now));
  EXPECT_GE(now, before / 60 * 60 - 3600) << "an hour's slack for a daylight-saving change";
  EXPECT_LE(now, std::time(nullptr) + 3600);
}

// With the wall clock held and the zone fixed, the date is the same on every machine, and
// reads back as the same minute.
TEST(PlayDataDateTest, TheSaveDateFollowsTheHeldWallClockAndZone) {
  const std::int64_t held = 1743471000;  // 2025-04-01 01:30 UTC
  for (const auto& [eastOfUtc, text] : {std::pair{9 * 3600, "202504011030"}, std::pair{-5 * 3600, "202503312030"}}) {
    Platform::FakeWallClock calendar(held, eastOfUtc);
    EXPECT_EQ(Variable::PlayData::FormatSaveDate(), text);
    std::int64_t time = 0;
    ASSERT_TRUE(Variable::PlayData::ParseSaveDate(text, time));
    EXPECT_EQ(time, held);
  }
}

// Each field just out of its range, and texts that are not 12 digits: a result, never a throw.
TEST(PlayDataDateTest, RefusesTextsThatAreNotSaveDates) {
  for (const char* bad : {"189912312359", "201500312359", "201513312359", "201512002359", "201512322359",
                          "201512312459", "201512312360", "20151231235", "2015123123590", "20151231", "",
                          "abcdefghijkl", "2015-12-3123", " 01512312359", "+01512312359"}) {
    std::int64_t time = 7;
    EXPECT_FALSE(Variable::PlayData::ParseSaveDate(bad, time)) << bad;
    EXPECT_EQ(time, 7) << bad;
  }
}

}  // namespace
