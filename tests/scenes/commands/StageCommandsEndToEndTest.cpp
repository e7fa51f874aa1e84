// The stage commands run by the play screen on the sample game's scenery, on real pixels
// and the stepped clock: what each tag puts on the stage, moves along each curve, the
// camera, the gates, and a stage saved in the middle of its moves and loaded again.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "controls/Accessory.h"
#include "harness/SceneGameTest.h"
#include "io/DataBaseManager.h"
#include "io/SaveManager.h"
#include "objects/Background.h"
#include "objects/Character.h"
#include "objects/EventImage.h"
#include "objects/MovieBoard.h"
#include "scenes/ScenarioScene.h"
#include "support/ScreenPixels.h"
#include "support/SteadyStage.h"
#include "variables/PlayData.h"
#include "variables/SystemVariableManager.h"

namespace {

using Scenario::PlayMode;
using TestSupport::Rgb;

// The sample scenery (tools/orvtools/samplescenery.py and samplestage.py).
const Rgb kRoom{70, 110, 160};
// Colours the sample scenery paints. Pixel checks compare against them exactly, so any blending or
// filtering that shifts a channel fails.
const Rgb kGarden{60, 160, 70};
const Rgb kEvent{200, 120, 40};
const Rgb kBody{240, 200, 180};
const Rgb kNormalFace{120, 60, 60};
const Rgb kSmile{200, 80, 80};
const Rgb kStar{255, 220, 0};
// As the checks read them: kLeftX is the x of layer 5, kRightX that of layer 6, and kStandingY the
// y the standing layers give when none is set.
constexpr int kLeftX = 160;
constexpr int kRightX = 768;
constexpr int kStandingY = 200;

// Builds the sample-scenery game once for the suite and restarts the engine for each test. The
// helpers find objects by layer number and name, count a layer, and read single screen pixels.
class StageCommandsEndToEndTest : public SceneGameTest<Scenes::ScenarioScene> {
protected:
  static void SetUpTestSuite() { BuildGame("stage-commands", kSampleSceneryPlayScreenGame); }
  void SetUp() override { StartEngine(2); }

  Objects::ObjectManager& Stage() { return scene->objectManager; }
  template <class Kind = Objects::Object>
  Kind* On(int layer, const std::string& name) {
    // A name found with the wrong kind gives nullptr, just as a missing one does.
    return dynamic_cast<Kind*>(Stage().FindInLayer(layer, name));
  }
  std::size_t Count(int layer) { return Stage().layers[static_cast<std::size_t>(layer)].size(); }
  Objects::Character* Girl(int layer) { return On<Objects::Character>(layer, "sample_girl"); }

  // Reads the whole frame. Width and height are discarded because At assumes a 1024-wide screen.
  std::vector<std::uint8_t> Screen() {
    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;
    EXPECT_TRUE(harness->ReadScreen(pixels, width, height));
    return pixels;
  }
  Rgb At(int x, int y) {
    const std::vector<std::uint8_t> pixels = Screen();
    // Four bytes a pixel, 1024 a row. For (500, 100) the offset is (100*1024+500)*4 = 411600. The
    // bytes run blue, green, red, hence the reversed order into Rgb.
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * 1024 + x) * 4];
    return {p[2], p[1], p[0]};
  }
  // The room and, a screen to the right, the garden, after one frame.
  void PlaceBackgrounds() {
    // The garden lands one screen to the right (offsetX 1024), so the middle view still shows the
    // room.
    RunTags("<set position=\"背景下\" object=\"sample_room.png\">"
        "<set position=\"背景下\" object=\"sample_garden.png\" section=\"right, middle\">");
    harness->RunFrames(1);
  }
  // The sample character on a standing layer, faded in.
  Objects::Character* PlaceGirl(const char* layerName, int layer) {
    RunTags(std::string("<set position=\"") + layerName + "\" object=\"sample_girl\">");
    // Eight frames finish the fade-in; the first table case expects alpha 255 after them.
    harness->RunFrames(8);
    return Girl(layer);
  }
  void RunUntilSteady() {
    // Waits at most 1000 frames for every move, fade and animation to settle.
    ASSERT_TRUE(harness->RunUntil([this] { return TestSupport::SteadyStage(Stage()); }, 1000));
  }
};

