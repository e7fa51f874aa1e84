// The place caption of the sample game (tools/orvtools/sampleending.py) on the play screen,
// on real pixels and the stepped clock: the tiles roll in and come to rest upright, the
// frame fades in after them and the letters after the frame, the hold, the fade-out and
// the removal, a caption replacing another, and the modes that show none.
#include "game/objects/Place.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "graphics/TextureBoard.h"
#include "harness/SceneGameTest.h"
#include "scenes/ScenarioScene.h"
#include "support/ScreenPixels.h"

namespace {

using Scenario::PlayMode;
using TestSupport::Rgb;

// The sample caption: the tile template at (20, 62), 32 x 44 with a 3-pixel rim; the frame.
constexpr int kTileX = 20, kTileY = 62, kTile = 32, kTileHeight = 44;
// Tile fill and rim colours. The rim is sampled 1 pixel inside the top-left corner and the fill at
// (6, 40), so both samples land correctly only when the tile stands upright.
const Rgb kTileColour{230, 170, 60};
const Rgb kTileRim{255, 230, 160};
// Five double-byte characters.
const char* const kName = "中庭の噴水";

// The game is built once for the suite, and each test starts a fresh engine.
class PlaceEndToEndTest : public SceneGameTest<Scenes::ScenarioScene> {
protected:
  static void SetUpTestSuite() { BuildGame("place-caption", kSamplePlayScreenGame); }
  void SetUp() override { StartEngine(2); }

