/*
 * Checks Text, a row of letters: how it lays letters out with a pen and how it reveals and fades
 * them on the engine clock. A fake clock supplies the time, and the message speed preference picks
 * the reveal interval. AddLetter queues a letter invisible, to be revealed and faded in by Update.
 * SetText splits a whole string and shows it opaque at once. The tests also cover the size of the
 * letter span, Backspace, the completion test, drawing under a parent matrix and letters styled
 * from a font record.
 */
#include "objects/Text.h"

#include <gtest/gtest.h>

#include "graphics/GraphicsTestBase.h"
#include "platform/system/Clock.h"
#include "settings/SettingRecords.h"
#include "variables/Preference.h"

namespace {

using Platform::FontKey;
using Objects::Text;
using Objects::TextLetter;

const FontKey kKey("メイリオ", 22);
const Platform::LetterStyle kStyle{.font = kKey, .foreColour = 0xFFFFFFu, .lineColour = 0x404040u};

class TextTest : public GraphicsTestBase {
protected:
  void SetUp() override { Start(320, 180); }

  static void SetMessageSpeed(int speed) { Variable::Preference::GetInstance()->messagespeed = speed; }
  static void Add(Text& text, const std::string& character) {
    text.AddLetter(character, kStyle);
  }
  static void Set(Text& text, const std::string& value) {
    text.SetText(value, kStyle);
  }
  static std::vector<int> Alphas(const Text& text) {
    std::vector<int> alphas;
    for (const auto& letter : text.letters) alphas.push_back(letter->GetAlpha());
    return alphas;
  }
  // A letter with a blank board of the given size, as if rendered.
  void AddBoardLetter(Text& text, int x, int y, int width, int height) {
    auto letter = std::make_unique<TextLetter>();
    letter->board = Boards().CreateBlankBoard(width, height, 1);
    letter->x = x;
    letter->y = y;
    text.letters.push_back(std::move(letter));
  }

