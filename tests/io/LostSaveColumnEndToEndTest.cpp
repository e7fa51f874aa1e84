// Save databases edited by hand between two starts of the sample game, so that a table of
// the saves lacks a column. One whose values the saves it holds need makes the start keep
// the database as it is under a new name, say what was lost in one line and make a new one;
// any other is made again from the template, and the saves stay. Either way saving and quick
// saving go on in the same run, and those saves load whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "controls/Accessory.h"
#include "effects/EffectManager.h"
#include "harness/PlayScreenGame.h"
#include "io/DataBaseManager.h"
#include "io/SaveManager.h"
#include "scenario/Element.h"
#include "scenario/ScenarioExecutor.h"
#include "scenes/commands/AccessoryCommands.h"
#include "scenes/commands/CharacterCommands.h"
#include "sqlite/Connection.h"
#include "sqlite/PreparedStatement.h"
#include "support/LogText.h"
#include "support/SaveDatabase.h"
#include "support/TestFolder.h"
#include "util/TextUtility.h"
#include "variables/PlayData.h"
#include "variables/VariableManager.h"

namespace {

// The script of the page below, at whose speaker line its saves resume.
const std::vector<std::string> kPage = {
    "<set position=\"背景下\" object=\"sample_room.png\">",
    "<set position=\"立ち絵中\" object=\"sample_girl\">",
    "<accessory object=\"sample_star\" position=\"エフェクト上\" x=\"600\" y=\"80\">",
    "<bgm name=\"bgm01\">",
    "<effect name=\"花火\">",
    "＠案内人",
    "部屋に花火が上がりました。<pb>",
};
constexpr int kSpeakerLine = 5;

class LostSaveColumnEndToEndTest : public PlayScreenGame {
protected:
  static void SetUpTestSuite() { BuildSuiteGame("lost-save-column", {{"page.qz", kPage}}); }

  static IO::SaveManager& Saves() { return *IO::SaveManager::GetInstance(); }
  static std::string SavePath() { return Utility::ToUtf8(IO::DataBaseManager::GetInstance()->GetSaveDataPath()); }

