/*
 * Tests a message text that lays out letters, places ruby readings above runs of base letters and
 * reveals both over time. The fixture adds letters the way a script does, taking the top of the
 * colour stack as the foreground colour. It builds a ruby by recording the index of its first base
 * letter, adding the base letters and then calling LayOutRuby with the pen position where that run
 * began. Reveal is driven by the fake clock and the message speed preference, with one Update per
 * 17 ms advance standing for a frame. SetText, Clear, Release, Initialize and RevealAll are
 * checked for which state they reset and which they keep.
 */
#include "objects/DecorativeText.h"

#include <gtest/gtest.h>

#include "graphics/GraphicsTestBase.h"
#include "platform/system/Clock.h"
#include "variables/Preference.h"

namespace {

using Objects::DecorativeText;
using Platform::FontKey;
using Objects::Ruby;

// Starts a 320 x 180 target and initializes the message before each test, so each case begins from
// the default font key checked in the first test.
class DecorativeTextTest : public GraphicsTestBase {
protected:
  void SetUp() override {
    Start(320, 180);
    message.Initialize();
  }

  // Writes the global preference object, so a speed set here also holds for later tests that do
  // not set it themselves.
  static void SetMessageSpeed(int speed) { Variable::Preference::GetInstance()->messagespeed = speed; }
  // A letter as the script adds it: the key of the message, the top colour.
  void Add(const std::string& character) {
    // An empty stack falls back to white, so letters added before any colour is pushed are white.
    const std::uint32_t colour = message.colourStack.empty() ? 0xFFFFFFu : message.colourStack.back();
    message.AddLetter(character, {.font = message.fontKey,
                                  .foreColour = colour,
                                  .shadowColour = message.shadowColour,
                                  .lineColour = message.lineColour});
  }
  // A ruby over `base`, opened and closed as the script does, its reading hidden.
  Ruby& AddRuby(const std::vector<std::string>& reading, const std::vector<std::string>& base) {
    message.rubies.push_back(std::make_unique<Ruby>());
    Ruby& ruby = *message.rubies.back();
    ruby.rubyCharacters = reading;
    // Taken before the base letters are added, so it indexes the first base letter: after "a",
    // "<br>" and "b" it is 2, because the line break adds no letter.
    ruby.firstLetterIndex = static_cast<int>(message.letters.size());
    // The pen before the base run; the expected ruby x in the tests below is centred on the width
    // from here to the pen after the run.
    const int startX = message.cursorX, startY = message.cursorY;
    for (const std::string& character : base) Add(character);
    message.LayOutRuby(ruby, {.font = message.fontKey, .foreColour = 0xFFFFFFu}, startX, startY, false);
    return ruby;
  }
  // Collects each letter's alpha in order, so a whole reveal state can be compared as one vector.
  static std::vector<int> Alphas(const Objects::Text& text) {
    std::vector<int> alphas;
    for (const auto& letter : text.letters) alphas.push_back(letter->GetAlpha());
    return alphas;
  }