// Each line changes the stage left by the lines before it; after the frames given, the
// named object stands where and as the line put it, and the screen shows it.
TEST_F(StageCommandsEndToEndTest, EachTagPutsItsPictureOnItsLayerAsTheScreenShows) {
  // The cases run in order on one stage, each changing what the cases before it left.
  struct Case {
    const char* line;
    int frames;
    const char* name;
    int layer, x, y, alpha;  // alpha -1: the object's own alpha is not what shows
    int pixelX, pixelY;
    Rgb shown;
  } cases[] = {
      {"<set position=\"背景下\" object=\"sample_room.png\">", 1, "sample_room.png", 0, 0, 0, 255, 500, 100, kRoom},
      {"<set position=\"背景下\" object=\"sample_garden.png\" section=\"right, middle\">", 1, "sample_garden.png", 0, 0,
       0, 255, 500, 100, kRoom},
      {"<set position=\"立ち絵左\" object=\"sample_girl\" type=\"表情２\">", 8, "sample_girl", 5, kLeftX, kStandingY,
       255, kLeftX + 40, kStandingY + 45, kSmile},
      {"<facechange object=\"sample_girl\" type=\"表情１\">", 1, "sample_girl", 5, kLeftX, kStandingY, 255,
       kLeftX + 40, kStandingY + 45, kNormalFace},
      {"<objectcolor object=\"sample_girl\" color=\"ff0000\">", 1, "sample_girl", 5, kLeftX, kStandingY, 255,
       kLeftX + 80, kStandingY + 150, Rgb{240, 0, 0}},
      {"<objectcolor object=\"sample_girl\" color=\"ffffff\" alpha=\"-5\">", 1, "sample_girl", 5, kLeftX, kStandingY,
       0, kLeftX + 80, kStandingY + 150, kRoom},
      {"<objectcolor object=\"sample_girl\" alpha=\"300\">", 1, "sample_girl", 5, kLeftX, kStandingY, 255,
       kLeftX + 80, kStandingY + 150, kBody},
      {"<accessory object=\"sample_star\" position=\"エフェクト上\" x=\"600\" y=\"80\">", 16, "star", 16, 600, 80, 255,
       603, 83, kStar},
      {"<set position=\"フェイス下\" object=\"sample_face\">", 8, "sample_face", 17, 40, 380, 255, 120, 400, kBody},
      {"<set position=\"イベント下\" object=\"ev01.png\">", 16, "ev01.png", 14, 0, 0, -1, 500, 100, kEvent},
  };
  // No Stage().Clear between cases, so every case's pixel also depends on the objects still
  // standing from earlier ones.
  for (const Case& c : cases) {
    RunTags(c.line);
    harness->RunFrames(c.frames);
    const Objects::Object* object = On(c.layer, c.name);
    ASSERT_NE(object, nullptr) << c.line;
    EXPECT_EQ(object->x, static_cast<float>(c.x)) << c.line;
    EXPECT_EQ(object->y, static_cast<float>(c.y)) << c.line;
    EXPECT_TRUE(c.alpha < 0 || object->alpha == c.alpha) << c.line << ": alpha " << object->alpha;
    EXPECT_EQ(At(c.pixelX, c.pixelY), c.shown) << c.line;
  }
  EXPECT_EQ(On(0, "sample_garden.png")->offsetX, 1024.0f) << "the right-hand screen";
  // Face index is the face number minus one: the last facechange set face 1, so the index is 0.
  EXPECT_EQ(Girl(5)->faceIndex, 0);
  EXPECT_EQ(Girl(5)->colorRightBottom, 0xFFFFFFu);
}

