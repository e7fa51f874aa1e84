#include "scenario/ObjectSave.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "controls/Accessory.h"
#include "io/FakePlayScreen.h"
#include "io/ObjectDataRow.h"
#include "io/PlayDataSerializer.h"
#include "objects/Background.h"
#include "objects/BoardObject.h"
#include "objects/Character.h"
#include "objects/EventImage.h"
#include "scenario/AccessoryRow.h"
#include "scenario/AnimationRow.h"
#include "support/ContentFixtures.h"
#include "support/SaveDatabase.h"
#include "util/TextUtility.h"

namespace {

class ObjectSaveTest : public testing::Test {
protected:
  template <class Kind>
  Kind* Put(const std::string& name, int layer) {
    auto object = std::make_unique<Kind>();
    object->name = name;
    return static_cast<Kind*>(screen.stage.Add(std::move(object), layer));
  }

  std::vector<IO::ObjectDataRow> Rows() {
    std::vector<IO::ObjectDataRow> rows;
    IO::ObjectDataRow::ReadAll(saves.databases.saveData, 6, rows);
    return rows;
  }
  std::vector<Scenario::AnimationRow> AnimationRows(std::int64_t owner) {
    std::vector<Scenario::AnimationRow> rows;
    Scenario::AnimationRow::ReadAll(saves.databases.saveData, 6, owner, rows);
    return rows;
  }
  // The stage saved under id 6, emptied and built again from the rows.
  void SaveAndRestore() {
    ASSERT_TRUE(serializer.SaveObjects(saves.databases.saveData, 6, screen));
    screen.stage.Clear();
    serializer.LoadObjects(saves.databases.saveData, 6, screen);
  }
  template <class Kind>
  std::vector<Kind*> OnStage() {
    std::vector<Kind*> found;
    screen.VisitStage([&](Objects::Object& object, int) {
      if (auto* kind = dynamic_cast<Kind*>(&object)) found.push_back(kind);
    });
    return found;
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

std::unique_ptr<Objects::Animation> MadeAnimation(const std::string& name, int playMode, int visible) {
  auto animation = std::make_unique<Objects::Animation>();
  animation->name = name;
  animation->playMode = playMode;
  animation->visible = visible;
  return animation;
}

TEST_F(ObjectSaveTest, CharactersAreKeptWhereTheirMoveEndsOpaqueWhileFadingInAndNotWhileLeaving) {
  using State = Objects::CharacterState;
  struct Case {
    const char* name;
    State state;
    int alpha;
    float x, y;
    int targetX, targetY, framesLeft;
    int savedX, savedY, savedAlpha;
  } cases[] = {
      {"standing", State::Shown, 200, 10.7f, -20.2f, 0, 0, -1, 10, -20, 200},
      {"moving", State::Shown, 255, 10.0f, 20.0f, 300, -40, 5, 300, -40, 255},
      {"moved", State::Shown, 255, 300.0f, 5.5f, 300, 0, -1, 300, 5, 255},
      {"moving to the corner", State::Shown, 255, 50.0f, 60.0f, 0, 0, 3, 0, 0, 255},
      {"arriving", State::FadingIn, 68, 1.0f, 2.0f, 0, 0, -1, 1, 2, 255},
      {"hiding", State::Hiding, 30, 1.0f, 2.0f, 0, 0, -1, 1, 2, 30},
      {"leaving", State::FadingOut, 100, 1.0f, 2.0f, 0, 0, -1, 0, 0, 0},
  };
  int layer = Objects::CharacterLeftOut;
  for (const Case& c : cases) {
    auto* character = Put<Objects::Character>(c.name, layer++);
    character->state = c.state;
    character->alpha = c.alpha;
    character->x = c.x;
    character->y = c.y;
    character->offsetX = -10;
    character->moveTargetX = c.targetX;
    character->moveTargetY = c.targetY;
    character->moveFramesLeft = c.framesLeft;
    character->faceIndex = 2;
    character->cheekIndex = 1;
    character->cheeks.enabled = 1;
  }
  ASSERT_TRUE(serializer.SaveObjects(saves.databases.saveData, 6, screen));
  const auto rows = Rows();
  ASSERT_EQ(rows.size(), std::size(cases) - 1) << "the leaving character is not kept";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(rows[i].name, c.name);
    EXPECT_EQ(rows[i].type, "character");
    EXPECT_EQ(rows[i].x, c.savedX) << c.name;
    EXPECT_EQ(rows[i].y, c.savedY) << c.name;
    EXPECT_EQ(rows[i].alpha, c.savedAlpha) << c.name;
    EXPECT_EQ(rows[i].faceIndex, 2);
    EXPECT_EQ(rows[i].cheekIndex, 1);
    EXPECT_EQ(rows[i].cheekVisible, 1);
    EXPECT_EQ(rows[i].offsetX, 0) << "a character's offset comes from its file";
  }
}

TEST_F(ObjectSaveTest, AnimationsAreWrittenFrontListFirstEachListNumberedFromZero) {
  auto* character = Put<Objects::Character>("chara", Objects::CharacterCenter);
  character->backAnimations.push_back(MadeAnimation("rest", Objects::Stopped, 1));
  character->backAnimations.push_back(MadeAnimation("wave", Objects::Loop, 1));
  character->backAnimations.back()->colorRightTop = 0xFF00FF00u;
  character->frontAnimations.push_back(MadeAnimation("tear", Objects::Finished, 0));
  auto* accessory = Put<Controls::Accessory>("star", Objects::UI);
  accessory->children.push_back(MadeAnimation("twinkle", Objects::Once, 1));
  ASSERT_TRUE(serializer.SaveObjects(saves.databases.saveData, 6, screen));
  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 2u);

