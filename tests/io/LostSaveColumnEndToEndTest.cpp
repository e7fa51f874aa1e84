// Save databases edited by hand between two starts of the sample game, so that a table of
// the saves lacks a column or its key, or a template of a later game with a column more. A
// column the saves it holds need and that the template gives no default, or the key of a table
// holding rows, makes the start keep the database as it is under a new name, say what was lost
// in one line and make a new one; any other column is added back with the template's default,
// and a table without rows is made again whole, and the saves stay. Either way saving and
// quick saving go on in the same run, and those saves load whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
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
  // The column dropped as the sqlite3 shell drops it, the table keeping its key; a column of
  // the key, which that cannot drop, by a rebuild of the table without it.
  void DropColumn(const std::string& table, const std::string& column) const {
    SQLite::Connection saved;
    ASSERT_TRUE(saved.Open(path.c_str(), SQLite::Connection::kReadWrite));
    if (saved.Execute(("ALTER TABLE " + table + " DROP COLUMN " + column).c_str())) return;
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
  // The table rebuilt by hand, keeping its rows: "as select *" without `id`, else declared as
  // the template declares it but for `id`'s declaration, with `key` after its columns.
  void RebuildWithItsRows(const std::string& table, const char* id, const std::string& key) const {
    SQLite::Connection saved;
    ASSERT_TRUE(saved.Open(path.c_str(), SQLite::Connection::kReadWrite));
    std::string made = "CREATE TABLE " + table + " AS SELECT * FROM o_old";
    if (id) {
      auto declared = saved.Prepare("SELECT sql FROM sqlite_master WHERE name = ?");
      ASSERT_TRUE(declared && declared->BindText(1, table) && declared->Step() && declared->GetText(0, made));
      const std::size_t from = made.find("id INTEGER PRIMARY KEY"), to = made.find(',', from);
      ASSERT_NE(from, std::string::npos) << made;
      made = made.substr(0, from) + id + made.substr(to, made.rfind(')') - to) + key + ")";
      made += "; INSERT INTO " + table + " SELECT * FROM o_old";
    }
    const std::string sql = "ALTER TABLE " + table + " RENAME TO o_old; " + made + "; DROP TABLE o_old";
    ASSERT_TRUE(saved.Execute(sql.c_str())) << sql << ": " << saved.LastError();
  }
  std::vector<std::string> SetAside() const {
    std::vector<std::string> names;
    const std::filesystem::path database(path);
    for (const auto& entry : std::filesystem::directory_iterator(database.parent_path()))
      if (entry.path().filename().string().rfind(database.filename().string() + ".damaged-", 0) == 0)
        names.push_back(entry.path().string());
    return names;
  }

  // The save database's bytes with no rows in the tables of the saves but `kept`: slot 3
  // alone (on an empty stage) when `kept` is playdata and playvariable, no save when empty.
  std::string WithRowsOnlyIn(const std::string& saved, const std::set<std::string>& kept) {
    TestSupport::WriteBytes(path, saved);
    {
      SQLite::Connection held;
      EXPECT_TRUE(held.Open(path.c_str()));
      EXPECT_TRUE(held.Execute("DELETE FROM playdata WHERE id = 5; DELETE FROM playvariable WHERE playdata_id = 5"));
      for (const char* table : {"playdata", "playvariable", "objectdata", "accessorydata", "animationdata",
                                "sounddata", "effectdata", "waitingcommand"})
        if (kept.count(table) == 0) {
          EXPECT_TRUE(held.Execute((std::string("DELETE FROM ") + table).c_str()));
        }
    }
    return TestSupport::ReadBytes(path);
  }
  // The lines and files of a start that found the column or key `lost` ("the column C of the
  // table T"): moved aside saying why, or made again keeping the saves.
  void ExpectMovedAside(const std::string& lost, const std::string& why) {
    const std::string text = TestSupport::LogText(harness->log);
    EXPECT_EQ(LinesWith("The save database cannot be used: it lacks " + lost + ", " + why + "; it was moved to " +
                        path + ".damaged-"),
              1u)
        << text;
    EXPECT_EQ(LinesWith(lost), 1u) << text;
    EXPECT_EQ(LinesWith("kept"), 0u) << text;
    EXPECT_EQ(LinesWith("error"), 0u) << text;
    EXPECT_EQ(SetAside().size(), 1u);
  }
  void ExpectMadeAgain(const std::string& lost) {
    const std::string text = TestSupport::LogText(harness->log);
    EXPECT_EQ(LinesWith("The save database " + path + " lacked " + lost +
                        ": it was made again from the template, and the saves are kept."),
              1u)
        << text;
    EXPECT_EQ(LinesWith(lost), 1u) << text;
    EXPECT_EQ(LinesWith("moved to"), 0u) << text;
    EXPECT_EQ(LinesWith("error"), 0u) << text;
    EXPECT_TRUE(SetAside().empty());
  }
  // The place of a column in its table's key in the open save database, 0 when outside it.
  static int KeyPlace(const std::string& table, const std::string& column) {
    return TestSupport::SaveDatabase::Number(IO::DataBaseManager::GetInstance()->saveData,
                                             "SELECT pk FROM pragma_table_info('" + table + "') WHERE name = '" +
                                                 column + "'");
  }

  std::string path;  // the save database
};