// Sections tolerate spaces around their parts. A background replaces only the object in the same
// section of its layer; a new section joins it.
TEST_F(StageCommandsEndToEndTest, AnotherBackgroundReplacesOnlyItsOwnSectionAndAMovieLoopsOnItsLayer) {
  PlaceBackgrounds();
  RunTags("<set position=\"背景下\" object=\"sample_room.png\" section=\"left , top\">");
  RunTags("<set position=\"背景下\" object=\"sample_garden.png\" section=\" right,middle\">");
  harness->RunFrames(1);
  // After the first placement there is a room in the middle and a garden on the right. Adding the
  // upper-left room and replacing the garden gives three.
  ASSERT_EQ(Count(0), 3u) << "the garden replaced the garden; the room stays; the upper-left room joined";
  // The upper-left section is one screen left and one up: (-1024, -576).
  EXPECT_EQ(On(0, "sample_room.png")->offsetX, -1024.0f) << "the last room is the upper-left one";
  EXPECT_EQ(On(0, "sample_room.png")->offsetY, -576.0f);
  RunTags("<set position=\"背景下\" object=\"sample_garden.png\" section=\"right\">");
  harness->RunFrames(1);
  // "right" alone does not match a section, so it is logged and placed in the middle, covering the
  // room at (500, 100).
  EXPECT_NE(Log().find("<set> : sectionの指定に誤りがあります(right)"), std::string::npos);
  EXPECT_EQ(At(500, 100), kGarden) << "a section that does not match is the middle screen";

  RunTags("<set position=\"背景上\" object=\"opening\">");
  harness->RunFrames(2);
  // Layer 1 takes the movie, which loops and has a board to draw on.
  auto* movie = On<Objects::MovieBoard>(1, "opening");
  ASSERT_NE(movie, nullptr);
  EXPECT_EQ(movie->loop, 1);
  EXPECT_NE(movie->board, nullptr);
  RunTags("<set position=\"背景上\" object=\"sample_room.png\">");
  harness->RunFrames(1);
  EXPECT_EQ(On(1, "opening"), nullptr) << "replaced by a picture in its section";
}

// On a layer already holding a character, the new one fades in over the old one. While skipping,
// the old one goes at once and the new one is fully shown.
TEST_F(StageCommandsEndToEndTest, ANewCharacterFadesInWhileTheOldOneFadesOutExceptWhileSkipping) {
  PlaceGirl("立ち絵右", 6);
  RunTags("<set position=\"立ち絵右\" object=\"sample_girl\" type=\"表情１２\">");
  harness->RunFrames(1);
  ASSERT_EQ(Count(6), 2u);
  // The old character stays at the front of the layer and the newcomer is appended behind it, so
  // the front entry is the one fading out.
  auto* old = dynamic_cast<Objects::Character*>(Stage().layers[6].front().get());
  auto* arriving = Girl(6);
  EXPECT_EQ(old->alpha, 245);
  EXPECT_EQ(arriving->alpha, 34);
  // 表情１２ gives index 11 even though that face does not exist.
  EXPECT_EQ(arriving->faceIndex, 11) << "kept, though the sample character has no twelfth face";
  harness->RunFrames(30);
  // After 31 frames the faded-out character has been removed.
  EXPECT_EQ(Count(6), 1u);

  scene->conductor.mode = PlayMode::SkipAll;
  RunTags("<set position=\"立ち絵右\" object=\"sample_girl\">"
      "<accessory object=\"sample_star\" position=\"背景下\">"
      "<set position=\"イベント上\" object=\"ev01.png\">");
  // RunTags has run no frame yet, so the replacement happened within the tag itself.
  EXPECT_EQ(Count(6), 1u) << "the old one is gone at once";
  EXPECT_EQ(Girl(6)->alpha, 255);
  harness->RunFrames(1);
  EXPECT_EQ(On(0, "star")->alpha, 255) << "an accessory shows after one frame";
  EXPECT_EQ(At(500, 100), kEvent) << "an event picture shows at once";
}

