#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "harness/ScreenGameTest.h"
#include "scenes/WordScene.h"
#include "variables/SystemVariableManager.h"

namespace {

using TestSupport::Rgb;

// tools/orvtools/samplescreens.py: the layouts "Word" and "Word_Box" and their colours; the
// first tab holds eleven words (藍, 茜, 浅葱, ...), the second one (青).
constexpr Rgb kCursor{40, 90, 160}, kNewMark{250, 60, 60}, kListTrack{50, 50, 60}, kListThumb{220, 220, 230};
// The open tab's letters, dark on its light ground.
constexpr Rgb kOpenTabInk{36, 24, 16};

int SlotTop(int slot) { return 70 + 30 * (slot - 1); }
Input::Point OnWord(int slot) { return {53, SlotTop(slot) + 4}; }
Input::Point OnNewMark(int slot) { return {268, SlotTop(slot) + 12}; }
Input::Point OnCursor(int slot) { return {220, SlotTop(slot) + 14}; }

class WordSceneEndToEndTest : public ScreensTest::ScreenTest<Scenes::WordScene> {
protected:
  static void SetUpTestSuite() { BuildGame("word-game", ScreensTest::kBuildGame); }

  // Starts the game with the words' flags as given, then opens the glossary.
  void OpenWith(const std::vector<std::pair<std::string, int>>& flags) {
    StartEngine(2);
    for (const auto& [name, value] : flags) Variables().SetValue(name, value);
    Push("WordScene");
    MoveTo(900, 300);
  }
  static Variable::SystemVariableManager& Variables() { return *Variable::SystemVariableManager::GetInstance(); }
  using ScreenTest::At;
  Rgb At(const Input::Point& point) { return ScreenTest::At(point.x, point.y); }
  void Click(const Input::Point& point) {
    ClickAt(point.x, point.y);
    MoveTo(900, 300);
  }
  // Pixels of the opened word's title line that are not the empty panel under it.
  int TitleInk() {
    const Rgb empty = ScreenTest::At(985, 65);
    int ink = 0;
    for (int y = 72; y < 110; y += 2)
      for (int x = 362; x < 600; x += 2) ink += ScreenTest::At(x, y) == empty ? 0 : 1;
    return ink;
  }
  void DragThumb(int fromY, int toY) {
    MoveTo(306, fromY);
    harness->input->PressButton(0);
    Frames(1);
    MoveTo(306, toY);
    harness->input->ReleaseButton(0);
    Frames(2);
  }
};

TEST_F(WordSceneEndToEndTest, LockedNewAndViewedWords) {
  OpenWith({{"TIPS_藍", 0}, {"TIPS_茜", 1}, {"TIPS_浅葱", 2}});
  EXPECT_EQ(screen->items[0].content.text, Controls::WordItem::kPlaceholder);
  EXPECT_EQ(screen->items[1].content.text, "茜");
  EXPECT_NE(At(OnNewMark(1)), kNewMark);
  EXPECT_EQ(At(OnNewMark(2)), kNewMark);
  EXPECT_NE(At(OnNewMark(3)), kNewMark);

  Click(OnWord(1));
  EXPECT_EQ(TitleInk(), 0) << "a locked word opens nothing";
  EXPECT_EQ(Variables().GetValue("TIPS_藍"), 0);

  Click(OnWord(2));
  EXPECT_GT(TitleInk(), 0);
  EXPECT_EQ(screen->explanationText.text, "夕焼けの色。");
  // Every tab carries its word, white, or dark on the open tab.
  const auto ink = [](const Rgb& c) { return (c.r == 255 && c.g == 255 && c.b >= 160) || c == kOpenTabInk; };
  for (int tab = 0; tab < 11; ++tab) EXPECT_GT(Shown().Count(40 + 56 * tab, 20, 88 + 56 * tab, 44, ink), 5) << tab;
  std::filesystem::create_directories(ORVANE_TEST_OUTPUT "/screens");
  EXPECT_TRUE(harness->SaveScreenPng(ORVANE_TEST_OUTPUT "/screens/glossary.png"));
  EXPECT_EQ(Variables().GetValue("TIPS_茜"), 2);
  EXPECT_NE(At(OnNewMark(2)), kNewMark);
  EXPECT_EQ(At(OnCursor(2)), kCursor);
  EXPECT_NE(At(OnCursor(3)), kCursor);

  Click(OnWord(1));
  EXPECT_EQ(TitleInk(), 0) << "a locked word clears the opened one";
  EXPECT_EQ(screen->explanationText.text, "");

  Click(OnWord(3));
  EXPECT_EQ(screen->titleText.text, "浅葱");
  EXPECT_EQ(Variables().GetValue("TIPS_浅葱"), 2);
}

TEST_F(WordSceneEndToEndTest, ElevenWordsScrollAndTheHighlightFollowsTheOpenedWord) {
  OpenWith({{"TIPS_藍", 2}, {"TIPS_茜", 2}});
  EXPECT_EQ(At(306, 90), kListThumb);
  Click(OnWord(2));
  ASSERT_EQ(screen->selectedTip, 1);

  DragThumb(90, 90 + 260);
  EXPECT_EQ(screen->firstShown, 1);
  EXPECT_EQ(screen->items[0].content.text, "茜");
  EXPECT_EQ(At(OnCursor(1)), kCursor) << "the opened word moved up a slot";
  EXPECT_NE(At(OnCursor(2)), kCursor);

  DragThumb(90 + 260, 90);
  EXPECT_EQ(screen->firstShown, 0);
  EXPECT_EQ(At(OnCursor(2)), kCursor);

  Click({120, 32});  // the second tab: one word, no thumb, nothing opened
  Frames(20);
  EXPECT_EQ(screen->tips.size(), 1u);
  EXPECT_EQ(At(306, 90), kListTrack);
  EXPECT_EQ(screen->selectedTip, -1);
  EXPECT_FALSE(screen->items[1].visible);
  EXPECT_NE(At(OnCursor(2)), kCursor);
}

// The first tab is open; the second under the pointer looks neither open nor at rest.
TEST_F(WordSceneEndToEndTest, ATabUnderThePointerLooksApartFromTheOpenOne) {
  OpenWith({});
  ExpectPointerLookOfItsOwn({40, 20, 48, 24}, {96, 20, 48, 24}, {900, 300});
}

}  // namespace