  // Returns null once the caption has been removed.
  Objects::Place* Caption() {
    return dynamic_cast<Objects::Place*>(scene->objectManager.FindInLayer(Objects::Place::kLayer, "__place__"));
  }
  // Counts by object name, so a replaced caption that still lingers in the layer would show up as
  // 2.
  int Captions() {
    int count = 0;
    for (const auto& object : scene->objectManager.layers[Objects::Place::kLayer])
      count += object->name == Objects::Place::kObjectName ? 1 : 0;
    return count;
  }
  TestSupport::ScreenPixels Screen() {
    TestSupport::ScreenPixels screen;
    EXPECT_TRUE(harness->ReadScreen(screen.pixels, screen.width, screen.height));
    return screen;
  }
  // Reads only the first letter; it assumes the caption has at least one letter.
  int LetterAlpha() { return Caption()->nameText.letters.front()->GetAlpha(); }
  // Mode and inSelectItem are restored after the tag, so later frames run in normal play.
  void Place(const std::string& placeName, PlayMode mode = PlayMode::Normal, int inSelectItem = 0) {
    scene->conductor.mode = mode;
    scene->conductor.inSelectItem = inSelectItem;
    RunTags("<place name=\"" + placeName + "\">");
    scene->conductor.mode = PlayMode::Normal;
    scene->conductor.inSelectItem = 0;
  }
};

TEST(PlaceTest, CharactersCountOnceAndTilesStartAtTheAngleThatBringsThemToRestUpright) {
  const struct {
    const char* text;
    int count;
  } counts[] = {{"", 0}, {"abc", 3}, {"中庭", 2}, {"Cafe 月あかり", 9}, {"ab\x82", 3}, {"\x82", 1}};
  for (const auto& c : counts) EXPECT_EQ(Objects::Place::CountCharacters(c.text), c.count) << c.text;
  // Each 4-pixel step from -32 turns a tile by 20 degrees. For a target of 100 that is (100 + 32)
  // / 4 = 33 steps, and 60 + 660 = 720, a whole number of turns.
  EXPECT_EQ(Objects::Place::StartAngle(100), 60);
  // A target of -32 needs no steps, so the tile starts at 360.
  EXPECT_EQ(Objects::Place::StartAngle(-32), 360);
  for (int target : {-20, 0, 20, 64, 108, 152, 1000}) {
    const int steps = (target + 32) / 4;
    EXPECT_EQ((Objects::Place::StartAngle(target) + 20 * steps) % 360, 0) << target;
  }
}

TEST_F(PlaceEndToEndTest, TilesRollInUprightThenTheFrameThenTheLettersAndTheCaptionLeavesAfterItsHold) {
  const TestSupport::ScreenPixels before = Screen();
  Place(kName);
  Objects::Place* caption = Caption();
  ASSERT_NE(caption, nullptr);
  ASSERT_EQ(caption->tiles.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(caption->tiles[static_cast<std::size_t>(i)]->targetX, kTileX + kTile * i);
    EXPECT_EQ(caption->tiles[static_cast<std::size_t>(i)]->board->x, -32);
  }
  // The last tile needs (20 + 128 + 32) / 4 = 45 steps. Until every tile is home, the frame and
  // the letters stay invisible.
  const int lastSteps = (kTileX + kTile * 4 + 32) / 4;
  for (int frame = 1; frame <= lastSteps; ++frame) {
    harness->RunFrames(1);
    EXPECT_EQ(caption->layout.alpha, 0) << "frame " << frame;
    EXPECT_EQ(LetterAlpha(), 0);
  }
  for (const auto& tile : caption->tiles) {
    EXPECT_EQ(tile->board->x, tile->targetX);
    EXPECT_EQ(tile->angle, 0);
    EXPECT_EQ(tile->board->rotationZ, 0.0f);
  }
  harness->RunFrames(1);
  // The frame fades in by 16 per update; after 16 updates it reaches 256 and is held at 255.
  EXPECT_EQ(caption->layout.alpha, 16);
  harness->RunFrames(15);
  EXPECT_EQ(caption->layout.alpha, 255);
  // The letters follow the same 16-per-update ramp and finish 15 updates later.
  EXPECT_EQ(LetterAlpha(), 16) << "the letters start in the frame the frame is whole";
  harness->RunFrames(15);
  EXPECT_EQ(LetterAlpha(), 255);

  const TestSupport::ScreenPixels shown = Screen();
  for (int i = 0; i < 5; ++i) {
    const int left = kTileX + kTile * i;
    EXPECT_EQ(shown.At(left + 1, kTileY + 1), kTileRim) << "tile " << i << " stands upright";
    EXPECT_EQ(shown.At(left + 6, kTileY + 40), kTileColour) << "tile " << i;
  }
  const auto letter = [](const Rgb& p) { return p.r > 240 && p.g > 240 && p.b > 240; };
  EXPECT_GT(shown.Count(kTileX, kTileY, kTileX + 5 * kTile, kTileY + kTileHeight, letter), 100) << "white letters";
  EXPECT_NE(shown.At(400, 80), before.At(400, 80)) << "the frame";

  // After this, the hold has ended and the caption is vanishing.
  harness->RunFrames(1, 10000);
  EXPECT_EQ(caption->state, Objects::Place::Vanishing);
  int frames = 0;
  // The cap of 30 bounds the wait. The frame's alpha is still above 0 on every update until
  // removal.
  while (Caption() && frames < 30) {
    EXPECT_GT(caption->layout.alpha, 0);
    harness->RunFrames(1);
    ++frames;
  }
  EXPECT_EQ(Caption(), nullptr);
  EXPECT_EQ(frames, 19) << "letters lose 14 a frame; the frame, at 8, still shows when the caption goes";
}

// The sample script's captions (PLACE_NAMES of tools/orvtools/sampleending.py): the tiles under the name
// end where its letters end, within a tile.
TEST_F(PlaceEndToEndTest, TheSampleCaptionsTilesEndWithTheirNames) {
  for (const char* name : {"Park 夕暮れの庭", "Cafe 月あかり"}) {
    SCOPED_TRACE(name);
    Place(name);
    harness->RunFrames(150);
    Objects::Place* caption = Caption();
    ASSERT_NE(caption, nullptr);
    ASSERT_EQ(LetterAlpha(), 255);
    // ADV_place is the tile template in the caption's layout; its width is the width of one tile.
    Objects::Object* tile = caption->layout.Find("ADV_place");
    ASSERT_NE(tile, nullptr);
    // The tiles end at the last tile's home x plus one tile width; the name ends at the text's x
    // plus its drawn width.
    const int tilesEnd = caption->tiles.back()->targetX + tile->GetWidth();
    const int nameEnd = static_cast<int>(caption->nameText.x) + caption->nameText.GetWidth();
    EXPECT_LT(std::abs(tilesEnd - nameEnd), tile->GetWidth())
        << "the tiles end at " << tilesEnd << ", the name at " << nameEnd;
    // The screenshot is named by the first letter of the caption: C gives cafe, anything else
    // park.
    Shoot(std::string("place-caption-") + (name[0] == 'C' ? "cafe" : "park"));
  }
}

TEST_F(PlaceEndToEndTest, ASecondCaptionReplacesTheFirstAtTheEndOfTheFrame) {
  Place(kName);
  harness->RunFrames(60);
  Objects::Place* first = Caption();
  Place("Cafe 月あかり");
  Objects::Place* second = Caption();
  ASSERT_NE(second, first);
  // Nine tiles, one for each character of the new name.
  EXPECT_EQ(second->tiles.size(), 9u);
  harness->RunFrames(1);
  // The old caption leaves only at the end of the next update.
  EXPECT_EQ(Captions(), 1);
  EXPECT_EQ(Caption(), second);
  // The new caption has already taken one 4-pixel step: -32 + 4 = -28.
  EXPECT_EQ(second->tiles.front()->board->x, -28) << "from its first step";
}

TEST_F(PlaceEndToEndTest, SkippingJumpingAndAChoicesItemShowNothingAndLeaveTheCaptionAlone) {
  Place(kName);
  harness->RunFrames(1);
  Objects::Place* shown = Caption();
  const struct {
    PlayMode mode;
    int inSelectItem;
  } cases[] = {{PlayMode::SkipRead, 0}, {PlayMode::SkipAll, 0}, {PlayMode::Jump, 0}, {PlayMode::Jump, 1},
               {PlayMode::Normal, 1}};
  // None of these modes creates a caption, and none of them removes the shown one.
  for (const auto& c : cases) Place("別の場所", c.mode, c.inSelectItem);
  // An empty name behaves the same way.
  Place("");
  harness->RunFrames(1);
  EXPECT_EQ(Captions(), 1);
  EXPECT_EQ(Caption(), shown);
}

}  // namespace