  struct Expected {
    const char* name;
    int upper, index, mode, visible;
  };
  const auto check = [&](const IO::ObjectDataRow& owner, const std::vector<Expected>& expected) {
    const auto animations = AnimationRows(owner.id);
    ASSERT_EQ(animations.size(), expected.size()) << owner.name;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(animations[i].name, expected[i].name);
      EXPECT_EQ(animations[i].upper, expected[i].upper) << expected[i].name;
      EXPECT_EQ(animations[i].animIndex, expected[i].index) << expected[i].name;
      EXPECT_EQ(animations[i].play, expected[i].mode) << expected[i].name;
      EXPECT_EQ(animations[i].loop, expected[i].mode) << expected[i].name;
      EXPECT_EQ(animations[i].visible, expected[i].visible) << expected[i].name;
      EXPECT_EQ(animations[i].layer, owner.layer) << expected[i].name;
    }
  };
  check(rows[0], {{"tear", 1, 0, Objects::Finished, 0}, {"rest", 0, 0, Objects::Stopped, 1},
                  {"wave", 0, 1, Objects::Loop, 1}});
  check(rows[1], {{"twinkle", 0, 0, Objects::Once, 1}});
  EXPECT_EQ(AnimationRows(rows[0].id)[2].colorRightTop, 0xFF00FF00u);
}