TEST_F(StageCommandsEndToEndTest, CheeksAnimationsAndTheEventPictureDeclaration) {
  Objects::Character* girl = PlaceGirl("立ち絵左", 5);
  ASSERT_NE(girl, nullptr);
  // visible="on" shows the cheeks. Any later cheekchange without visible hides them again.
  RunTags("<cheekchange object=\"sample_girl\" type=\"blush\" visible=\"on\">");
  EXPECT_EQ(girl->cheeks.enabled, 1);
  RunTags("<cheekchange object=\"sample_girl\" type=\"blush\">");
  EXPECT_EQ(girl->cheeks.enabled, 0) << "without visible the cheeks hide";

  // Taken before the tags run, so the same animation object is checked across play, stop and
  // restart.
  Objects::Animation& ribbon = *girl->backAnimations[0];
  RunTags("<animation object=\"sample_girl\" type=\"ribbon\" loop=\"on\">");
  EXPECT_EQ(ribbon.playMode, Objects::Loop);
  EXPECT_EQ(ribbon.visible, 1) << "the resting animation named is shown and started again";
  harness->RunFrames(15);
  RunTags("<animation object=\"sample_girl\" type=\"ribbon\" state=\"off\">");
  // Stopping rewinds to frame 0 but leaves the animation visible.
  EXPECT_EQ(ribbon.playMode, Objects::Stopped);
  EXPECT_EQ(ribbon.frameIndex, 0);
  EXPECT_EQ(ribbon.visible, 1);

  // Layer 9 supplies the y when none is given. movex is added each frame: 100 + 4 * 2.5 = 110
  // after four frames.
  RunTags("<accessory object=\"sample_star\" position=\"立ち絵中\" x=\"100\" movex=\"2.5\" jumpblock=\"寄り道\">");
  auto* star = On<Controls::Accessory>(9, "star");
  ASSERT_NE(star, nullptr);
  EXPECT_EQ(star->y, static_cast<float>(kStandingY)) << "the layer's y where none is given";
  EXPECT_EQ(star->jumpBlock, "寄り道");
  harness->RunFrames(4);
  EXPECT_FLOAT_EQ(star->x, 110.0f) << "it flies by its velocity";
  RunTags("<animation object=\"star\" type=\"glint\">");
  EXPECT_EQ(star->children[0]->playMode, Objects::Once);
  harness->RunFrames(12);
  // A once-only animation ends as Finished, not Stopped, and holds its last frame.
  EXPECT_EQ(star->children[0]->playMode, Objects::Finished) << "played once, it stays on its last frame";

  auto* variables = Variable::SystemVariableManager::GetInstance();
  auto* play = Variable::PlayData::GetInstance();
  // Declaring the picture raises its gallery value from 0 to 1, records its name, sets the page
  // from display and shows the click layout.
  RunTags("<eventgraphic name=\"ev01\" display=\"3\">");
  EXPECT_EQ(variables->GetValue("ev01"), 1) << "reached for the gallery";
  EXPECT_EQ(play->eventGraphicName, "ev01");
  EXPECT_EQ(scene->eventGraphicPage, 3);
  EXPECT_EQ(scene->cgClickLayout.visible, 1);
  variables->SetValue("ev01", 2);
  // The value is not lowered: 2 stays 2.
  RunTags("<eventgraphic name=\"ev01\">");
  EXPECT_EQ(variables->GetValue("ev01"), 2) << "a picture viewed in the gallery stays viewed";
  // Ending the event picture works even in Jump. Declaring one in Jump outside a choice's item is
  // ignored.
  scene->conductor.mode = PlayMode::Jump;
  RunTags("<eventgraphicend>");
  EXPECT_EQ(play->eventGraphicName, "") << "withdrawn even while jumping";
  EXPECT_EQ(scene->cgClickLayout.visible, 0);
  EXPECT_EQ(scene->eventGraphicPage, 0);
  RunTags("<eventgraphic name=\"ev01\">");
  EXPECT_EQ(play->eventGraphicName, "") << "not declared while jumping outside a choice's item";
}

