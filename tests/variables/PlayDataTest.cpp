#include "variables/PlayData.h"

#include <gtest/gtest.h>

#include <ctime>
#include <stdexcept>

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

TEST(PlayDataDateTest, ParsesTheDatesItFormatsAndRefusesOthers) {
  std::tm local{};
  local.tm_year = 115;
  local.tm_mon = 11;
  local.tm_mday = 31;
  local.tm_hour = 23;
  local.tm_min = 59;
  local.tm_isdst = -1;
  EXPECT_EQ(Variable::PlayData::ParseSaveDate("201512312359"), std::mktime(&local));
  const std::time_t before = std::time(nullptr);
  const std::int64_t now = Variable::PlayData::ParseSaveDate(Variable::PlayData::FormatSaveDate());
  EXPECT_GE(now, before / 60 * 60 - 3600) << "an hour's slack for a daylight-saving change";
  EXPECT_LE(now, std::time(nullptr) + 3600);
  for (const char* bad : {"201513312359", "189912312359", "", "2015123124", "abc"})
    EXPECT_THROW(Variable::PlayData::ParseSaveDate(bad), std::invalid_argument) << bad;
}

}  // namespace