TEST_F(ObjectSaveTest, AccessoriesKeepTheirJumpTargetAndTheStartOfTheirFlightUnlessTheyAreLeaving) {
  auto* flying = Put<Controls::Accessory>("star", Objects::CharacterLeft);
  flying->originX = 100.8f;
  flying->originY = -50.2f;
  flying->x = 180.5f;
  flying->y = 10.0f;
  flying->velocityX = 2.5f;
  flying->velocityY = -1.0f;
  flying->alpha = 255;
  flying->jumpFile = "side.qz";
  flying->jumpBlock = "寄り道";
  Put<Controls::Accessory>("gone", Objects::CharacterLeft)->fadeState = Controls::Accessory::FadingOut;
  ASSERT_TRUE(serializer.SaveObjects(saves.databases.saveData, 6, screen));
  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].type, "accessory");
  EXPECT_EQ(rows[0].x, 180);
  EXPECT_EQ(rows[0].layer, Objects::CharacterLeft);
  Scenario::AccessoryRow flight;
  ASSERT_TRUE(Scenario::AccessoryRow::Read(saves.databases.saveData, 6, rows[0].id, flight));
  EXPECT_EQ(flight.jumpFile, "side.qz");
  EXPECT_EQ(flight.jumpBlock, "寄り道");
  EXPECT_EQ(flight.moveX, 2.5);
  EXPECT_EQ(flight.moveY, -1.0);
  EXPECT_EQ(flight.startX, 100);
  EXPECT_EQ(flight.startY, -50);
}

TEST_F(ObjectSaveTest, ARowOfACharacterOrAccessoryThatCannotBeWrittenFailsTheStage) {
  // Each case drops one more table.
  struct Case {
    const char* drop;
    bool character;
    const char* logged;
  } cases[] = {{"accessorydata", false, "accessorydata serialize error(6)"}, {"animationdata", true, ""}};
  for (const Case& c : cases) {
    screen.stage.Clear();
    if (c.character)
      Put<Objects::Character>("chara", Objects::CharacterCenter)
          ->backAnimations.push_back(MadeAnimation("rest", Objects::Stopped, 1));
    else
      Put<Controls::Accessory>("star", Objects::UI);
    ASSERT_TRUE(saves.databases.saveData.Execute((std::string("DROP TABLE ") + c.drop).c_str()));
    EXPECT_FALSE(serializer.SaveObjects(saves.databases.saveData, 6, screen)) << c.drop;
    EXPECT_NE(saves.Log().find(c.logged), std::string::npos) << c.logged;
  }
}

// Object files of the fixture tree: the character "chara" (two faces, two cheeks, the back
// animation "aura", the front animation "sparkle"), also as a face and, as "person", in
// the accessory folder, and the accessory "star" with its animation "twinkle", also in the
// file "shine".
class ObjectRestoreTest : public ObjectSaveTest {
protected:
  void SetUp() override {
    TestSupport::InstallContentFixtures();
    const std::filesystem::path objects = Utility::ToUtf8(TestSupport::ObjectFile(""));
    std::filesystem::create_directories(objects / "Face");
    std::filesystem::copy_file(objects / "Character" / "chara.qzobj", objects / "Face" / "chara.qzobj");
    std::filesystem::copy_file(objects / "Character" / "chara.qzobj", objects / "Accessory" / "person.qzobj");
    std::filesystem::copy_file(objects / "Accessory" / "star.qzobj", objects / "Accessory" / "shine.qzobj");
  }
  Objects::Character* PlaceCharacter(int layer) {
    return Scenario::ObjectSave::PlaceCharacter(screen.stage, "chara", layer, 1);
  }
};