  // The page's stage as its script leaves it once every fade has ended, built at once: a
  // background, a figure with its animations, an accessory, music and a kept effect; with a
  // sound effect delayed by ten minutes and a play variable of its own, so that every table
  // of the saves holds rows once it is saved.
  void BuildPage() {
    auto& stage = play->objectManager;
    play->conductor.executor->ClearPending();
    auto sound = std::make_unique<Scenario::Element>();
    sound->name = "se";
    sound->AddAttribute("name", "se_select");
    play->conductor.executor->AddPending(std::move(sound), 600000);
    Scenario::SetCommand set;
    ASSERT_TRUE(
        Scenario::SetCommand::PlaceBackground("sample_room.png", Objects::BackgroundLower, {0, 0}, &stage, 255));
    ASSERT_TRUE(Scenario::SetCommand::PlaceCharacter(&stage, "sample_girl", set, Objects::CharacterCenter, play, 1));
    Scenario::AccessoryCommand accessories;
    ASSERT_TRUE(Scenario::AccessoryCommand::LoadAccessory(accessories, stage, play, "sample_star",
                                                          Objects::EffectUpper, 1, 600, 1, 80, 0, 0, "", ""));
    auto fireworks = Effects::EffectManager::GetInstance()->Build("花火", "", "");
    ASSERT_TRUE(fireworks);
    fireworks->Initialize();
    Effects::EffectManager::AddToStage(std::move(fireworks), &stage);
    ASSERT_TRUE(Audio::SoundManager::GetInstance()->Load("bgm01", Audio::Bgm));
    Variable::VariableManager::GetInstance()->SetValue("day", 2);
    auto& record = *Variable::PlayData::GetInstance();
    record.scriptFile = "page";
    record.scriptLine = kSpeakerLine;
  }
  std::multimap<std::string, int> Alphas() const {
    std::multimap<std::string, int> alphas;
    for (const auto& layer : play->objectManager.layers)
      for (const auto& object : layer) alphas.emplace(object->name, object->alpha);
    return alphas;
  }
  // What a load of the page gives back before its script goes on.
  void ExpectPage() const {
    const auto alphas = Alphas();
    for (const char* name : {"sample_room.png", "sample_girl", "花火"}) EXPECT_EQ(alphas.count(name), 1u) << name;
    for (const char* name : {"sample_room.png", "sample_girl"}) {
      const auto shown = alphas.find(name);
      EXPECT_EQ(shown == alphas.end() ? -1 : shown->second, 255) << name << " loads visible";
    }
    int accessories = 0;
    for (const auto& layer : play->objectManager.layers)
      for (const auto& object : layer)
        if (auto* accessory = dynamic_cast<const Controls::Accessory*>(object.get()))
          accessories += accessory->objectFile == "sample_star" && !accessory->children.empty();
    EXPECT_EQ(accessories, 1) << "the accessory with its animations";
    EXPECT_EQ(Variable::VariableManager::GetInstance()->GetValue("day"), 2);
    EXPECT_EQ(play->conductor.executor->pending.size(), 1u) << "the delayed sound effect";
  }
  void ExpectLoadsWhole(int id) {
    SCOPED_TRACE(id);
    Variable::VariableManager::GetInstance()->SetValue("day", 0);
    ASSERT_TRUE(Saves().Load(*play, id));
    ExpectPage();
    harness->RunFrames(1);
  }
  // The page saved in slot 4 and as a quick save, each loaded back whole.
  void SaveAndLoadThePage() {
    play->ClearStage();
    BuildPage();
    ASSERT_TRUE(Saves().Save(4, *play));
    const int quick = Saves().GetQuickSaveId();
    ASSERT_TRUE(Saves().Save(quick, *play));
    ExpectLoadsWhole(4);
    ExpectLoadsWhole(quick);
  }
  // Slot 3 saved on an empty stage and slot 5 at the page, in a start of their own; the
  // save database's bytes.
  std::string SaveTwoSlots() {
    StartPlayScreen();
    path = SavePath();
    auto& record = *Variable::PlayData::GetInstance();
    record.scriptFile = "page";
    record.scriptLine = kSpeakerLine;
    EXPECT_TRUE(Saves().Save(3, *play));
    BuildPage();
    EXPECT_TRUE(Saves().Save(5, *play));
    harness.reset();
    return TestSupport::ReadBytes(path);
  }
  // The saves given back, the table rebuilt without the column, and the engine started.
  void StartWithout(const std::string& saved, const std::string& table, const std::string& column) {
    harness.reset();
    for (const std::string& aside : SetAside()) std::filesystem::remove(aside);
    TestSupport::WriteBytes(path, saved);
    DropColumn(table, column);
    StartPlayScreen();
  }
  std::size_t LinesWith(const std::string& part) const {
    std::size_t n = 0;
    for (const std::string& line : harness->log.Lines()) n += line.find(part) != std::string::npos;
    return n;
  }
  // The table rebuilt without the column, as the player's database tool does it.
  void DropColumn(const std::string& table, const std::string& column) const {
    SQLite::Connection saved;
    ASSERT_TRUE(saved.Open(path.c_str(), SQLite::Connection::kReadWrite));
    std::string kept;
    {
      auto names = saved.Prepare("SELECT name FROM pragma_table_info(?) WHERE name <> ?");
      ASSERT_TRUE(names && names->BindText(1, table) && names->BindText(2, column));
      for (std::string name; names->Step() && names->GetText(0, name);) kept += (kept.empty() ? "" : ", ") + name;
    }
    const std::string sql = "CREATE TABLE t AS SELECT " + kept + " FROM " + table + "; DROP TABLE " + table +
                            "; ALTER TABLE t RENAME TO " + table;
    ASSERT_TRUE(saved.Execute(sql.c_str())) << sql;
  }
  std::vector<std::string> SetAside() const {
    std::vector<std::string> names;
    const std::filesystem::path database(path);
    for (const auto& entry : std::filesystem::directory_iterator(database.parent_path()))
      if (entry.path().filename().string().rfind(database.filename().string() + ".damaged-", 0) == 0)
        names.push_back(entry.path().string());
    return names;
  }

