#include "scenario/ObjectSave.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/FakePlayScreen.h"
#include "io/ObjectDataRow.h"
#include "io/PlayDataSerializer.h"
#include "objects/Background.h"
#include "objects/BoardObject.h"
#include "objects/EventImage.h"
#include "support/SaveDatabase.h"

namespace {

class ObjectSaveTest : public testing::Test {
protected:
  template <class Kind>
  Kind* Put(const std::string& name, int layer) {
    auto* object = new Kind;
    object->name = name;
    screen.stage.Add(object, layer);
    return object;
  }

  std::vector<IO::ObjectDataRow> Rows() {
    std::vector<IO::ObjectDataRow> rows;
    IO::ObjectDataRow::ReadAll(saves.databases.saveData, 6, rows);
    return rows;
  }

  TestSupport::SaveDatabase saves;
  IO::PlayDataSerializer serializer;
  FakePlayScreen screen;
};

TEST_F(ObjectSaveTest, AnyOtherObjectIsKeptAsABackgroundOnlyOnTheBackgroundLayers) {
  auto* board = Put<Objects::BoardObject>("sky.png", 1);
  board->x = 10.75f;
  board->y = -3.5f;
  board->offsetX = 4.9f;
  board->alpha = 200;
  board->colorRightBottom = 0xFF102030u;
  Put<Objects::BoardObject>("button", 5);
  Put<Objects::BoardObject>("floor.png", 0);
  ASSERT_TRUE(serializer.SaveObjects(saves.databases.saveData, 6, screen));
  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].name, "floor.png");
  EXPECT_EQ(rows[0].layer, 0);
  const IO::ObjectDataRow& sky = rows[1];
  EXPECT_EQ(sky.type, "background");
  EXPECT_EQ(sky.layer, 1);
  EXPECT_EQ(sky.x, 10);
  EXPECT_EQ(sky.y, -3) << "truncated toward zero";
  EXPECT_EQ(sky.offsetX, 4);
  EXPECT_EQ(sky.alpha, 200);
  EXPECT_EQ(sky.colorRightBottom, 0xFF102030u);
  EXPECT_EQ(sky.colorLeftTop, 0xFFFFFFFFu);
  EXPECT_EQ(sky.faceIndex + sky.cheekIndex + sky.cheekVisible, 0);
}

TEST_F(ObjectSaveTest, EventPicturesAreKeptUnlessTheyAreFadingOut) {
  Put<Objects::EventImage>("ev01.png", 14);
  Put<Objects::EventImage>("ev02.png", 15)->fadeState = Objects::EventImage::FadingOut;
  Put<Objects::EventImage>("ev03.png", 15)->fadeState = Objects::EventImage::FadingIn;
  ASSERT_TRUE(serializer.SaveObjects(saves.databases.saveData, 6, screen));
  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].type, "eventimage");
  EXPECT_EQ(rows[0].name, "ev01.png");
  EXPECT_EQ(rows[1].name, "ev03.png");
  EXPECT_EQ(rows[1].layer, 15);
}

TEST_F(ObjectSaveTest, BackgroundsAreKeptWhereTheirGlideEndsUnlessTheyAreFadingOut) {
  auto* gliding = Put<Objects::Background>("gliding.png", 0);
  gliding->x = 5.5f;
  gliding->y = 6.5f;
  gliding->MoveTo({100, -20}, 0, 10);
  auto* arrived = Put<Objects::Background>("arrived.png", 0);
  arrived->x = 7.9f;
  arrived->MoveTo({300, 0}, 0, 10);
  arrived->moveFrames = -1;
  Put<Objects::Background>("leaving.png", 1)->fadeState = Objects::Background::FadingOut;
  Put<Objects::Background>("staying.png", 1)->fadeState = Objects::Background::FadingOutKept;
  ASSERT_TRUE(serializer.SaveObjects(saves.databases.saveData, 6, screen));
  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].type, "background");
  EXPECT_EQ(rows[0].x, 100);
  EXPECT_EQ(rows[0].y, -20);
  EXPECT_EQ(rows[1].x, 7) << "after its glide a background is kept where it stands";
  EXPECT_EQ(rows[2].name, "staying.png");
}

TEST_F(ObjectSaveTest, RowsOffTheStageOrNamingOutsideTheirFolderBuildNothing) {
  ASSERT_TRUE(saves.databases.saveData.Execute(
      "INSERT INTO objectdata (playdata_id, layer, type, name) VALUES (6, 99, 'eventimage', 'ev01.png'),"
      " (6, -1, 'eventimage', 'ev01.png'), (6, 14, 'eventimage', '../../secret.png'),"
      " (6, 0, 'background', 'opening'), (6, 1, 'background', '../up.png')"));
  serializer.LoadObjects(saves.databases.saveData, 6, screen);
  int placed = 0;
  screen.VisitStage([&](Objects::Object&, int) { ++placed; });
  EXPECT_EQ(placed, 0);
  EXPECT_NE(saves.Log().find("ev01.png is on no layer (99)"), std::string::npos);
  EXPECT_NE(saves.Log().find("ev01.png is on no layer (-1)"), std::string::npos);
  EXPECT_NE(saves.Log().find("secret.png"), std::string::npos);
  EXPECT_NE(saves.Log().find("the movie background opening cannot be shown"), std::string::npos);
  EXPECT_NE(saves.Log().find("up.png"), std::string::npos);
}

}  // namespace