  // The engine clock the reveal intervals are measured on, starting at 5000.
  Platform::FakeClock clock{5000};
};

TEST_F(TextTest, AtMessageSpeedZeroEveryLetterIsRevealedAtOnceAndFadesInByItsStep) {
  // Speed 0 and speed 4 both reveal every letter on the first update and never set lastRevealTime.
  for (int speed : {0, 4}) {
    SetMessageSpeed(speed);
    Text text;
    text.Initialize();
    for (int i = 0; i < 30; ++i) Add(text, "a");
    EXPECT_EQ(Alphas(text), std::vector<int>(30, 0));
    EXPECT_EQ(text.IsComplete(), 0);
    text.Update();
    EXPECT_EQ(text.revealed, 30);
    EXPECT_EQ(text.lastRevealTime, 0u);
    for (int i = 0; i < 10; ++i) text.Update();
    // Alpha climbs by 24 per update and is capped at 255 on the last step.
    EXPECT_EQ(Alphas(text), std::vector<int>(30, 240)) << speed;
    EXPECT_EQ(text.IsComplete(), 0);
    text.Update();
    EXPECT_EQ(Alphas(text), std::vector<int>(30, 255)) << speed;
    EXPECT_EQ(text.IsComplete(), 1);
  }
}

TEST_F(TextTest, AtASlowSpeedOneLetterIsRevealedPerIntervalOnTheEngineClock) {
  struct Case {
    int speed;
    std::uint32_t interval;
  };
  // Speeds 1, 2 and 3 reveal one letter every 20, 100 and 200 ms. The clock moves 1 ms per frame,
  // and each update may reveal at most one letter.
  for (const Case c : {Case{1, 20}, Case{2, 100}, Case{3, 200}}) {
    SetMessageSpeed(c.speed);
    Text text;
    text.Initialize();
    for (int i = 0; i < 4; ++i) Add(text, "a");
    std::vector<std::uint32_t> revealTimes;
    const std::uint32_t start = clock.Now();
    for (int frame = 0; frame < 1000 && text.revealed < 4; ++frame) {
      clock.Advance(1);
      const int before = text.revealed;
      text.Update();
      ASSERT_LE(text.revealed, before + 1);
      if (text.revealed > before) revealTimes.push_back(clock.Now() - start);
    }
    EXPECT_EQ(revealTimes, (std::vector<std::uint32_t>{c.interval, 2 * c.interval, 3 * c.interval, 4 * c.interval}))
        << c.speed;
  }

  // However long a frame took, one letter per update.
  SetMessageSpeed(2);
  Text text;
  text.Initialize();
  for (int i = 0; i < 3; ++i) Add(text, "a");
  // A 60-second gap still reveals one letter. The second update runs at the same clock time, so it
  // reveals nothing new.
  clock.Advance(60000);
  text.Update();
  EXPECT_EQ(text.revealed, 1);
  text.Update();
  EXPECT_EQ(text.revealed, 1);
  EXPECT_EQ(Alphas(text), (std::vector<int>{24, 0, 0}));
}

TEST_F(TextTest, PenAdvancesByTheBoardWidthPlusSpacingAndBreaksLines) {
  Text text;
  text.Initialize();
  Add(text, "漢");
  Add(text, "a");
  Add(text, "<br>");
  Add(text, "b");
  ASSERT_EQ(text.letters.size(), 3u);
  // The pen advances by the board width less 8.
  EXPECT_EQ(text.letters[1]->x, text.letters[0]->GetWidth() - 8);
  EXPECT_EQ(text.letters[1]->y, 0);
  EXPECT_EQ(text.letters[2]->x, 0);
  // A line break puts the pen at x 0 and one line down, which is 30 pixels for this key.
  EXPECT_EQ(text.letters[2]->y, 30);
  EXPECT_EQ(text.cursorX, text.letters[2]->GetWidth() - 8);
  // Through AddLetter, "<br>" moves the pen but leaves no letter and no mark in the text.
  EXPECT_EQ(text.text, "漢ab");

  // A whole string is shown at once and kept whole; a second one follows at the pen.
  Text set;
  set.Initialize();
  // SetText shows its letters opaque without counting them as revealed, and keeps the string
  // verbatim, tags included.
  Set(set, "a<br>b");
  ASSERT_EQ(set.letters.size(), 2u);
  EXPECT_EQ(set.letters[1]->x, 0);
  EXPECT_EQ(set.letters[1]->y, 30);
  EXPECT_EQ(Alphas(set), (std::vector<int>{255, 255}));
  EXPECT_EQ(set.revealed, 0);
  EXPECT_EQ(set.text, "a<br>b");
  const int pen = set.cursorX;
  Set(set, "\r\nc<color value=\"a>b\">");
  ASSERT_EQ(set.letters.size(), 4u);
  // The line feed adds no letter and does not move the pen, so "c" starts where the first string
  // ended.
  EXPECT_EQ(set.letters[2]->x, pen);
  EXPECT_EQ(set.letters[2]->y, 30);
  EXPECT_EQ(set.text, "\r\nc<color value=\"a>b\">");
  // The tag's inner text is drawn as one letter.
  EXPECT_GT(set.letters[3]->GetWidth(), 4 * set.letters[2]->GetWidth());

  set.Clear();
  EXPECT_TRUE(set.letters.empty());
  EXPECT_EQ(set.cursorX, 0);
  EXPECT_EQ(set.cursorY, 0);
  EXPECT_EQ(set.text, "");
  EXPECT_EQ(set.IsComplete(), 1);
}

// The width runs from the leftmost letter edge to the rightmost letter edge. Letters at 0 and 14,
// each 24 wide, give 38, and the heights stack to 60. A letter at -5 stretches this to 43 by 62,
// and a board-less letter at x 100 gives 100 + 5 = 105.
TEST_F(TextTest, SizeSpansTheLettersAndAnythingLeftOfTheOrigin) {
  Text text;
  EXPECT_EQ(text.GetWidth(), 0);
  EXPECT_EQ(text.GetHeight(), 0);
  AddBoardLetter(text, 0, 0, 24, 30);
  AddBoardLetter(text, 14, 30, 24, 30);
  EXPECT_EQ(text.GetWidth(), 38);
  EXPECT_EQ(text.GetHeight(), 60);
  AddBoardLetter(text, -5, -2, 10, 10);
  EXPECT_EQ(text.GetWidth(), 43);
  EXPECT_EQ(text.GetHeight(), 62);
  // A letter without a board counts with nothing but its place.
  text.letters.push_back(std::make_unique<TextLetter>());
  text.letters.back()->x = 100;
  EXPECT_EQ(text.GetWidth(), 105);
}

TEST_F(TextTest, BackspaceRemovesWholeCharactersFoundFromTheStart) {
  struct Case {
    std::vector<std::string> added;
    std::string left;
  };
  // The second byte of "字" is itself a lead-byte value.
  const Case cases[] = {{{"字", "a"}, "字"}, {{"a", "字"}, "a"}, {{"漢", "字"}, "漢"}, {{"a", "b"}, "a"}, {{"a"}, ""}};
  for (const Case& c : cases) {
    SetMessageSpeed(0);
    Text text;
    text.Initialize();
    for (const std::string& character : c.added) Add(text, character);
    text.Update();
    const int penBefore = text.cursorX;
    const int lastWidth = text.letters.back()->GetWidth();
    text.Backspace();
    EXPECT_EQ(text.text, c.left);
    EXPECT_EQ(text.letters.size(), c.added.size() - 1);
    // The pen steps back by the removed board's width less 8, the reverse of its advance.
    EXPECT_EQ(text.cursorX, penBefore - lastWidth + 8);
    // The reveal count now runs past the letters; fading stays within them.
    SetMessageSpeed(2);
    text.Update();
    // Backspace does not lower the reveal count, so it stays at the number of letters ever added.
    EXPECT_EQ(text.revealed, static_cast<int>(c.added.size()));
    EXPECT_EQ(Alphas(text), std::vector<int>(c.added.size() - 1, 24));
  }
  Text empty;
  // Backspace on an empty text leaves the pen at 0.
  empty.Backspace();
  EXPECT_EQ(empty.cursorX, 0);
}

TEST_F(TextTest, CompleteOnlyWhenEveryLetterIsRevealedAndOpaque) {
  SetMessageSpeed(0);
  Text text;
  // An empty text counts as complete.
  EXPECT_EQ(text.IsComplete(), 1);
  Add(text, "a");
  Add(text, "b");
  for (int i = 0; i < 12; ++i) text.Update();
  EXPECT_EQ(text.IsComplete(), 1);
  // One letter below full opacity is enough to make the text incomplete.
  text.letters.back()->SetAlpha(240);
  EXPECT_EQ(text.IsComplete(), 0);
}

TEST_F(TextTest, LettersDrawUnderTheTextsMatrixAndTakeItsTint) {
  SetMessageSpeed(0);
  Text text;
  text.Initialize();
  text.x = 100.0f;
  text.y = 40.0f;
  text.offsetX = 5.0f;
  text.offsetY = 2.0f;
  text.SetText("口", {.font = kKey, .foreColour = 0x000000u, .withShadow = false, .withLine = false});
  // SetColour tints every letter's corner colours.
  text.SetColour(0x00FF0000u);
  EXPECT_EQ(text.letters[0]->board->vertex->colorLeftTop, 0x00FF0000u);
  const Platform::Matrix parent = Platform::Matrix::Translation(10.0f, 20.0f, 0.0f);
  // The parent's (10, 20), the position (100, 40) and the offset (5, 2) put the text's top-left at
  // (115, 62).
  const auto screen = Drawn([&] { text.Draw(&parent); });
  int inked = 0;
  for (int y = 0; y < gameHeight; ++y) {
    for (int x = 0; x < gameWidth; ++x) {
      const Rgba p = TargetAt(screen, x, y);
      if (p.r == 255 && p.g == 255 && p.b == 255) continue;
      ++inked;
      ASSERT_GE(x, 115);
      ASSERT_GE(y, 62);
      ASSERT_LT(x, 115 + text.GetWidth());
      ASSERT_LT(y, 62 + text.GetHeight());
      // Black glyph tinted red shows black; the tint multiplies.
      EXPECT_EQ(p.g, p.b);
    }
  }
  EXPECT_GT(inked, 40);
}

TEST_F(TextTest, AFontRecordGivesTheKeyColoursAndFlags) {
  Setting::SettingFont font;
  font.Name = "メイリオ";
  font.size = 7;
  font.foreColor = 0xFF112233u;
  Text text;
  // The record's foreColor becomes the corner colour. As elsewhere, AddLetter starts a letter at
  // alpha 0 and SetText at 255.
  text.AddLetter("a", font);
  text.SetText("b", font);
  ASSERT_EQ(text.letters.size(), 2u);
  EXPECT_EQ(text.letters[0]->board->vertex->colorRightBottom, 0xFF112233u);
  EXPECT_EQ(text.letters[0]->GetAlpha(), 0);
  EXPECT_EQ(text.letters[1]->GetAlpha(), 255);
  // A key below ten points keeps its size.
  EXPECT_LT(text.letters[0]->GetHeight(), 15);
  EXPECT_GT(text.letters[0]->GetHeight(), 8);
}

}  // namespace