TEST_F(ObjectRestoreTest, ACharacterComesBackWithItsFaceCheeksPositionAndColours) {
  auto* character = PlaceCharacter(Objects::CharacterRight);
  ASSERT_NE(character, nullptr);
  character->SetFace(1);
  character->SetCheeksByName("blue");
  character->cheeks.enabled = 1;
  character->MoveTo(400, 30, 0, 10);
  character->alpha = 180;
  character->colorLeftBottom = 0xFF203040u;
  auto* face = Scenario::ObjectSave::PlaceFace(screen.stage, "chara", Objects::FaceLower);
  ASSERT_NE(face, nullptr);
  SaveAndRestore();

  const auto characters = OnStage<Objects::Character>();
  ASSERT_EQ(characters.size(), 2u);
  Objects::Character& standing = *characters[0];
  EXPECT_EQ(standing.name, "chara");
  EXPECT_EQ(standing.layer, Objects::CharacterRight);
  EXPECT_EQ(standing.state, Objects::CharacterState::Shown) << "shown at once";
  EXPECT_EQ(standing.eyes.enabled, 1) << "blinking, as once a fade-in ends";
  EXPECT_EQ(standing.alpha, 180);
  EXPECT_EQ(standing.x, 400.0f) << "where its move ends";
  EXPECT_EQ(standing.y, 30.0f);
  EXPECT_EQ(standing.moveTargetX, 400);
  EXPECT_EQ(standing.colorLeftBottom, 0xFF203040u);
  EXPECT_EQ(standing.faceIndex, 1);
  EXPECT_EQ(standing.face.current, 1);
  EXPECT_EQ(standing.cheeks.current, 1);
  EXPECT_EQ(standing.cheeks.enabled, 1);
  EXPECT_EQ(standing.cheekIndex, 1) << "so that a second save keeps the cheeks";

  Objects::Character& restoredFace = *characters[1];
  EXPECT_EQ(restoredFace.layer, Objects::FaceLower);
  EXPECT_EQ(restoredFace.state, Objects::CharacterState::FadingIn) << "a face fades in";
  EXPECT_EQ(restoredFace.alpha, 255) << "saved opaque while fading in";
}

TEST_F(ObjectRestoreTest, RunningAnimationsStartAgainFromTheirFirstFrameAndStoppedOnesKeepTheirModeAndVisibility) {
  // A stopped animation's frame is not kept: it comes back on its first.
  struct Case {
    const char* name;
    int mode, visible, frame;
    int restoredMode, restoredVisible, restoredFrame;
  } cases[] = {
      {"looping", Objects::Loop, 1, 1, Objects::Loop, 1, 0},
      {"finished", Objects::Finished, 1, 1, Objects::Once, 1, 0},
      {"playing once, hidden", Objects::Once, 0, 1, Objects::Once, 1, 0},
      {"stopped", Objects::Stopped, 0, 1, Objects::Stopped, 0, 0},
  };
  for (const Case& c : cases) {
    screen.stage.Clear();
    auto* character = PlaceCharacter(Objects::CharacterCenter);
    ASSERT_NE(character, nullptr);
    Objects::Animation& sparkle = *character->frontAnimations[0];
    sparkle.playMode = c.mode;
    sparkle.visible = c.visible;
    sparkle.frameIndex = c.frame;
    character->backAnimations[0]->playMode = Objects::Loop;
    SaveAndRestore();
    const auto characters = OnStage<Objects::Character>();
    ASSERT_EQ(characters.size(), 1u);
    const Objects::Animation& restored = *characters[0]->frontAnimations[0];
    EXPECT_EQ(restored.playMode, c.restoredMode) << c.name;
    EXPECT_EQ(restored.visible, c.restoredVisible) << c.name;
    EXPECT_EQ(restored.frameIndex, c.restoredFrame) << c.name;
    EXPECT_EQ(characters[0]->backAnimations[0]->playMode, Objects::Loop) << "the back list is apart";
    ASSERT_TRUE(serializer.DeleteSlot(saves.databases.saveData, 6));
  }
}

