#include "controls/WordItem.h"

#include <gtest/gtest.h>

#include "controls/ControlTestSupport.h"
#include "graphics/GraphicsTestBase.h"
#include "graphics/TextureBoard.h"
#include "objects/BoardObject.h"
#include "settings/SettingManager.h"
#include "support/ContentFixtures.h"
#include "variables/SystemVariableManager.h"

namespace {

using Controls::WordItem;

// The fixture layout "Word_Box": the cursor (200 x 30, (0, 60, 200)) at (0, 0), the new
// mark (16 x 16, (255, 200, 0)) at (210, 0) and the word's place at (10, 2); the item at
// (20, 40).
class WordItemTest : public GraphicsTestBase {
protected:
  void SetUp() override {
    Start(320, 120);
    TestSupport::InstallContentFixtures();
    Setting::SettingManager::GetInstance()->system.defaultFont = {"メイリオ", 20, 0xFFFFFFFF, 0, 0, 1, 1};
    auto& variables = Variable::SystemVariableManager::GetInstance()->variables;
    variables.Add("locked", 0);
    variables.Add("unlocked", 1);
    variables.Add("read", 2);
    item.x = 20;
    item.y = 40;
    item.Initialize();
    events.Watch(item);
  }
  std::uint32_t WordColour() const { return item.content.letters.at(0)->board->vertex->colorLeftTop; }

  WordItem item;
  ControlTestSupport::EventLog events;
};

}  // namespace

TEST_F(WordItemTest, ALockedOrUnknownWordShowsTenQuestionMarks) {
  const struct {
    const char* variable;
    bool shown;
  } cases[] = {{"missing", false}, {"locked", false}, {"unlocked", true}, {"read", true}};
  for (const auto& c : cases) {
    item.unlockVariable = c.variable;
    item.SetWord("青");
    EXPECT_EQ(item.content.text, c.shown ? "青" : WordItem::kPlaceholder) << c.variable;
    EXPECT_EQ(item.content.letters.size(), c.shown ? 1u : 10u);
  }
  EXPECT_EQ(item.content.x, 10);
  EXPECT_EQ(item.content.y, 2);
}

TEST_F(WordItemTest, OnlyTheUpperHalfOfTheWordHoversAndClicks) {
  item.unlockVariable = "read";
  item.SetWord("あいう");
  const int left = 30, top = 42;
  const int half = item.content.GetHeight() / 2;
  ASSERT_GT(half, 2);
  item.OnMouseMove({left + 2, top + half - 1});
  EXPECT_EQ(WordColour(), WordItem::kHoverColour);
  item.OnMouseMove({left + 2, top + half});
  EXPECT_EQ(WordColour(), WordItem::kNormalColour);

  item.OnLButtonUp({left + 2, top + half});
  EXPECT_TRUE(events.Take().empty());
  item.OnLButtonUp({left + 2, top});
  EXPECT_EQ(events.Take(), std::vector<std::string>{"Click"});
  item.OnLButtonUp({left - 1, top});
  item.visible = 0;
  item.OnLButtonUp({left + 2, top});
  EXPECT_TRUE(events.Take().empty());
}

TEST_F(WordItemTest, TheCursorShowsOnlyWhileSelectedAndTheNewMarkAsTheOwnerSets) {
  item.unlockVariable = "read";
  item.SetWord("青");
  auto colourAt = [&](const std::vector<std::uint8_t>& screen, int x, int y) {
    const Rgba c = TargetAt(screen, x, y);
    return std::array<int, 3>{c.r, c.g, c.b};
  };
  auto screen = Drawn([&] { item.Draw(); });
  EXPECT_EQ(colourAt(screen, 215, 60), (std::array<int, 3>{255, 255, 255}));
  EXPECT_EQ(colourAt(screen, 235, 45), (std::array<int, 3>{255, 255, 255}));

  item.selected = 1;
  item.newMark->visible = 1;
  item.newMark->alpha = 255;
  screen = Drawn([&] { item.Draw(); });
  EXPECT_EQ(colourAt(screen, 215, 60), (std::array<int, 3>{0, 60, 200}));
  EXPECT_EQ(colourAt(screen, 235, 45), (std::array<int, 3>{255, 200, 0}));
  item.selected = 0;
  EXPECT_EQ(colourAt(Drawn([&] { item.Draw(); }), 215, 60), (std::array<int, 3>{255, 255, 255}));
}

TEST_F(WordItemTest, WithoutItsCursorTheItemIgnoresTheMouse) {
  item.Release();
  item.unlockVariable = "read";
  item.SetWord("青");
  item.OnMouseMove({32, 43});
  item.OnLButtonUp({32, 43});
  EXPECT_TRUE(events.Take().empty());
  EXPECT_EQ(WordColour(), WordItem::kNormalColour);
}
