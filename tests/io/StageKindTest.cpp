#include "io/StageKind.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/FakePlayScreen.h"
#include "io/ObjectDataRow.h"
#include "io/PlayDataSerializer.h"
#include "objects/Object.h"
#include "support/SaveDatabase.h"

namespace {

// Two kinds of made-up stage objects: a prop saved wherever it is, and any made-up thing
// saved as a prop while it stands on layer 0 or 1.
class FakeThing : public Objects::Object {};
class FakeProp : public FakeThing {};

bool failWrites = false;
int keptTableLoads = 0;

bool IsProp(Objects::Object& object, int) { return dynamic_cast<FakeProp*>(&object) != nullptr; }
bool IsThingBelow(Objects::Object& object, int layer) {
  return dynamic_cast<FakeThing*>(&object) && (layer == 0 || layer == 1);
}
bool SaveAsProp(Objects::Object& object, SQLite::Connection& connection, int playDataId, int layer) {
  IO::ObjectDataRow row;
  row.playDataId = playDataId;
  row.layer = layer;
  row.type = "fakeprop";
  row.name = object.name;
  row.x = static_cast<int>(object.x);
  return !failWrites && row.Insert(connection) != 0;
}
void LoadProp(const IO::ObjectDataRow& row, IO::IPlayScreen& screen, SQLite::Connection&, int) {
  auto prop = std::make_unique<FakeProp>();
  prop->name = row.name;
  prop->x = static_cast<float>(row.x);
  screen.GetObjectManager()->Add(std::move(prop), row.layer);
}
void LoadKeptTable(SQLite::Connection&, int, IO::IPlayScreen&) { ++keptTableLoads; }

ORVANE_REGISTER(Utility::Registrar<IO::StageKind>, "fakeprop", {1, &IsProp, &SaveAsProp, &LoadProp, &LoadKeptTable});
ORVANE_REGISTER(Utility::Registrar<IO::StageKind>, "fakething", {2, &IsThingBelow, &SaveAsProp, nullptr, nullptr});

class StageKindTest : public testing::Test {
protected:
  StageKindTest() {
    failWrites = false;
    keptTableLoads = 0;
  }

  template <class Kind>
  Kind* Put(const std::string& name, int layer, float x = 0.0f) {
    auto object = std::make_unique<Kind>();
    object->name = name;
    object->x = x;
    return static_cast<Kind*>(screen.stage.Add(std::move(object), layer));
  }

  // Each layer's object names, bottom layer first.
  std::vector<std::string> Stage() {
    std::vector<std::string> names;
    screen.VisitStage([&](Objects::Object& object, int layer) {
      names.push_back(std::to_string(layer) + ":" + object.name + "@" + std::to_string(static_cast<int>(object.x)));
    });
    return names;
  }

  SQLite::Connection& db() { return saves.databases.saveData; }

  TestSupport::SaveDatabase saves;
  IO::PlayDataSerializer serializer;
  FakePlayScreen screen;
};

TEST_F(StageKindTest, EachObjectGoesToTheFirstKindThatTakesItAndComesBackThroughItsType) {
  Put<FakeProp>("prop on 5", 5, 12.0f);
  Put<FakeThing>("thing on 1", 1, 3.0f);
  Put<FakeThing>("thing on 5", 5);
  Put<Objects::Object>("plain on 0", 0);
  Put<FakeProp>("prop on 0", 0, 7.0f);
  ASSERT_TRUE(serializer.SaveObjects(db(), 4, screen));
  EXPECT_EQ(TestSupport::SaveDatabase::Number(db(), "SELECT count(*) FROM objectdata WHERE type = 'fakeprop'"), 3);
  ASSERT_TRUE(db().Execute("DELETE FROM objectdata WHERE type <> 'fakeprop'"));

  ASSERT_TRUE(db().Execute("INSERT INTO objectdata (playdata_id, layer, type, name) VALUES (4, 2, 'FakeProp', 'x'),"
                           " (4, 2, 'unknown', 'y')"));
  screen.stage.Clear();
  serializer.LoadObjects(db(), 4, screen);
  EXPECT_EQ(Stage(), (std::vector<std::string>{"0:prop on 0@7", "1:thing on 1@3", "5:prop on 5@12"}));
  EXPECT_EQ(keptTableLoads, 1);
}

TEST_F(StageKindTest, AKindThatCannotWriteItsRowsFailsTheStage) {
  Put<FakeProp>("prop", 5);
  failWrites = true;
  EXPECT_FALSE(serializer.SaveObjects(db(), 4, screen));
}

}  // namespace