// The template beside the executable, as a later version of the game ships it, while the
// object lives.
class NewerTemplate {
public:
  NewerTemplate(std::string path, const std::string& sql) : file(std::move(path)) {
    before = TestSupport::ReadBytes(file);
    SQLite::Connection original;
    EXPECT_TRUE(original.Open(file.c_str(), SQLite::Connection::kReadWrite));
    EXPECT_TRUE(original.Execute(sql.c_str())) << sql << ": " << original.LastError();
  }
  ~NewerTemplate() { TestSupport::WriteBytes(file, before); }
  NewerTemplate(const NewerTemplate&) = delete;
  NewerTemplate& operator=(const NewerTemplate&) = delete;

private:
  std::string file, before;
};

// Made again, the column would hold its default in every saved row: play variables of 0, a
// page without its background or figure, pictures that load invisible.
TEST_F(LostSaveColumnEndToEndTest, AColumnTheSavesNeedMovesTheDatabaseAsideAndSavingGoesOn) {
  const struct {
    const char* table;
    const char* column;
  } cases[] = {
      {"playdata", "scriptline"},        {"playdata", "savedate"},          {"playdata", "day"},
      {"playdata", "route"},             {"playvariable", "value"},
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
// the saves made after it.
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

// Each kind of column a table of the saves can lack, in a table without rows and in one
// holding rows. A table without rows is made again whole, its key with it. In a table holding
// rows, a column of its key or one the saves need that the template gives no default moves
// the database aside; one the load does without, or one the template gives a default (a
// later game's template with a column more), is added back, the rows saved before taking
// the default, and the saves stay.
TEST_F(LostSaveColumnEndToEndTest, EachKindOfLostColumnIsMadeAgainAddedBackOrMovedAside) {
  enum Outcome { kMadeAgain, kAddedBack, kMovedAside };
  const struct {
    const char* kind;
    const char* table;
    const char* column;
    bool rows;  // the table holds rows
    Outcome outcome;
    const char* why;  // for a database moved aside
  } cases[] = {
      {"a key column", "objectdata", "id", false, kMadeAgain, ""},
      {"a key column", "objectdata", "id", true, kMovedAside, "which is part of the table's key"},
      {"a column the saves need", "objectdata", "alpha", false, kMadeAgain, ""},
      {"a column the saves need", "objectdata", "alpha", true, kMovedAside, "which the saves it holds need"},
      {"a column the load does without", "playdata", "textboxname", false, kMadeAgain, ""},
      {"a column the load does without", "playdata", "textboxname", true, kAddedBack, ""},
      {"a column the template gives a default", "playdata", "chapter", false, kMadeAgain, ""},
      {"a column the template gives a default", "playdata", "chapter", true, kAddedBack, ""},
  };
  const std::string saved = SaveTwoSlots();
  const std::string stageless = WithRowsOnlyIn(saved, {"playdata", "playvariable"});
  const std::string saveless = WithRowsOnlyIn(saved, {});
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + ", " + c.table + "." + c.column + (c.rows ? " with rows" : " without rows"));
    const bool fromTheTemplate = std::string(c.column) == "chapter";
    std::optional<NewerTemplate> newer;
    if (fromTheTemplate)
      newer.emplace(folder + "/Program/savedata.qzed", "ALTER TABLE playdata ADD COLUMN chapter INTEGER DEFAULT 0");
    const std::string& bytes = c.rows ? saved : std::string(c.table) == "playdata" ? saveless : stageless;
    if (fromTheTemplate) {
      harness.reset();
      for (const std::string& aside : SetAside()) std::filesystem::remove(aside);
      TestSupport::WriteBytes(path, bytes);
      StartPlayScreen();
    } else {
      StartWithout(bytes, c.table, c.column);
    }
    auto& saveData = IO::DataBaseManager::GetInstance()->saveData;
    const std::string lost = std::string("the column ") + c.column + " of the table " + c.table;
    if (c.outcome == kMovedAside) {
      ExpectMovedAside(lost, c.why);
      EXPECT_FALSE(Saves().ValidateSlot(3, saveData)) << "no changed save is listed";
      EXPECT_FALSE(Saves().ValidateSlot(5, saveData));
    } else {
      ExpectMadeAgain(lost);
      const bool anySave = c.rows || std::string(c.table) != "playdata";
      EXPECT_EQ(Saves().ValidateSlot(3, saveData), anySave);
      EXPECT_EQ(Saves().ValidateSlot(5, saveData), c.rows);
      if (c.rows) ExpectLoadsWhole(5);
      if (fromTheTemplate && c.rows) {
        EXPECT_EQ(TestSupport::SaveDatabase::Number(saveData, "SELECT count(*) FROM playdata WHERE chapter IS NOT 0"),
                  0)
            << "the saves made before take the template's default";
      }
      EXPECT_EQ(KeyPlace("objectdata", "id"), 1) << "the table's key";
      EXPECT_EQ(KeyPlace("playdata", "id"), 1);
    }
    SaveAndLoadThePage();
  }
}

