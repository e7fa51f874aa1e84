/*
 * Tests Controls::Accessory. One group covers the entry and exit points of its flight and how each
 * update moves it and puts it back at the start. Another covers alpha fades, including removal
 * from an ObjectManager layer once it has faded out. The rest cover the jump hit test with the
 * hand cursor, and drawing a loaded accessory with its child animation. The flight tests set sizes
 * by hand and go through Launch; the stage tests hand ownership to an ObjectManager and watch the
 * accessory through a raw pointer.
 */
#include "controls/Accessory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/DirectXGraphics.h"
#include "graphics/GraphicsTestBase.h"
#include "input/MouseDecorater.h"
#include "objects/ObjectLoader.h"
#include "objects/ObjectManager.h"
#include "support/ContentFixtures.h"
#include "util/Delegate.h"

namespace {

using Controls::Accessory;

// A 100 x 50 accessory on a 1024 x 576 game.
class AccessoryFlightTest : public testing::Test {
protected:
  // The flight frame is the game area widened by the accessory's size on the left and top: x from
  // -100 to 1024, y from -50 to 576, as the cases show.
  AccessoryFlightTest() {
    graphics.gameWidth = 1024;
    graphics.gameHeight = 576;
    accessory.sourceRect = {0, 0, 100, 50};
  }
  // Origin and position are set together before ComputeFlightPath, which derives the flight start
  // and end points from them and the velocity.
  void Launch(float x, float y, float vx, float vy) {
    accessory.x = accessory.originX = x;
    accessory.y = accessory.originY = y;
    accessory.velocityX = vx;
    accessory.velocityY = vy;
    accessory.ComputeFlightPath();
  }

  Drawing::DirectXGraphics graphics;
  Accessory accessory;
};

struct Clicks : Controls::Control::Handler {
  // Counts each click into the caller's int, which must outlive the handler.
  explicit Clicks(int& count) : count(count) {}
  void Invoke(Controls::Control*) override { ++count; }
  int& count;
};

}  // namespace

TEST_F(AccessoryFlightTest, TheFlightEntersAndLeavesAnAccessorySizeBeyondTheScreen) {
  struct Case {
    float x, y, vx, vy;
    float startX, startY, endX, endY;
  } cases[] = {
      {500, 200, 4, 0, -100, 200, 1024, 200},
      {500, 200, -4, 0, 1024, 200, -100, 200},
      {500, 200, 0, 2, 500, -50, 500, 576},
      {300, 100, 2, 1, 0, -50, 1024, 462},
      // An origin beyond the screen widens the frame to take it in.
      {1100, 200, -4, 0, 2124, 200, -100, 200},
  };
  // For (300, 100) moving (2, 1), the left edge x = -100 is met at y = -100, above the top. So it
  // enters at the top, y = -50, where x = 300 - 2 × 150 = 0, and leaves by the right edge at y =
  // 100 + 724 / 2 = 462.
  for (const Case& c : cases) {
    Launch(c.x, c.y, c.vx, c.vy);
    EXPECT_FLOAT_EQ(accessory.flightStartX, c.startX) << c.vx << "," << c.vy;
    EXPECT_FLOAT_EQ(accessory.flightStartY, c.startY) << c.vx << "," << c.vy;
    EXPECT_FLOAT_EQ(accessory.flightEndX, c.endX) << c.vx << "," << c.vy;
    EXPECT_FLOAT_EQ(accessory.flightEndY, c.endY) << c.vx << "," << c.vy;
  }
}

