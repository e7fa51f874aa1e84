/*
 * Checks the glossary and event-graphic managers against a read-only game database written into a
 * temporary game folder. SetUp writes two system variables and three tips rows, opens the file,
 * initialises the system variable manager from it and loads the tips. The tests then read
 * TipsManager's map, keyed by variable name, and check through that same system variable manager
 * the values left by MarkWordSeen and EventGraphicManager::OnImageShown.
 */
#include "gamedata/TipsManager.h"

#include <gtest/gtest.h>

#include "gamedata/EventGraphicManager.h"
#include "sqlite/Connection.h"
#include "support/GameFolder.h"
#include "variables/SystemVariableManager.h"

namespace {

class GlossaryAndEventGraphics : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(folder.WriteGameDatabase("gamedata.qzed", false, R"({
      "systemvariable": [["other", 0], ["ev01", 0]],
      "tips": [[1, "あ", "一番", "先の説明", "辞書_A"], [2, "い", "二番", "後の説明", "辞書_A"],
               [3, "う", "語", "説明", "辞書_B"]]})"));
    ASSERT_TRUE(gameData.Open(folder.ExecutableFile("gamedata.qzed").c_str(), SQLite::Connection::kReadOnly));
    system.Initialize(gameData);
    tips.Load(gameData);
  }

  TestSupport::GameFolder folder;
  SQLite::Connection gameData;
  Variable::SystemVariableManager system;
  GameData::TipsManager tips;
  GameData::EventGraphicManager eventGraphics;
};

// Two rows share 辞書_A and the map keeps the first (id 1), so three rows give two entries.
TEST_F(GlossaryAndEventGraphics, FirstRowOfAVariableNameWins) {
  ASSERT_EQ(tips.tips.size(), 2u);
  const auto& tip = *tips.tips.at("辞書_A");
  EXPECT_EQ(tip.kanatype, 1);
  EXPECT_EQ(tip.kana, "あ");
  EXPECT_EQ(tip.word, "一番");
  EXPECT_EQ(tip.explain, "先の説明");
}

TEST_F(GlossaryAndEventGraphics, MarkWordSeenRaisesOnlyLockedEntries) {
  struct Case {
    int start, expected;
  } cases[] = {{0, 1}, {1, 1}, {2, 2}};
  for (const Case& c : cases) {
    *system.variables.Find("辞書_A") = c.start;
    tips.MarkWordSeen("辞書_A");
    EXPECT_EQ(system.GetValue("辞書_A"), c.expected) << c.start;
  }
  // "other" is a variable with no tips row, and the empty name matches nothing; neither changes a
  // value.
  tips.MarkWordSeen("other");
  tips.MarkWordSeen("");
  EXPECT_EQ(system.GetValue("other"), 0);
}

TEST_F(GlossaryAndEventGraphics, OnlyRegisteredPngPicturesUnlockTheirFlag) {
  eventGraphics.OnImageShown("ev01.png");
  EXPECT_EQ(system.GetValue("ev01"), 0) << "the registry starts empty";
  // operator[] registers ev01 with a default entry; before this line, showing ev01.png changed
  // nothing.
  eventGraphics.entries["ev01"];
  // Only the exact lower-case ".png" name of a registered picture counts. Upper case, a missing or
  // different extension, and an empty stem all fail.
  for (const char* name : {"ev01.PNG", "ev01", ".png", "ev01.jpg"}) {
    eventGraphics.OnImageShown(name);
    EXPECT_EQ(system.GetValue("ev01"), 0) << name;
  }
  eventGraphics.OnImageShown("ev01.png");
  EXPECT_EQ(system.GetValue("ev01"), 1);
  *system.variables.Find("ev01") = 2;
  // A value already above 1 is kept: 2 stays 2.
  eventGraphics.OnImageShown("ev01.png");
  EXPECT_EQ(system.GetValue("ev01"), 2);
}

}  // namespace