// Characters slide from the left to the right over 60 frames (1000 ms at 60 frames a
// second), joining the right layer at once; the move takes one update more than its frames.
TEST_F(StageCommandsEndToEndTest, CharactersSlideAlongEachCurveAndArriveOnTheUpdateAfterTheirLastFrame) {
  struct Case {
    const char* curve;
    // Where the slide stands after half its frames, compared with a straight one.
    int halfway;  // -1 behind, 0 level, 1 ahead
    const char* vertical;
    int y;
  } cases[] = {{"line", 0, "", 0}, {"acc", -1, "", 0}, {"dec", 1, " vertical=\"50\"", 50}, {"curly", 0, "", 0}};
  // Where a straight slide stands after 30 frames: 29 of 60 steps done, because the move lags one
  // update. That is 160 + 608 * 29 / 60 ≈ 453.9, written from the right-hand end.
  const float straight = kRightX - (kRightX - kLeftX) * 31.0f / 60.0f;
  for (const Case& c : cases) {
    Stage().Clear();
    // The stage is cleared per curve so Girl(6) finds only this pass's character.
    ASSERT_NE(PlaceGirl("立ち絵左", 5), nullptr);
    RunTags(std::string("<move source=\"立ち絵左\" destination=\"立ち絵右\" fcurve=\"") + c.curve + "\"" + c.vertical +
        ">");
    Objects::Character* girl = Girl(6);
    ASSERT_NE(girl, nullptr) << c.curve << ": on the right layer at once";
    EXPECT_EQ(Count(5), 0u);
    harness->RunFrames(30);
    // Within 50 pixels of the straight position counts as level. acc must be more than 50 behind
    // it, dec more than 50 ahead.
    const int side = girl->x > straight + 50 ? 1 : girl->x < straight - 50 ? -1 : 0;
    EXPECT_EQ(side, c.halfway) << c.curve << ": at " << girl->x;
    // A level curve must also match the straight position to within half a pixel, so curly ends
    // its first half exactly where a line does.
    EXPECT_TRUE(c.halfway != 0 || std::abs(girl->x - straight) < 0.5f) << c.curve << ": at " << girl->x;
    harness->RunFrames(30);
    // After 60 frames the slide is not yet home; the 61st update lands it exactly on kRightX.
    EXPECT_NE(girl->x, static_cast<float>(kRightX)) << c.curve;
    harness->RunFrames(1);
    EXPECT_EQ(girl->x, static_cast<float>(kRightX)) << c.curve;
    // y ends at the vertical given, or 0 without one, even though the girl started at kStandingY.
    EXPECT_EQ(girl->y, static_cast<float>(c.y)) << c.curve;
    EXPECT_EQ(At(kRightX + 80, c.y + 150), kBody) << c.curve;
  }

  Stage().Clear();
  PlaceGirl("立ち絵左", 5);
  // speed 0 needs no frame at all.
  RunTags("<move source=\"立ち絵左\" destination=\"立ち絵右\" speed=\"0\">");
  EXPECT_EQ(Girl(6)->x, static_cast<float>(kRightX)) << "a move of no frames is there at once";
}

TEST_F(StageCommandsEndToEndTest, BackgroundsGlideKeepingTheirSectionsAndTransparentMovesLeaveTheStage) {
  PlaceBackgrounds();
  // 500 ms is 30 frames, plus the one-update lag, hence 31. Both sections move together and the
  // garden keeps its 1024 offset.
  RunTags("<move source=\"背景下\" destination=\"100, -50\" speed=\"500\">");
  harness->RunFrames(31);
  EXPECT_EQ(On(0, "sample_room.png")->x, 100.0f);
  EXPECT_EQ(On(0, "sample_room.png")->y, -50.0f);
  EXPECT_EQ(On(0, "sample_garden.png")->x, 100.0f);
  EXPECT_EQ(On(0, "sample_garden.png")->offsetX, 1024.0f);
  EXPECT_EQ(At(150, 300), kRoom);
  // With the room shifted 100 to the right, x 50 shows whatever lies behind it.
  EXPECT_NE(At(50, 300), kRoom) << "nothing left of the room";
  // A destination of one number is logged as wrong, and the layer goes straight to (0, 0).
  RunTags("<move source=\"背景下\" destination=\"100\" speed=\"0\">");
  harness->RunFrames(2);
  EXPECT_NE(Log().find("<move>：移動先の指定が不正です。(destination:100)"), std::string::npos);
  EXPECT_EQ(On(0, "sample_room.png")->x, 0.0f) << "toward (0, 0) at once";

  // 1000 ms: 255 / 60 = 4 a frame, gone on the 64th frame, on the destination layer
  // meanwhile. 10000 ms, longer than 255 frames: still 1 a frame, so that it ends.
  for (const auto& [speed, lastFrame] : {std::pair{"1000", 64}, std::pair{"10000", 255}}) {
    // Placed on layer 9 and sent to layer 4, where it waits while it fades.
    PlaceGirl("立ち絵中", 9);
    RunTags(std::string("<move source=\"立ち絵中\" destination=\"立ち絵右外\" transparent=\"on\" speed=\"") + speed +
        "\">");
    // One frame before the last it is still on layer 4; the last frame removes it.
    harness->RunFrames(lastFrame - 1);
    ASSERT_EQ(Count(4), 1u) << speed;
    harness->RunFrames(1);
    EXPECT_EQ(Count(4), 0u) << speed;
  }

  // While skipping, a transparent move removes everything at once, the background layer included.
  scene->conductor.mode = PlayMode::SkipRead;
  PlaceGirl("立ち絵中", 9);
  RunTags("<move source=\"立ち絵中\" destination=\"立ち絵右外\" transparent=\"on\">"
      "<move source=\"背景下\" destination=\"0, 0\" transparent=\"on\">");
  EXPECT_EQ(Count(9) + Count(4) + Count(0), 0u) << "gone at once while skipping";
}