TEST_F(AccessoryFlightTest, PastTheEndPointTheAccessoryComesBackInAtTheStart) {
  // From 1012 at 4 per update: 1016, 1020, then exactly 1024 on the end point, which is kept; only
  // the step past it moves the accessory back to (-100, 200).
  Launch(1012, 200, 4, 0);
  accessory.Update();
  EXPECT_FLOAT_EQ(accessory.x, 1016);
  accessory.Update();
  accessory.Update();
  EXPECT_FLOAT_EQ(accessory.x, 1024);
  accessory.Update();
  EXPECT_FLOAT_EQ(accessory.x, -100);
  EXPECT_FLOAT_EQ(accessory.y, 200);
  accessory.Update();
  EXPECT_FLOAT_EQ(accessory.x, -96);

  // 570 + 3 × 2 = 576 reaches the bottom end point; the next update puts it back at the top, -50.
  Launch(500, 570, 0, 2);
  for (int i = 0; i < 3; ++i) accessory.Update();
  EXPECT_FLOAT_EQ(accessory.y, 576);
  accessory.Update();
  EXPECT_FLOAT_EQ(accessory.y, -50);
}

TEST_F(AccessoryFlightTest, ALineThroughACornerKeepsTheFlightPointsItHad) {
  // Through the frame's top-left corner (-100, -50): the top and the left edge both meet
  // the line there, and the right edge at (1024, 512).
  Launch(0, 0, 2, 1);
  EXPECT_FLOAT_EQ(accessory.flightStartX, 0);
  EXPECT_FLOAT_EQ(accessory.flightStartY, 0);
  EXPECT_FLOAT_EQ(accessory.flightEndX, 0);
  EXPECT_FLOAT_EQ(accessory.flightEndY, 0);
  // Past that end point at once, the accessory is put back on the start point every update.
  accessory.Update();
  accessory.Update();
  EXPECT_FLOAT_EQ(accessory.x, 0);
  EXPECT_FLOAT_EQ(accessory.y, 0);

  // With no velocity the position stays at its origin.
  Launch(10, 10, 0, 0);
  accessory.Update();
  EXPECT_FLOAT_EQ(accessory.x, 10);
}

TEST_F(AccessoryFlightTest, FadesStepByAlphaAndAZeroStepIsAllAtOnce) {
  // fadeStep is still 0 here, so one update jumps straight to 255 and Steady.
  accessory.fadeState = Accessory::FadingIn;
  accessory.Update();
  EXPECT_EQ(accessory.alpha, 255);
  EXPECT_EQ(accessory.fadeState, Accessory::Steady);
  EXPECT_EQ(accessory.fadeStep, 0);

  accessory.alpha = 0;
  accessory.fadeState = Accessory::FadingIn;
  // Fifteen steps of 16 reach 240; the sixteenth would give 256, so alpha stops at 255 and the
  // fade ends.
  accessory.fadeStep = 16;
  for (int i = 0; i < 15; ++i) accessory.Update();
  EXPECT_EQ(accessory.alpha, 240);
  accessory.Update();
  EXPECT_EQ(accessory.alpha, 255);
  EXPECT_EQ(accessory.fadeState, Accessory::Steady);
}

TEST(AccessoryStage, AnAccessoryFadedOutLeavesItsStage) {
  Objects::ObjectManager stage;
  auto owned = std::make_unique<Accessory>();
  Accessory* accessory = owned.get();
  accessory->alpha = 255;
  stage.Add(std::move(owned), Objects::Mostfront);
  accessory->fadeState = Accessory::FadingOut;
  // From 255 by 100: 155, then 55; the third update would go below 0, so the stage drops the
  // accessory from its layer.
  accessory->fadeStep = 100;
  stage.UpdateAll();
  stage.UpdateAll();
  EXPECT_EQ(accessory->alpha, 55);
  stage.UpdateAll();
  // The stage owned the accessory, so the raw pointer is not used after it leaves the layer.
  EXPECT_TRUE(stage.layers[Objects::Mostfront].empty());
}