  std::string path;  // the save database
};

// Made again, the column would hold its default in every saved row: play variables of 0, a
// page without its background or figure, pictures that load invisible.
TEST_F(LostSaveColumnEndToEndTest, AColumnTheSavesNeedMovesTheDatabaseAsideAndSavingGoesOn) {
  const struct {
    const char* table;
    const char* column;
  } cases[] = {
      {"playdata", "scriptline"},        {"playdata", "savedate"},          {"playvariable", "value"},
      {"playvariable", "playdata_id"},   {"objectdata", "alpha"},           {"objectdata", "playdata_id"},
      {"accessorydata", "movex"},        {"accessorydata", "playdata_id"},  {"animationdata", "visible"},
      {"animationdata", "playdata_id"},  {"sounddata", "loop"},             {"sounddata", "playdata_id"},
      {"effectdata", "argument"},        {"effectdata", "playdata_id"},     {"waitingcommand", "time"},
      {"waitingcommand", "playdata_id"},
  };
  const std::string saved = SaveTwoSlots();
  for (const char* table : {"playvariable", "objectdata", "accessorydata", "animationdata", "sounddata", "effectdata",
                            "waitingcommand"}) {
    SQLite::Connection held;
    ASSERT_TRUE(held.Open(path.c_str(), SQLite::Connection::kReadOnly));
    ASSERT_GT(TestSupport::SaveDatabase::Number(held, std::string("SELECT count(*) FROM ") + table), 0) << table;
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.table) + "." + c.column);
    StartWithout(saved, c.table, c.column);
    auto& saveData = IO::DataBaseManager::GetInstance()->saveData;
    EXPECT_FALSE(Saves().ValidateSlot(3, saveData)) << "no changed save is listed";
    EXPECT_FALSE(Saves().ValidateSlot(5, saveData));
    SaveAndLoadThePage();

    const std::string text = TestSupport::LogText(harness->log);
    const std::string lost = std::string("the column ") + c.column + " of the table " + c.table;
    EXPECT_EQ(LinesWith("The save database cannot be used: it lacks " + lost +
                        ", which the saves it holds need; it was moved to " + path + ".damaged-"),
              1u)
        << text;
    EXPECT_EQ(LinesWith(lost), 1u) << text;
    EXPECT_EQ(LinesWith("kept"), 0u) << text;
    EXPECT_EQ(LinesWith("error"), 0u) << text;
    const auto aside = SetAside();
    EXPECT_EQ(aside.size(), 1u);
    SQLite::Connection kept;
    if (aside.size() == 1 && kept.Open(aside[0].c_str(), SQLite::Connection::kReadOnly)) {
      EXPECT_EQ(TestSupport::SaveDatabase::Number(kept, "SELECT count(*) FROM playdata"), 2) << "the saves stay in it";
    }
  }
}

// A column whose values the load does without (the box name: the page is shown in the
// "dialogue" box), or one of a table in which no save has rows (slot 3 alone, saved on an
// empty stage), is made again from the template and the saves stay, loading whole; so do
// the saves made after it, also where the table rebuilt by hand lost its key.
TEST_F(LostSaveColumnEndToEndTest, AColumnTheSavesDoWithoutIsMadeAgainAndTheSavesLoadWhole) {
  const struct {
    const char* table;
    const char* column;
    bool withPage;  // slot 5 at the page is among the saves
  } cases[] = {
      {"playdata", "textboxname", true},
      {"objectdata", "alpha", false},
  };
  std::string saved[2];
  saved[1] = SaveTwoSlots();
  {
    SQLite::Connection held;
    ASSERT_TRUE(held.Open(path.c_str()));
    ASSERT_TRUE(held.Execute("DELETE FROM playdata WHERE id = 5"));
    for (const char* table :
         {"objectdata", "accessorydata", "animationdata", "sounddata", "effectdata", "waitingcommand"})
      ASSERT_TRUE(held.Execute((std::string("DELETE FROM ") + table).c_str()));
  }
  saved[0] = TestSupport::ReadBytes(path);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.table) + "." + c.column);
    StartWithout(saved[c.withPage ? 1 : 0], c.table, c.column);
    auto& saveData = IO::DataBaseManager::GetInstance()->saveData;
    EXPECT_TRUE(Saves().ValidateSlot(3, saveData));
    EXPECT_EQ(Saves().ValidateSlot(5, saveData), c.withPage);
    if (c.withPage) ExpectLoadsWhole(5);
    SaveAndLoadThePage();

    const std::string text = TestSupport::LogText(harness->log);
    EXPECT_EQ(LinesWith("The save database " + path + " lacked the column " + c.column + " of the table " + c.table +
                        ": it was made again from the template, and the saves are kept."),
              1u)
        << text;
    EXPECT_EQ(LinesWith("moved to"), 0u) << text;
    EXPECT_EQ(LinesWith("error"), 0u) << text;
    EXPECT_TRUE(SetAside().empty());
  }
}

}  // namespace