// From its own file, though the name inside it is another.
TEST_F(ObjectRestoreTest, AnAccessoryComesBackFromItsFileFlyingFromWhereItsFlightStartsWithItsJumpTarget) {
  auto* accessory = Scenario::ObjectSave::PlaceAccessory(screen.stage, "shine", Objects::CharacterLeft, 100, 50, 2, 0,
                                                         "side.qz", "寄り道", 16);
  ASSERT_NE(accessory, nullptr);
  accessory->fadeState = Controls::Accessory::Steady;
  accessory->alpha = 255;
  accessory->x = 140.0f;
  accessory->colorRightTop = 0xFF112233u;
  accessory->children[0]->playMode = Objects::Loop;
  accessory->children[0]->visible = 1;
  SaveAndRestore();

  const auto accessories = OnStage<Controls::Accessory>();
  ASSERT_EQ(accessories.size(), 1u);
  const Controls::Accessory& restored = *accessories[0];
  EXPECT_EQ(restored.objectFile, "shine");
  EXPECT_EQ(restored.name, "star");
  EXPECT_EQ(restored.layer, Objects::CharacterLeft);
  EXPECT_EQ(restored.x, 100.0f) << "from the start of its flight";
  EXPECT_EQ(restored.y, 50.0f);
  EXPECT_EQ(restored.velocityX, 2.0f);
  EXPECT_EQ(restored.jumpFile, "side.qz");
  EXPECT_EQ(restored.jumpBlock, "寄り道");
  EXPECT_EQ(restored.alpha, 255);
  EXPECT_EQ(restored.fadeState, Controls::Accessory::FadingIn);
  EXPECT_EQ(restored.colorRightTop, 0xFF112233u);
  EXPECT_EQ(restored.children[0]->playMode, Objects::Loop);
  EXPECT_EQ(restored.children[0]->visible, 1);
}

// What the stage refuses (a layer it does not have, or no layers after its scene ended)
// is deleted, not left over: the sanitizer run's leak check sees it.
TEST_F(ObjectRestoreTest, AnObjectTheStageRefusesIsDeleted) {
  using Scenario::ObjectSave;
  EXPECT_EQ(ObjectSave::PlaceFace(screen.stage, "chara", Objects::LayerCount), nullptr);
  EXPECT_EQ(ObjectSave::PlaceAccessory(screen.stage, "star", Objects::LayerCount, 0, 0, 0, 0, "", "", 16), nullptr);
  screen.stage.Shutdown();
  EXPECT_EQ(ObjectSave::PlaceCharacter(screen.stage, "chara", Objects::CharacterLeft, 1), nullptr);
  EXPECT_EQ(ObjectSave::PlaceFace(screen.stage, "chara", Objects::FaceLower), nullptr);
}

TEST_F(ObjectRestoreTest, RowsThatCannotBeBuiltAreLoggedAndSkipped) {
  ASSERT_TRUE(saves.databases.saveData.Execute(
      "INSERT INTO objectdata (id, playdata_id, layer, type, name) VALUES (1, 6, 2, 'character', 'chara'),"
      " (2, 6, 5, 'character', 'nobody'), (3, 6, 5, 'character', '../Character/chara'),"
      " (4, 6, 9, 'accessory', 'star'), (5, 6, 9, 'accessory', 'person'), (6, 6, 9, 'accessory', 'star'),"
      " (7, 6, 5, 'character', 'chara');"
      "INSERT INTO accessorydata (playdata_id, objectdata_id, movex, movey, startx, starty) VALUES"
      " (6, 5, 0, 0, 0, 0), (6, 6, 1e999, 0, 0, 0);"
      "INSERT INTO animationdata (playdata_id, objectdata_id, animindex, upper, play, loop, visible) VALUES"
      " (6, 7, 5, 0, 1, 1, 1), (6, 7, -1, 1, 1, 1, 1)"));
  serializer.LoadObjects(saves.databases.saveData, 6, screen);
  const auto characters = OnStage<Objects::Character>();
  ASSERT_EQ(characters.size(), 1u) << "only the last row builds";
  EXPECT_EQ(characters[0]->backAnimations[0]->playMode, Objects::Stopped) << "rows past the lists are skipped";
  EXPECT_TRUE(OnStage<Controls::Accessory>().empty());
  for (const char* logged : {"<set>：キャラクターは立ち絵レイヤーのみ配置可能です。(chara)",
                             "<set>：読み込みに失敗しました。(nobody)", "Content name refused",
                             "<accessory>：アクセサリーではないオブジェクトが指定されています。(person)",
                             "accessorydata: star flies at no usable speed"})
    EXPECT_NE(saves.Log().find(logged), std::string::npos) << logged;
}

}  // namespace