TEST(AccessoryStage, OnlyAnAccessoryWithAJumpTargetTakesAPressAndShowsTheHand) {
  Input::MouseDecorater cursor;
  Objects::ObjectManager stage;
  auto owned = std::make_unique<Accessory>();
  Accessory* accessory = owned.get();
  accessory->sourceRect = {0, 0, 20, 10};
  accessory->x = 100.7f;
  accessory->y = 50;
  accessory->offsetX = 500;  // not applied to the jump hit test
  int clicks = 0;
  accessory->AddHandler(Controls::Click, new Clicks(clicks));
  stage.Add(std::move(owned), Objects::UI);

  // (610, 55) would be on the accessory only if offsetX counted; without a jump target neither
  // this press nor a direct one clicks, and the cursor stays the arrow.
  stage.OnLButtonDown({610, 55});
  accessory->OnLButtonDown({105, 55});
  accessory->OnMouseMove({105, 55});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(cursor.state, Input::Arrow);

  accessory->jumpFile = "ev01";
  accessory->jumpBlock = "start";
  struct Case {
    int x, y, hit;
  } cases[] = {{100, 50, 1}, {119, 59, 1}, {120, 55, 0}, {110, 60, 0}, {99, 55, 0}};
  for (const Case& c : cases) EXPECT_EQ(accessory->HitTestJump({c.x, c.y}), c.hit) << c.x << "," << c.y;
  accessory->OnMouseMove({105, 55});
  EXPECT_EQ(cursor.state, Input::Hand);
  accessory->OnLButtonDown({105, 55});
  EXPECT_EQ(clicks, 1);
}

namespace {

// The fixture accessory "star": 16 x 16 orange with "twinkle" (white, then black) at (4, 4).
class AccessoryDrawTest : public GraphicsTestBase {
protected:
  void SetUp() override {
    Start(160, 120);
    TestSupport::InstallContentFixtures();
    Objects::ObjectLoader loader;
    std::unique_ptr<Objects::Object> loaded = loader.Load(TestSupport::ObjectFile("Accessory\\star.qzobj"));
    // The loaded object goes to accessory only as an Accessory; a failed cast leaves it null for
    // the assert below.
    accessory.reset(dynamic_cast<Accessory*>(loaded.release()));
    ASSERT_NE(accessory, nullptr);
  }
  Rgba DrawnAt(int x, int y) {
    // Each call draws a whole frame with the accessory alone, so a pixel left at the background
    // shows that nothing was drawn there.
    DrawFrame([&] { accessory->Draw(); });
    return TargetAt(ReadTarget(), x, y);
  }

  std::unique_ptr<Accessory> accessory;
};

}  // namespace

TEST_F(AccessoryDrawTest, DrawsItsPictureAndVisibleAnimationsInItsAlphaAndNothingAtZero) {
  accessory->x = 30;
  accessory->y = 10;  // drawn at the offset (-10, 20) from there
  EXPECT_EQ(DrawnAt(20, 30).g, 255);  // alpha 0: nothing at all
  Objects::Animation* twinkle = accessory->FindChild("twinkle");
  ASSERT_NE(twinkle, nullptr);
  // GetChild indexes the children: 0 is twinkle, and any index outside the single child gives
  // null.
  EXPECT_EQ(accessory->GetChild(0), twinkle);
  EXPECT_EQ(accessory->GetChild(1), nullptr);
  EXPECT_EQ(accessory->GetChild(-1), nullptr);
  twinkle->visible = 1;
  twinkle->playMode = Objects::Loop;
  // Even a visible looping animation is not drawn while the accessory's alpha is 0.
  EXPECT_EQ(DrawnAt(20, 30).g, 255);

  accessory->alpha = 255;
  const Rgba picture = DrawnAt(20, 30);
  EXPECT_EQ(picture.r, 255);
  EXPECT_EQ(picture.g, 128);
  EXPECT_EQ(picture.b, 0);
  EXPECT_EQ(DrawnAt(24, 34).b, 255);  // the first frame of the animation, white
  // One update moves the looping twinkle to its black frame, while the picture around it stays
  // orange.
  accessory->Update();
  EXPECT_EQ(DrawnAt(24, 34).r, 0);    // then black
  EXPECT_EQ(DrawnAt(20, 30).r, 255);

  twinkle->visible = 0;
  // Hidden, the animation leaves the picture's orange showing at (24, 34).
  EXPECT_EQ(DrawnAt(24, 34).g, 128);
}
