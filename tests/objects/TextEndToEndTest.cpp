/*
 * Drives a whole game through the harness and checks what a decorated message looks like on the
 * real screen, frame by frame. MessageScene holds one message over a navy board, and the test
 * makes it the current scene, so the harness's frames update and draw it. Page plays the part of
 * the script's text tags: it adds letters in the top colour of the message's colour stack, and it
 * groups letters under a ruby reading. The test then runs frames until given letters have faded
 * in. It reads back the screen and counts ink inside each letter's rectangle.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "harness/Harness.h"
#include "harness/SampleGame.h"
#include "objects/DecorativeText.h"
#include "objects/Layer.h"
#include "scenes/Scene.h"
#include "scenes/SceneManager.h"
#include "support/TestFolder.h"
#include "variables/Preference.h"

namespace {

using Objects::DecorativeText;
using Platform::FontKey;
using Objects::Ruby;

constexpr std::uint32_t kPageNavy = 0xFF102040u;
constexpr std::uint32_t kWhite = 0xFFFFFFu;
constexpr std::uint32_t kRed = 0xFF3030u;
constexpr std::uint32_t kSky = 0x80C0FFu;
// A script letter's colour is both its fill and the tint of its board.
constexpr std::uint32_t kSkyShown = 0x4090FFu;

// A stage of a navy colour board and one message in the UI layer, updated and drawn
// every frame.
class MessageScene : public Scenes::Scene {
public:
  void Build() {
    AddColourBackground(objectManager, kPageNavy);
    auto text = std::make_unique<DecorativeText>();
    message = text.get();
    objectManager.Add(std::move(text), Objects::UI);
  }
  void Update() override { objectManager.UpdateAll(); }
  void Render() override { objectManager.DrawAll(); }

  DecorativeText* message = nullptr;
};

// What the script's text tags do to the message of a text box.
class Page {
public:
  explicit Page(DecorativeText& message) : message(message) {}

  void Letters(const std::string& characters) {
    for (std::size_t i = 0; i < characters.size();) {
      // Any byte of 0x80 or above is taken as the lead of a two-byte character, so both bytes go
      // into one letter; any other byte is a letter on its own.
      const std::size_t length = static_cast<unsigned char>(characters[i]) >= 0x80 ? 2 : 1;
      Letter(characters.substr(i, length));
      i += length;
    }
  }
  void Letter(const std::string& character) {
    // While a ruby is open, characters are only queued on the ruby's base and are not yet letters;
    // CloseRuby turns them into letters.
    if (message.rubyOpen) {
      message.GetLastRuby()->baseCharacters.push_back(character);
      return;
    }
    message.AddLetter(character, Style());
  }
  // LineBreak moves the pen and writes "<br>" into the text itself, because it adds no letter.
  void LineBreak() {
    message.cursorX = 0;
    message.cursorY += message.lineHeight;
    message.text += "<br>";
  }
  // Letters needs at least one colour pushed first, because Style reads the top of this stack.
  void Colour(std::uint32_t colour) { message.colourStack.push_back(colour); }
  void EndColour() { message.colourStack.pop_back(); }
  void OpenRuby(const std::vector<std::string>& reading) {
    message.rubies.push_back(std::make_unique<Ruby>());
    message.rubies.back()->rubyCharacters = reading;
    // The count of letters so far is the index the base's first letter will get: after "今日の夕焼けは"
    // that is 7.
    message.rubies.back()->firstLetterIndex = static_cast<int>(message.letters.size());
    message.rubyOpen = 1;
  }
  void CloseRuby() {
    message.rubyOpen = 0;
    Ruby& ruby = *message.GetLastRuby();
    // The pen is saved before the base letters move it, so the reading is laid out from where the
    // base begins.
    const int startX = message.cursorX, startY = message.cursorY;
    for (const std::string& character : ruby.baseCharacters)
      message.AddLetter(character, Style());
    ruby.baseCharacters.clear();
    message.LayOutRuby(ruby, Style(), startX, startY, false);
  }

private:
  std::uint32_t Top() const { return message.colourStack.back(); }
  // The letters the script adds: the message's key and colours, the top colour as fill.
  Platform::LetterStyle Style() const {
    return {.font = message.fontKey,
            .foreColour = Top(),
            .shadowColour = message.shadowColour,
            .lineColour = message.lineColour};
  }
  DecorativeText& message;
};

struct Rect {
  int left, top, right, bottom;
};

class TextEndToEndTest : public testing::Test {
protected:
  void SetUp() override {
    // The sample game is built and started first, and only then is the scene installed as current,
    // so that the harness's frames update and draw it.
    folder = scratch.Path() + "text-game";
    ASSERT_TRUE(BuildSampleGame(folder));
    harness = std::make_unique<Harness>(folder + "/Program");
    ASSERT_TRUE(harness->Start());
    scene.Build();
    Scenes::SceneManager::GetInstance()->currentScene = &scene;
    // Message speed 2 reveals one letter every 100 ms of the engine clock, as TextTest shows.
    Variable::Preference::GetInstance()->messagespeed = 2;
  }
  void TearDown() override { harness.reset(); }

  void ReadScreen() { ASSERT_TRUE(harness->ReadScreen(screen, width, height)); }
  // Pixels of the rectangle that are not the background, and how many of them are
  // mostly of the colour (red, green and blue each within 60).
  int Ink(const Rect& r, std::uint32_t colour = 0, int* ofColour = nullptr) const {
    int ink = 0;
    if (ofColour) *ofColour = 0;
    for (int y = std::max(r.top, 0); y < std::min(r.bottom, height); ++y) {
      for (int x = std::max(r.left, 0); x < std::min(r.right, width); ++x) {
        const std::uint8_t* p = &screen[(static_cast<std::size_t>(y) * width + x) * 4];
        if (p[2] == 0x10 && p[1] == 0x20 && p[0] == 0x40) continue;
        ++ink;
        if (ofColour && std::abs(p[2] - int(colour >> 16 & 0xFF)) < 60 && std::abs(p[1] - int(colour >> 8 & 0xFF)) < 60 &&
            std::abs(p[0] - int(colour & 0xFF)) < 60)
          ++*ofColour;
      }
    }
    return ink;
  }
  // A letter's x and y are relative to its text, so the text's position is added to them.
  Rect LetterRect(const Objects::Text& text, std::size_t index) const {
    const auto& letter = *text.letters[index];
    const int left = static_cast<int>(text.x) + letter.x;
    const int top = static_cast<int>(text.y) + letter.y;
    return {left, top, left + letter.GetWidth(), top + letter.GetHeight()};
  }

  const TestSupport::TestFolder scratch{"text"};
  std::string folder;
  std::unique_ptr<Harness> harness;
  MessageScene scene;
  std::vector<std::uint8_t> screen;
  int width = 0, height = 0;
};

TEST_F(TextEndToEndTest, DecoratedMessageWithRubyAndColoursRevealsLetterByLetterOnTheScreen) {
  DecorativeText& message = *scene.message;
  message.Initialize();
  message.x = 120.0f;
  message.y = 420.0f;
  message.alpha = 255;
  message.fontKey = FontKey("メイリオ", 28);
  message.shadowColour = 0x000000u;
  message.lineColour = 0x202020u;
  Page page(message);
  page.Colour(kWhite);
  page.Letters("今日の");
  page.Colour(kRed);
  page.Letters("夕焼け");
  page.EndColour();
  page.Letters("は");
  page.OpenRuby({"そ", "ら"});
  page.Letters("空");
  page.CloseRuby();
  page.LineBreak();
  page.Colour(kSky);
  page.Letters("青");
  page.EndColour();
  page.Letters("かった。");
  // 3 + 3 + 1 + 1 + 1 + 4 = 13 letters; the line break adds none.
  ASSERT_EQ(message.letters.size(), 13u);
  EXPECT_EQ(message.text, "今日の夕焼けは空<br>青かった。");
  const Ruby& ruby = *message.GetLastRuby();
  // 今日の夕焼けは is 7 letters, so 空 is letter 7.
  ASSERT_EQ(ruby.firstLetterIndex, 7);
  ASSERT_EQ(ruby.text.letters.size(), 2u);
  const Rect base = LetterRect(message, 7);
  const Rect reading{static_cast<int>(ruby.text.x), static_cast<int>(ruby.text.y),
                     static_cast<int>(ruby.text.x) + ruby.text.GetWidth(),
                     static_cast<int>(ruby.text.y) + ruby.text.GetHeight()};

  // Letter by letter: the first is shown while the rest of the page is still blank.
  ASSERT_TRUE(harness->RunUntil([&] { return message.letters[0]->GetAlpha() == 255; }));
  ReadScreen();
  EXPECT_GT(Ink(LetterRect(message, 0)), 50);
  // Only a few letters can have started by the time the first is opaque. So every letter from
  // index 3 on, and the reading, must still show no ink.
  EXPECT_LE(message.revealed, 3);
  for (std::size_t i = 3; i < 13; ++i) EXPECT_EQ(Ink(LetterRect(message, i)), 0) << i;
  EXPECT_EQ(Ink(reading), 0);

  // A colour span: its letters in red, the ones after it white again.
  ASSERT_TRUE(harness->RunUntil([&] { return message.letters[6]->GetAlpha() == 255; }));
  ReadScreen();
  int red = 0, white = 0;
  // Letter 4 lies inside the red span 夕焼け (letters 3 to 5). Letter 6 is は, added after EndColour
  // returned the stack to white.
  Ink(LetterRect(message, 4), kRed, &red);
  Ink(LetterRect(message, 6), kWhite, &white);
  EXPECT_GT(red, 40);
  EXPECT_GT(white, 40);

  // The whole page: the reading over its base letter, centred on the base letter's advance.
  ASSERT_TRUE(harness->RunUntil([&] { return message.IsComplete() == 1 && ruby.text.IsComplete() == 1; }));
  harness->RunFrames(1);
  ReadScreen();
  std::filesystem::create_directories(ORVANE_TEST_OUTPUT);
  EXPECT_TRUE(harness->SaveScreenPng(ORVANE_TEST_OUTPUT "/text-end-to-end.png"));
  int sky = 0;
  // Letter 8 is 青, because 空 is letter 7 and the line break is no letter.
  Ink(LetterRect(message, 8), kSkyShown, &sky);
  EXPECT_GT(sky, 40);
  EXPECT_GT(Ink(reading), 30);
  int inkTop = height, left = width, right = -1;
  // Scans only the rows between the reading's top and the base's top, within the base's columns.
  // It takes the top and the horizontal extent of the ink there.
  for (int y = reading.top; y < base.top; ++y) {
    for (int x = base.left; x < base.right; ++x) {
      if (Ink({x, y, x + 1, y + 1}) == 0) continue;
      inkTop = std::min(inkTop, y);
      left = std::min(left, x);
      right = std::max(right, x);
    }
  }
  EXPECT_LT(inkTop, base.top);
  // The advance is the board width less 8, as in TextTest. For a board 34 wide the advance is 26,
  // so the reading's centre should be 13 pixels right of the base's left edge, within 4 pixels.
  EXPECT_NEAR((left + right) / 2.0, base.left + (base.right - base.left - 8) / 2.0, 4.0);
}

}  // namespace