  // The fake clock starts at 5000, and the tests move it with Advance before each Update to step
  // the reveal.
  Platform::FakeClock clock{5000};
  DecorativeText message;
};

TEST_F(DecorativeTextTest, InitializeRestoresTheKeyAndWhiteLettersButKeepsPenAndColours) {
  EXPECT_EQ(message.fontKey, FontKey("メイリオ", 22));
  message.fontKey = FontKey("ＭＳ 明朝", 28);
  message.colourStack.push_back(0xFF0000u);
  Add("a");
  message.letters[0]->SetColour(0xFF0000u);
  message.shadowColour = 0x123456u;
  // Set by hand so the test can show that Initialize clears the open-ruby flag.
  message.rubyOpen = 1;
  const int pen = message.cursorX;

  message.Initialize();
  EXPECT_EQ(message.fontKey, FontKey("メイリオ", 22));
  // The red letter comes back white with zero alpha in its vertex colour, so Initialize also hides
  // the letters it keeps.
  EXPECT_EQ(message.letters[0]->board->vertex->colorLeftBottom, 0x00FFFFFFu);
  EXPECT_EQ(message.shadowColour, 0u);
  EXPECT_EQ(message.rubyOpen, 0);
  // The pen and the colour stack survive Initialize, so letters added afterwards continue from the
  // last pen position in the pushed colour.
  EXPECT_EQ(message.cursorX, pen);
  EXPECT_EQ(message.colourStack, std::deque<std::uint32_t>{0xFF0000u});
}

TEST_F(DecorativeTextTest, RubyIsCentredOverItsBaseRunAndRisesAboveIt) {
  // Fractional origin: the expected ruby position below uses 40 and 100, so the origin is
  // truncated when the ruby is placed.
  message.x = 40.7f;
  message.y = 100.2f;
  Add("a");
  Add("<br>");
  Add("b");
  Ruby& ruby = AddRuby({"か", "ん", "じ"}, {"漢", "字"});
  EXPECT_EQ(ruby.laidOut, 1);
  // The reading takes the message's font name at size 12, smaller than the base size of 22.
  EXPECT_EQ(ruby.fontName, FontKey("メイリオ", 12));
  EXPECT_EQ(ruby.firstLetterIndex, 2);
  ASSERT_EQ(ruby.text.letters.size(), 3u);
  EXPECT_EQ(Alphas(ruby.text), (std::vector<int>{0, 0, 0}));
  // The text holds the base letters and the line break; the reading is not part of it.
  EXPECT_EQ(message.text, "ab漢字");
  const int startX = message.letters[2]->x;
  const int baseWidth = message.cursorX - startX;
  EXPECT_EQ(ruby.text.x, 40 + startX + (baseWidth - ruby.text.cursorX) / 2);
  // 100 from the truncated origin, plus 30 for the second line, minus 8 so the reading rises above
  // its base line.
  EXPECT_EQ(ruby.text.y, 100 + 30 - 8);
  EXPECT_LT(ruby.text.cursorX, baseWidth);  // small letters: the reading is narrower
  EXPECT_LT(ruby.text.letters[0]->GetHeight(), message.letters[2]->GetHeight());
  // Sizes measure the base letters only.
  EXPECT_EQ(message.GetWidth(), std::max(message.letters[0]->GetWidth(), message.letters[3]->x + message.letters[3]->GetWidth()));
}

TEST_F(DecorativeTextTest, ARubyRevealsOnceTheMessageReachesItsFirstBaseLetter) {
  SetMessageSpeed(2);
  for (int i = 0; i < 5; ++i) Add("a");
  Ruby& ruby = AddRuby({"よ"}, {"読"});
  // Each 17 ms advance plus Update moves the reveal on; while fewer than five letters are revealed
  // the ruby stays fully hidden.
  while (message.revealed < 5) {
    EXPECT_EQ(Alphas(ruby.text), std::vector<int>{0});
    EXPECT_EQ(ruby.text.revealed, 0);
    clock.Advance(17);
    message.Update();
  }
  // The update that reached 5 already stepped the ruby; its letter shows from the next.
  EXPECT_EQ(ruby.text.revealed, 1);
  // One more Update fades the ruby letter in by its first step, 24.
  message.Update();
  EXPECT_EQ(Alphas(ruby.text), std::vector<int>{24});
  // letters[5] is the base letter 読 itself, still at alpha 0 while its reading has begun to show.
  EXPECT_EQ(message.letters[5]->GetAlpha(), 0);
}

TEST_F(DecorativeTextTest, RevealAllShowsTheMessageAndItsLaidOutRubiesUnlessComplete) {
  SetMessageSpeed(2);
  Add("a");
  Ruby& laidOut = AddRuby({"よ", "み"}, {"読"});
  // A ruby opened but never laid out, so it has base and reading characters but no letters.
  message.rubies.push_back(std::make_unique<Ruby>());  // opened, never closed
  message.rubies.back()->rubyCharacters = {"x"};
  message.rubies.back()->baseCharacters = {"y"};
  message.rubyOpen = 1;

  message.RevealAll();
  // revealed counts the two base letters, "a" and 読.
  EXPECT_EQ(message.revealed, 2);
  EXPECT_EQ(Alphas(message), (std::vector<int>{255, 255}));
  EXPECT_EQ(Alphas(laidOut.text), (std::vector<int>{255, 255}));
  // RevealAll sets the ruby alphas directly and leaves the ruby's own reveal counter at 0.
  EXPECT_EQ(laidOut.text.revealed, 0);
  // The ruby that was never laid out still has no letters after RevealAll.
  EXPECT_TRUE(message.GetLastRuby()->text.letters.empty());
  EXPECT_EQ(message.IsComplete(), 1);

  // Complete already: a ruby letter still fading stays as it is.
  laidOut.text.letters[1]->SetAlpha(100);
  message.RevealAll();
  EXPECT_EQ(laidOut.text.letters[1]->GetAlpha(), 100);
}

TEST_F(DecorativeTextTest, ClearDropsRubiesKeepingTheScriptStateAndReleaseEmptiesTheColours) {
  EXPECT_EQ(message.GetLastRuby(), nullptr);
  message.colourStack = {0x00FF00u, 0xFF0000u};
  message.fontKey = FontKey("ＭＳ ゴシック", 30);
  Add("a");
  AddRuby({"x"}, {"y"});
  message.rubyOpen = 1;

  // Clear drops letters and rubies, but rubyOpen, the font key and the colour stack are left as
  // they were.
  message.Clear();
  EXPECT_TRUE(message.letters.empty());
  EXPECT_TRUE(message.rubies.empty());
  EXPECT_EQ(message.GetLastRuby(), nullptr);
  EXPECT_EQ(message.rubyOpen, 1);
  EXPECT_EQ(message.fontKey, FontKey("ＭＳ ゴシック", 30));
  EXPECT_EQ(message.colourStack.size(), 2u);

  Add("a");
  // Release goes further than Clear and also empties the colour stack.
  message.Release();
  EXPECT_TRUE(message.letters.empty());
  EXPECT_TRUE(message.colourStack.empty());
}

TEST_F(DecorativeTextTest, SetTextSetsRubyMarkupOverItsLettersShownAtOnce) {
  message.x = 10.0f;
  // The second ruby tag has no value attribute, and the last one is never closed.
  message.SetText("前<ruby value=\"かん\">漢</ruby><br><ruby>字</ruby>後<ruby value=\"x\">",
                  {.font = FontKey("ＭＳ ゴシック", 22), .foreColour = 0xFFFFFFu});
  // text keeps the markup string exactly as given.
  EXPECT_EQ(message.text,
            "前<ruby value=\"かん\">漢</ruby><br><ruby>字</ruby>後<ruby value=\"x\">");
  // Four letters: the tags and the line break produce none, and no reading letters are added to
  // the message.
  ASSERT_EQ(message.letters.size(), 4u);  // 前 漢 字 後
  EXPECT_EQ(Alphas(message), (std::vector<int>{255, 255, 255, 255}));
  // 字 follows the <br>, one line of 30 down.
  EXPECT_EQ(message.letters[2]->y, 30);
  // A tag without a reading sets nothing, an end tag without a ruby neither; the ruby
  // left open has no letters.
  ASSERT_EQ(message.rubies.size(), 2u);
  const Ruby& ruby = *message.rubies[0];
  EXPECT_EQ(ruby.firstLetterIndex, 1);
  EXPECT_EQ(ruby.rubyCharacters, (std::vector<std::string>{"か", "ん"}));
  EXPECT_EQ(ruby.fontName, FontKey("ＭＳ ゴシック", 12));
  EXPECT_EQ(ruby.laidOut, 1);
  EXPECT_EQ(Alphas(ruby.text), (std::vector<int>{255, 255}));
  const int startX = message.letters[1]->x;
  const int baseWidth = message.letters[1]->GetWidth() - 8;
  EXPECT_EQ(ruby.text.x, 10 + startX + (baseWidth - ruby.text.cursorX) / 2);
  // The reading over a first-line base sits 8 above the message top, the same rise as the 30 - 8
  // in the earlier test.
  EXPECT_EQ(ruby.text.y, -8);
  // The ruby left open at the end is not laid out and has no letters.
  EXPECT_EQ(message.rubies[1]->laidOut, 0);
  EXPECT_TRUE(message.rubies[1]->text.letters.empty());
}

TEST_F(DecorativeTextTest, MarkupThatOpensNoTagOrNamesNoReadingIsShownAsLetters) {
  ClearLog();
  // The tag names no reading, so no ruby is set and nothing is logged; only 字 becomes a letter.
  message.SetText("<ruby" + std::string(100, ' ') + "x>字</ruby>", {.font = FontKey("ＭＳ ゴシック", 22), .foreColour = 0xFFFFFFu});
  EXPECT_EQ(message.letters.size(), 1u);
  EXPECT_TRUE(message.rubies.empty());
  EXPECT_EQ(Log(), "");

  message.Clear();
  // Each "<" that opens no tag is kept as a letter, giving five letters, and the case is logged.
  message.SetText("a<b<c", {.font = FontKey("ＭＳ ゴシック", 22), .foreColour = 0xFFFFFFu});
  EXPECT_EQ(message.letters.size(), 5u);
  EXPECT_NE(Log().find("opens no tag"), std::string::npos);
}

}  // namespace