// The camera pans and zooms the stage layers; the UI layer stays where it is.
TEST_F(StageCommandsEndToEndTest, TheCameraPansAndZoomsTheStageButNotTheUserInterface) {
  // Two stars: one on a stage layer, one on layer 20, which is the UI layer.
  PlaceBackgrounds();
  RunTags("<accessory object=\"sample_star\" position=\"エフェクト上\" x=\"600\" y=\"250\">"
      "<accessory object=\"sample_star\" position=\"UI\" x=\"20\" y=\"20\">");
  harness->RunFrames(16);
  EXPECT_EQ(At(603, 253), kStar);
  // The camera x is the view's centre, so 1536 - 512 = 1024 puts the right-hand screen in view.
  // The y of 288 is the middle of a 576-high screen. A speed of 60 needs 60 frames plus the lag
  // update.
  RunTags("<camera action=\"move\" x=\"1536\" y=\"288\" speed=\"60\">");
  harness->RunFrames(61);
  EXPECT_EQ(scene->movableCamera.positionX, 1024.0f);
  EXPECT_EQ(At(500, 100), kGarden) << "the right-hand screen in the middle of the view";
  EXPECT_EQ(At(603, 253), kGarden) << "the stage's star went with the stage";
  EXPECT_EQ(At(23, 23), kStar) << "the UI's star stays";

  // Reset returns the camera home on the next update.
  RunTags("<camera action=\"reset\">");
  harness->RunFrames(1);
  EXPECT_EQ(At(603, 253), kStar) << "home at the next update";
  // Twice as large about the centre (512, 288): the stage point (606, 259) shows at (700, 230).
  RunTags("<camera action=\"zoom\" scale=\"2\" speed=\"0\">");
  harness->RunFrames(1);
  EXPECT_EQ(scene->movableCamera.zoom, 2.0f);
  EXPECT_EQ(At(700, 230), kStar);
  EXPECT_EQ(At(603, 253), kRoom);
  EXPECT_EQ(At(23, 23), kStar);

  // A zoom of zero, not-a-number, infinity or below zero is refused, keeping 2.
  for (const char* refused : {"0", "nan", "inf", "-1"}) {
    RunTags(std::string("<camera action=\"zoom\" scale=\"") + refused + "\" speed=\"0\">");
    harness->RunFrames(1);
    EXPECT_EQ(scene->movableCamera.zoom, 2.0f) << refused;
  }
  // An x too large to read is refused and logged; positionX stays at the 0 left by the reset.
  RunTags("<camera action=\"move\" x=\"99999999999\" speed=\"0\">");
  harness->RunFrames(1);
  EXPECT_EQ(scene->movableCamera.positionX, 0.0f);
  for (const char* logged : {"Camera: zoom 0 refused", "Camera: zoom -1 refused", "<camera>：x、y、scaleの値が不正です。"})
    EXPECT_NE(Log().find(logged), std::string::npos) << logged;
}

