/*
 * Checks background movement and fades on plain objects and through the object manager. It then
 * draws a textured background to verify fade blending and on-screen position pixel by pixel. A
 * glide is started with MoveTo and advanced by Update. Fades are driven by the fade state and
 * step, and the manager drops a background whose removing fade-out reaches zero.
 */
#include "objects/Background.h"

#include "graphics/GraphicsTestBase.h"
#include "objects/ObjectManager.h"

namespace {

// Records x after each update, so a glide's starting point shows as the first entry.
std::vector<float> Glide(Objects::Background& background, int updates) {
  std::vector<float> visited;
  for (int i = 0; i < updates; ++i) {
    background.Update();
    visited.push_back(background.x);
  }
  return visited;
}

}  // namespace

TEST(Background, AGlideOfNFramesTakesNPlusOneUpdatesAlongItsCurve) {
  struct Case {
    int curve, frames;
    std::vector<float> visited;
  };
  // With 4 frames, the fifth update reaches 100. Curve 1 gives 100 * (1/4)^2 = 6.25 after one
  // step, and curve 2 gives 100 * (1 - (3/4)^2) = 43.75. Curve 7 behaves as linear, 0 frames jumps
  // at once, and -1 frames does not move at all.
  const Case cases[] = {
      {0, 4, {0, 25, 50, 75, 100, 100}},
      {1, 4, {0, 6.25f, 25, 56.25f, 100, 100}},
      {2, 4, {0, 43.75f, 75, 93.75f, 100, 100}},
      {7, 4, {0, 25, 50, 75, 100, 100}},
      {0, 0, {100, 100}},
      {0, -1, {0, 0}},
  };
  for (const Case& c : cases) {
    Objects::Background background;
    background.MoveTo({100, 40}, c.curve, c.frames);
    EXPECT_EQ(Glide(background, static_cast<int>(c.visited.size())), c.visited) << c.curve << "/" << c.frames;
    // Only a move that actually started sets y to the target's 40.
    EXPECT_EQ(background.y, c.frames >= 0 ? 40.0f : 0.0f);
  }
}

TEST(Background, FadesStopAtTheirEndsAndAFadeOutToBeRemovedLeavesTheStage) {
  Objects::Background in;
  in.alpha = 250;
  in.fadeStep = 10;
  in.fadeState = Objects::Background::FadingIn;
  in.Update();
  // 250 + 10 is clamped to 255, and the fade ends in the steady state.
  EXPECT_EQ(in.alpha, 255);
  EXPECT_EQ(in.fadeState, Objects::Background::Steady);

  Objects::ObjectManager stage;
  auto ownedKept = std::make_unique<Objects::Background>();
  Objects::Background* kept = ownedKept.get();
  kept->alpha = 5;
  kept->fadeStep = 10;
  kept->fadeState = Objects::Background::FadingOutKept;
  auto removed = std::make_unique<Objects::Background>();
  removed->alpha = 10;
  removed->fadeStep = 10;
  removed->fadeState = Objects::Background::FadingOut;
  removed->MoveTo({50, 0}, 0, 1);
  stage.Add(std::move(ownedKept), 0);
  stage.Add(std::move(removed), 0);
  // True when the layer holds only the kept background.
  auto onlyKept = [&stage, kept] { return stage.layers[0].size() == 1 && stage.layers[0].front().get() == kept; };
  stage.UpdateAll();
  // 5 - 10 clamps to 0. The kept fade-out stays in its layer, while the removing one leaves even
  // though it had a glide pending.
  EXPECT_EQ(kept->alpha, 0);
  EXPECT_TRUE(onlyKept());
  stage.UpdateAll();
  EXPECT_TRUE(onlyKept());
  // Without a board, the width is 0.
  EXPECT_EQ(kept->GetWidth(), 0);
}

namespace {

// picture.png: texel (x, y) is (x % 256, y, 50), 300 x 200.
class BackgroundPixelsTest : public GraphicsTestBase {
protected:
  void SetUp() override { Start(160, 120); }
  Rgba Pixel(int x, int y) {
    return TargetAt(Drawn([this] { stage.DrawAll(); }), x, y);
  }
  Objects::ObjectManager stage;
};

}  // namespace

TEST_F(BackgroundPixelsTest, ABackgroundFadesInOverTheStageAndGlidesOnScreen) {
  auto owned = std::make_unique<Objects::Background>();
  Objects::Background* background = owned.get();
  background->board = Boards().CreateBoardFromImage(Image("picture.png"));
  ASSERT_NE(background->board, nullptr);
  background->x = 10;
  // At 51 per step, five updates reach 255; one update gives 51 / 255 = 0.2 of the texel over the
  // white clear colour.
  background->fadeStep = 51;
  background->fadeState = Objects::Background::FadingIn;
  stage.Add(std::move(owned), Objects::BackgroundLower);

  EXPECT_EQ(Pixel(10, 0).r, 255);  // alpha 0: the white clear colour
  stage.UpdateAll();
  Rgba pixel = Pixel(40, 20);  // texel (30, 20) at 51 of 255 over white
  EXPECT_NEAR(pixel.r, 30 * 0.2 + 255 * 0.8, 1);
  EXPECT_NEAR(pixel.g, 20 * 0.2 + 255 * 0.8, 1);
  for (int i = 0; i < 4; ++i) stage.UpdateAll();
  EXPECT_EQ(background->fadeState, Objects::Background::Steady);
  pixel = Pixel(40, 20);
  EXPECT_EQ((std::array{pixel.r, pixel.g, pixel.b}), (std::array{30, 20, 50}));

  // Two frames from x 10 to 30 make the updates show 10, 20 and then 30, so screen column 40 shows
  // texel 20 and then texel 10.
  background->MoveTo({30, 0}, 0, 2);
  stage.UpdateAll();
  stage.UpdateAll();
  pixel = Pixel(40, 20);  // at x 20 now: texel (20, 20)
  EXPECT_EQ((std::array{pixel.r, pixel.g, pixel.b}), (std::array{20, 20, 50}));
  stage.UpdateAll();
  pixel = Pixel(40, 20);
  EXPECT_EQ((std::array{pixel.r, pixel.g, pixel.b}), (std::array{10, 20, 50}));
}