// A table rebuilt with every column but without its key ("create table objectdata as
// select * from o_old"), or with a key that is not the row id: `id INT PRIMARY KEY`, `id
// INTEGER PRIMARY KEY DESC` or a key of two columns. The numbers the accessory and animation
// rows of later saves point to would be lost: an insert leaves such an id empty. Holding
// rows, the database is moved aside; without rows, the table is made again whole. Either way
// a save and a quick save made afterwards load with their accessory and its animations.
TEST_F(LostSaveColumnEndToEndTest, AKeyLostInARebuildIsFoundAndLaterSavesKeepTheirAccessories) {
  const struct {
    const char* table;
    bool rows;
    const char* id;   // the declaration of id in place of the template's; none: "as select *"
    const char* key;  // a key of the table's own, after its columns
  } cases[] = {
      {"objectdata", true, nullptr, ""},
      {"objectdata", false, nullptr, ""},
      {"playdata", true, nullptr, ""},
      {"objectdata", true, "id INT PRIMARY KEY", ""},
      {"objectdata", true, "id INTEGER PRIMARY KEY DESC", ""},
      {"objectdata", true, "id INTEGER", ", PRIMARY KEY(id, name)"},
      {"objectdata", false, "id INT PRIMARY KEY", ""},
  };
  const std::string saved = SaveTwoSlots();
  const std::string stageless = WithRowsOnlyIn(saved, {"playdata", "playvariable"});
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.table) + (c.rows ? " with rows" : " without rows") + ", " +
                 (c.id ? std::string(c.id) + c.key : "as select *"));
    harness.reset();
    for (const std::string& aside : SetAside()) std::filesystem::remove(aside);
    TestSupport::WriteBytes(path, c.rows ? saved : stageless);
    RebuildWithItsRows(c.table, c.id, c.key);
    StartPlayScreen();
    const std::string lost = std::string("the key id of the table ") + c.table;
    if (c.rows)
      ExpectMovedAside(lost, "which the saves made later need");
    else
      ExpectMadeAgain(lost);
    EXPECT_EQ(KeyPlace(c.table, "id"), 1);
    SaveAndLoadThePage();
  }
}

}  // namespace