// In Jump outside a choice's item, none of these tags changes the stage. Inside an item they all
// apply except the camera, which stays at zoom 1.
TEST_F(StageCommandsEndToEndTest, WhileJumpingOnlyAChoicesItemChangesTheStageAndTheCameraNever) {
  PlaceBackgrounds();
  PlaceGirl("立ち絵左", 5);
  scene->conductor.mode = PlayMode::Jump;
  const char* const lines =
      "<set position=\"立ち絵右\" object=\"sample_girl\"><facechange object=\"sample_girl\" type=\"表情２\">"
      "<objectcolor object=\"sample_girl\" alpha=\"10\"><accessory object=\"sample_star\" position=\"UI\">"
      "<move source=\"背景下\" destination=\"5, 5\" speed=\"0\"><camera action=\"zoom\" scale=\"2\" speed=\"0\">";
  RunTags(lines);
  harness->RunFrames(1);
  // Layers 6 and 20 would hold the new character and the UI accessory.
  EXPECT_EQ(Count(6) + Count(20), 0u);
  EXPECT_EQ(Girl(5)->faceIndex, 0);
  EXPECT_EQ(Girl(5)->alpha, 255);
  EXPECT_EQ(On(0, "sample_room.png")->x, 0.0f);

  scene->conductor.inSelectItem = 1;
  RunTags(lines);
  harness->RunFrames(1);
  // Inside the item, the set on 立ち絵右 and the accessory on UI each add one object.
  EXPECT_EQ(Count(6), 1u);
  EXPECT_EQ(Count(20), 1u);
  EXPECT_EQ(Girl(5)->faceIndex, 1);
  EXPECT_EQ(Girl(5)->alpha, 10);
  EXPECT_EQ(On(0, "sample_room.png")->x, 5.0f);
  EXPECT_EQ(scene->movableCamera.zoom, 1.0f) << "the camera never runs while jumping";
}

// Each wrong tag is logged, and after all of them the stage stands exactly as it was placed.
TEST_F(StageCommandsEndToEndTest, WrongAttributesAreLoggedAndChangeNothing) {
  PlaceBackgrounds();
  PlaceGirl("立ち絵左", 5);
  struct Case {
    const char* line;
    const char* logged;
  } cases[] = {
      {"<set object=\"sample_room.png\">", "<set> : positionとobjectの指定が必要です。"},
      {"<facechange object=\"nobody\" type=\"表情１\">", "<facechange>：キャラクターが見つかりません。(nobody)"},
      {"<facechange object=\"sample_girl\" type=\"表情100\">", "<facechange>：無効なインデックスが指定されました。(表情100)"},
      {"<cheekchange object=\"sample_girl\" type=\"blush\" visible=\"yes\">",
       "<cheekchange>：visibleに不明な値が指定されました。yes)"},
      {"<cheekchange object=\"sample_room.png\" type=\"blush\">", "<cheekchange>：キャラクターではありません。(sample_room.png)"},
      {"<objectcolor object=\"sample_girl\" color=\"ff0000 00ff00\" alpha=\"10\">",
       "<objectcolor>：色指定に誤りがあります。(ff0000 00ff00)"},
      {"<move source=\"舞台\" destination=\"立ち絵右\">", "<move>：不明なレイヤーです。(src:舞台)"},
      {"<move source=\"立ち絵左\" destination=\"立ち絵右\" speed=\"-5\">", "<move>：speedの値が不正です。(-5)"},
      {"<camera action=\"zoom\" scale=\"2\">", "<camera>：speedの指定が必要です。"},
      {"<camera action=\"pan\" speed=\"1\">", "<action>：不明なactionです。(pan)"},
      {"<accessory object=\"sample_star\" position=\"舞台\">", "<accessory>：不明なレイヤーです。(舞台)"},
      {"<accessory object=\"sample_star\" position=\"UI\" movex=\"inf\">", "<accessory>：位置または移動量の値が不正です。"},
      {"<accessory object=\"../Character/sample_girl\" position=\"UI\">",
       "<accessory>：読み込みに失敗しました(../Character/sample_girl)"},
      {"<animation object=\"sample_girl\" type=\"wave\">", "<animation>：指定のアニメーションが存在しません。(wave)"},
      {"<eventgraphic display=\"1\">", "<eventgraphic>：nameの指定が必要です。"},
  };
  // Each log is searched for its own message. The stage checks come only after every case has run.
  for (const Case& c : cases) {
    RunTags(c.line);
    harness->RunFrames(1);
    EXPECT_NE(Log().find(c.logged), std::string::npos) << c.line;
  }
  // Neither the UI layer nor a position that names no layer takes a background.
  RunTags("<set position=\"UI\" object=\"sample_room.png\"><set position=\"どこでもない\" object=\"sample_room.png\">");
  harness->RunFrames(1);
  EXPECT_EQ(Count(20), 0u);
  // The room and the garden remain and the girl is untouched: no colour, face or move from the
  // wrong tags reached her.
  EXPECT_EQ(Count(0), 2u);
  EXPECT_EQ(Count(5), 1u);
  EXPECT_EQ(Count(6), 0u);
  EXPECT_EQ(Girl(5)->alpha, 255) << "a wrong colour applies no alpha either";
  EXPECT_EQ(Girl(5)->faceIndex, 0);
  EXPECT_EQ(Girl(5)->x, static_cast<float>(kLeftX));
}

