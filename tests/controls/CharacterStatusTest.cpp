#include "controls/CharacterStatus.h"

#include <gtest/gtest.h>

#include "graphics/GraphicsTestBase.h"
#include "objects/BoardObject.h"
#include "objects/LayoutObject.h"
#include "support/ContentFixtures.h"

namespace {

// The fixture layout "Status": for character 1 the bar (20 x 121 at (50, 100)) and the
// hundreds, tens and ones digits (40 x 48 at (100, 100), (140, 100), (180, 100)) of the
// digit sheet, whose cell of digit d is (20 d, 200 - 20 d, 90); for character 2 a bar and
// only the ones digit.
class CharacterStatusTest : public GraphicsTestBase {
protected:
  void SetUp() override {
    Start(320, 240);
    TestSupport::InstallContentFixtures();
    layout.alpha = 255;
    layout.Load("Status");
  }
  // The three digits on the screen, read by the colour of their cells.
  std::vector<int> Shown() {
    const auto screen = Drawn([&] { layout.Draw(); });
    std::vector<int> digits;
    for (int x : {120, 160, 200}) digits.push_back(TargetAt(screen, x, 124).r / 20);
    return digits;
  }

  Objects::LayoutObject layout;
  Controls::CharacterStatus status;
};

}  // namespace

TEST_F(CharacterStatusTest, TheGaugeCountsUpOneAFrameToItsValueAndStops) {
  status.Bind(layout, 0, 57);
  ASSERT_NE(status.bar, nullptr);
  EXPECT_EQ(status.barTop, 100);
  EXPECT_EQ(status.barBottom, 221);
  EXPECT_EQ(Shown(), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(status.bar->y, 221);
  status.Update();
  EXPECT_EQ(Shown(), (std::vector<int>{0, 0, 1}));
  for (int i = 1; i < 57; ++i) status.Update();
  EXPECT_EQ(status.value, 57);
  EXPECT_EQ(Shown(), (std::vector<int>{0, 5, 7}));
  EXPECT_EQ(status.bar->y, 221 - 68);
  status.Update();
  EXPECT_EQ(status.value, 57);
}

TEST_F(CharacterStatusTest, TheBarStandsItsValueInPerCentAboveTheBottomOfItsPlace) {
  status.Bind(layout, 0, 0);
  const struct {
    int value, y;
  } cases[] = {{0, 221}, {50, 221 - 60}, {100, 100}};
  for (const auto& c : cases) {
    status.value = c.value;
    status.Refresh();
    EXPECT_EQ(status.bar->y, c.y) << c.value;
  }
  status.bar->x = 50.75f;
  status.Refresh();
  EXPECT_EQ(status.bar->x, 50);
}

TEST_F(CharacterStatusTest, ValuesBeyondThreeDigitsShowNineHundredNinetyNine) {
  status.Bind(layout, 0, 0);
  status.value = 1234;
  status.Refresh();
  EXPECT_EQ(Shown(), (std::vector<int>{9, 9, 9}));
  status.value = -5;
  status.Refresh();
  EXPECT_EQ(Shown(), (std::vector<int>{0, 0, 0}));
}

TEST_F(CharacterStatusTest, MissingObjectsAreSkipped) {
  status.Bind(layout, 1, 3);
  EXPECT_NE(status.bar, nullptr);
  EXPECT_EQ(status.digits[0], nullptr);
  EXPECT_EQ(status.digits[1], nullptr);
  EXPECT_NE(status.digits[2], nullptr);
  for (int i = 0; i < 5; ++i) status.Update();
  EXPECT_EQ(status.value, 3);

  Controls::CharacterStatus unbound;
  unbound.Bind(layout, 7, 2);  // nothing of character 8
  EXPECT_EQ(unbound.bar, nullptr);
  unbound.Update();
  unbound.Update();
  EXPECT_EQ(unbound.value, 2);
  status.Release();
  EXPECT_EQ(status.bar, nullptr);
}