// Saved in the middle of moves, fades and animations: once the moves have ended, the
// loaded stage looks like the one that went on. The message window is open, as in every
// play the player saves.
TEST_F(StageCommandsEndToEndTest, AStageSavedInTheMiddleOfItsMovesLoadsPixelForPixel) {
  // Sets up cheeks, tint, animations, a face picture and a star, then four frames later starts
  // three moves of different curves and a transparent leave, and saves 20 frames into them.
  RunTags("<textbox>"
      "<set position=\"背景下\" object=\"sample_room.png\">"
      "<set position=\"背景下\" object=\"sample_garden.png\" section=\"right, middle\">"
      "<set position=\"立ち絵左\" object=\"sample_girl\" type=\"表情２\">"
      "<set position=\"立ち絵中\" object=\"sample_girl\">"
      "<set position=\"フェイス下\" object=\"sample_face\">"
      "<accessory object=\"sample_star\" position=\"エフェクト上\" x=\"600\" y=\"80\">"
      "<cheekchange object=\"sample_girl\" type=\"blush\" visible=\"on\">"
      "<objectcolor object=\"sample_face\" color=\"ffe0e0\">"
      "<animation object=\"star\" type=\"glint\">"
      "<animation object=\"sample_girl\" type=\"ribbon\">");
  harness->RunFrames(4);
  RunTags("<move source=\"立ち絵左\" destination=\"立ち絵右\" fcurve=\"dec\">"
      "<move source=\"背景下\" destination=\"-100, 20\" speed=\"2000\" fcurve=\"acc\">"
      "<move source=\"立ち絵中\" destination=\"立ち絵右外\" transparent=\"on\">");
  harness->RunFrames(20);
  auto* saves = IO::SaveManager::GetInstance();
  // Saved to slot 3.
  ASSERT_TRUE(saves->Save(3, *scene));
  // The tags ran from no script; the save resumes in one that holds where it stands.
  std::ofstream(folder + "/Resource/Scenario/stage_hold.qz") << "<test>\n";
  // Points slot 3 at the one-tag script so the load resumes at its first line.
  ASSERT_TRUE(IO::DataBaseManager::GetInstance()->saveData.Execute(
      "UPDATE playdata SET scriptfile = 'stage_hold', scriptline = 0 WHERE id = 3"));
  // 130 frames outlast every move started, the 2000 ms background move included, before the screen
  // is captured.
  harness->RunFrames(130);
  RunUntilSteady();
  const std::vector<std::uint8_t> wentOn = Screen();
  EXPECT_EQ(At(kRightX + 80, 150), kBody) << "the character where its move ended";

  // Clears the stage so that a matching screen after the load can only come from the save.
  scene->ClearStage();
  harness->RunFrames(1);
  ASSERT_NE(Screen(), wentOn);
  // The load restores the stage mid-move, and the same frames let the moves finish before the
  // comparison.
  ASSERT_TRUE(saves->Load(*scene, 3));
  harness->RunFrames(130);
  RunUntilSteady();
  // Layers 9 and 4 are where the transparent move's character started and was heading. The loaded
  // stage holds it on neither.
  EXPECT_EQ(Count(4) + Count(9), 0u) << "the character leaving was not kept";
  EXPECT_TRUE(Screen() == wentOn) << "the loaded stage differs";
}

}  // namespace
