/*
 * Checks the TextEdit name field, driven through OnMessage as the message loop would drive it.
 * Typed characters, input method compositions and text handed over whole all end in the same name
 * of at most five letters: refused characters are replaced with ・, and spaces and letters the
 * encoding cannot hold are dropped. The fixture writes the shared text-edit settings before
 * Initialize, resets the composition state and draws one frame. Type packs a scan code into
 * lParam, and Compose followed by EndComposition mimics the input method converting and then
 * confirming. A FakeClock at 5000 drives the caret blink.
 */
#include "controls/TextEdit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/ControlTestSupport.h"
#include "graphics/GraphicsTestBase.h"
#include "graphics/TextureBoard.h"
#include "platform/system/Clock.h"
#include "platform/window/EventPump.h"
#include "settings/SettingManager.h"
#include "support/ContentFixtures.h"
#include "support/Typing.h"

namespace {

using Controls::TextEdit;

// One character message as the message loop sends it: the byte and a scan code.
struct Typed {
  std::uint8_t byte;
  // A scan code of 0 marks a message that did not come from a key, and such messages are ignored.
  int scanCode = 30;
};

// The name field over the fixture sheet "UI/textedit.png" (400 x 40, (250, 250, 235)) at
// (100, 50).
class TextEditTest : public GraphicsTestBase {
protected:
  void SetUp() override {
    Start(640, 240);
    TestSupport::InstallContentFixtures();
    auto& setting = Setting::SettingManager::GetInstance()->textEdit;
    setting.font = {"メイリオ", 22, 0xFF000000, 0xFF808080, 0xFF404040, 0, 0};
    setting.textureFile = "UI\\textedit.png";
    setting.baseUV = {0, 0};
    setting.baseSize = {400, 40};
    Platform::Composition() = Platform::CompositionState{};
    field.x = 100;
    field.y = 50;
    field.Initialize();
    DrawFrame([] {});  // the first frame resets the device, which is logged
    ClearLog();
  }

  void Type(const std::vector<Typed>& keys) {
    for (const Typed& key : keys)
      field.OnMessage(nullptr, Platform::kWmChar, key.byte, static_cast<std::intptr_t>(key.scanCode) << 16 | 1);
  }
  void TypeText(const std::string& text) {
    for (char c : text) Type({{static_cast<std::uint8_t>(c)}});
  }
  // The input method converting `composition` and then confirming it.
  void Compose(const std::string& composition) {
    Platform::Composition().text = composition;
    Platform::Composition().selectionStart = 0;
    Platform::Composition().selectionLength = static_cast<int>(composition.size());
    field.OnMessage(nullptr, Platform::kWmImeComposition, 0, Platform::kGcsCompStr);
  }
  void EndComposition() {
    // The composed text moves to result and the composition is cleared, as a confirmed conversion
    // leaves them; then the result message and the end message follow, in that order.
    Platform::Composition().result = Platform::Composition().text;
    Platform::Composition().text.clear();
    field.OnMessage(nullptr, Platform::kWmImeComposition, 0, Platform::kGcsResultStr);
    field.OnMessage(nullptr, Platform::kWmImeEndComposition, 0, 0);
  }

  // The clock starts at 5000 ms, and the blink steps below set absolute times from here.
  Platform::FakeClock clock{5000};
  TextEdit field;
};

}  // namespace

TEST_F(TextEditTest, TypedCharactersAreKeptUpToFiveWithTheRefusedOnesReplaced) {
  // Worked examples: six letters keep five; '/', '<' and '>' are replaced by ・ while '@' is kept;
  // the space is dropped, so "a b" keeps two letters, which the size check subtracts.
  const struct {
    const char* typed;
    const char* kept;
  } cases[] = {
      {"abcdef", "abcde"},
      {"/", "・"},
      {"////xy", "・・・・x"},
      {"a<b>@", "a・b・@"},
      {"a b", "ab"},
  };
  for (const auto& c : cases) {
    // The field persists across cases, so its content is cleared first.
    field.content.Clear();
    TypeText(c.typed);
    EXPECT_EQ(field.content.text, c.kept) << c.typed;
    EXPECT_EQ(field.content.letters.size(), std::min<std::size_t>(std::string(c.typed).size(), 5) -
                                                (std::string(c.typed) == "a b" ? 1 : 0))
        << c.typed;
  }
}

TEST_F(TextEditTest, HighBytesControlCharactersAndMessagesWithoutScanCodeAreIgnored) {
  // 'a' is refused for its scan code of 0, 0x82 and 0xA0 are high bytes, and tab, return and 0x7F
  // are control characters, which leaves only 'b'.
  Type({{'a', 0}, {0x82}, {0xA0}, {'\t'}, {'\r'}, {0x7F}, {'b'}});
  EXPECT_EQ(field.content.text, "b");
}

TEST_F(TextEditTest, BackspaceRemovesOneWholeCharacterSingleOrDoubleByte) {
  Compose("名");
  EndComposition();
  TypeText("x");
  ASSERT_EQ(field.content.text, "名x");
  const int penAfterTwo = field.content.cursorX;
  // Byte 8 is backspace: it removes x, then removes the two-byte 名 whole, then finds nothing to
  // remove.
  Type({{8}});
  EXPECT_EQ(field.content.text, "名");
  EXPECT_LT(field.content.cursorX, penAfterTwo);
  Type({{8}});
  EXPECT_EQ(field.content.text, "");
  EXPECT_TRUE(field.content.letters.empty());
  EXPECT_EQ(field.content.cursorX, 0);
  Type({{8}});
  EXPECT_EQ(field.content.text, "");
}

TEST_F(TextEditTest, AComposedNameIsAddedWhenTheCompositionEndsCutAfterFiveCharacters) {
  TypeText("ab");
  Compose("なまえ");
  EXPECT_EQ(field.composing, 1);
  EXPECT_EQ(field.content.text, "ab");
  TypeText("c");  // typed while composing: ignored
  Compose("名前＠ＡＢ");
  EndComposition();
  EXPECT_EQ(field.composing, 0);
  // Worked example: ab plus 名, 前 and ＠ (replaced by ・) makes five letters, so ＡＢ is cut and the
  // later d is refused.
  EXPECT_EQ(field.content.text, "ab名前・");
  EXPECT_EQ(field.ime.compositionText, "");
  TypeText("d");
  EXPECT_EQ(field.content.text, "ab名前・");

  // Two double-byte and two single-byte characters take a fifth, not a sixth.
  field.content.Clear();
  Compose("山田");
  EndComposition();
  TypeText("ab");
  // 山田ab is six bytes but four letters, so 太郎 fits only 太: the limit counts letters, not bytes.
  EXPECT_EQ(field.content.text.size(), 6u);
  Compose("太郎");
  EndComposition();
  EXPECT_EQ(field.content.text, "山田ab太");

  // A composition ended with nothing adds nothing.
  field.content.Clear();
  EndComposition();
  EXPECT_EQ(field.content.text, "");
}

// What the player types reaches the field through the message loop: letters typed on the
// keyboard, text an input method hands over whole without showing a composition (an
// on-screen keyboard, a kana layout, a tool typing for the player), or a composition shown
// and then committed. However it arrives, the same text gives the same name. The first row
// comes before any key of the run is pressed.
TEST_F(TextEditTest, TextHandedOverWholeIsAddedAsIfComposedAndThenEnded) {
  enum Kind { Keys, Whole, Editing };
  struct Input {
    Kind kind;
    const char8_t* text;
  };
  const struct {
    std::vector<Input> inputs;
    const char* kept;
  } cases[] = {
      {{{Whole, u8"Zoe"}}, "Zoe"},
      {{{Whole, u8"Zoe"}, {Whole, u8"Smith"}}, "ZoeSm"},
      {{{Whole, u8"佐藤"}}, "佐藤"},
      {{{Keys, u8"A"}, {Whole, u8"表"}, {Keys, u8"B"}}, "A表B"},
      {{{Whole, u8"A表B"}}, "A表B"},
      {{{Whole, u8"Ｚｏｅ"}, {Whole, u8"ｻﾄｳ"}}, "Ｚｏｅｻﾄ"},
      {{{Whole, u8"佐\U0001F600藤＠/"}}, "佐藤・・"},
      {{{Whole, u8"あいうえおか"}}, "あいうえお"},
      {{{Editing, u8"さとう"}, {Editing, u8"佐藤"}, {Whole, u8"佐藤"}, {Editing, u8""}}, "佐藤"},
      // The space is no letter of a name, whichever way it comes.
      {{{Keys, u8"a"}, {Keys, u8" "}, {Keys, u8"b"}}, "ab"},
      {{{Whole, u8"a b"}}, "ab"},
      {{{Whole, u8"佐 藤"}}, "佐藤"},
      {{{Editing, u8"a b"}, {Whole, u8"a b"}, {Editing, u8""}}, "ab"},
      {{{Editing, u8"佐 藤"}, {Whole, u8"佐 藤"}, {Editing, u8""}}, "佐藤"},
      // A letter cp932 cannot hold is left out, handed over or composed.
      {{{Whole, u8"佐\U0001F600藤"}}, "佐藤"},
      {{{Editing, u8"佐\U0001F600藤"}, {Whole, u8"佐\U0001F600藤"}, {Editing, u8""}}, "佐藤"},
  };
  Platform::EventPump pump;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << (&c - cases));
    field.content.Clear();
    for (const Input& input : c.inputs) {
      const std::string utf8 = reinterpret_cast<const char*>(input.text);
      // Keys queues one typed byte, Whole hands text over as committed, and Editing queues a
      // composition with positions 0 and 0; all of them are pumped together below.
      if (input.kind == Keys) TestSupport::QueueTyped(utf8[0]);
      if (input.kind == Whole) Platform::EventPump::QueueText(utf8);
      if (input.kind == Editing) Platform::EventPump::QueueComposition(utf8, 0, 0);
    }
    // The pump hands each queued message to the field in queue order, as the message loop would.
    pump.PumpPending([&](const Platform::Message& m) { field.OnMessage(nullptr, m.id, m.wParam, m.lParam); });
    EXPECT_EQ(field.content.text, c.kept) << reinterpret_cast<const char*>(c.inputs[0].text);
    // Every row ends with the field out of composition, including the rows that end in an empty
    // edit.
    EXPECT_EQ(field.composing, 0);
  }
}

TEST_F(TextEditTest, AnUnfocusedFieldTakesNothingAndShowsOnlyItsText) {
  TypeText("ab");
  field.focused = 0;
  TypeText("c");
  Compose("なまえ");
  EndComposition();
  EXPECT_EQ(field.content.text, "ab");
  EXPECT_EQ(field.composing, 0);
  field.Update();
  // (450, 80) lies inside the 400 x 40 field at (100, 50); unfocused, no sheet colour appears
  // there, while focused, the sheet's (250, 250, 235) does.
  const Rgba unfocused = TargetAt(Drawn([&] { field.Draw(); }), 450, 80);
  EXPECT_EQ(unfocused.r, 255);
  EXPECT_EQ(unfocused.b, 255);
  field.focused = 1;
  const Rgba focused = TargetAt(Drawn([&] { field.Draw(); }), 450, 80);
  EXPECT_EQ(focused.r, 250);
  EXPECT_EQ(focused.b, 235);
}

TEST_F(TextEditTest, APressOnTheFieldClicksAndFocusesIt) {
  ControlTestSupport::EventLog events;
  events.Watch(field);
  field.focused = 0;
  // Worked example: the field spans x 100 to 499 and y 50 to 89, so x 99, x 500 and y 90 lie just
  // outside and only (100, 50) counts.
  field.OnLButtonDown({99, 60});
  field.OnLButtonDown({500, 60});
  field.OnLButtonDown({300, 90});
  EXPECT_TRUE(events.Take().empty());
  EXPECT_EQ(field.focused, 0);
  field.OnLButtonDown({100, 50});
  EXPECT_EQ(events.Take(), std::vector<std::string>{"Click"});
  EXPECT_EQ(field.focused, 1);
}

TEST_F(TextEditTest, TheRedCaretFollowsTheTextAndBlinksEveryHalfSecondStartingOn) {
  TypeText("ab");
  field.Update();
  const int caretX = 100 + field.content.cursorX + 6;
  EXPECT_EQ(TargetAt(Drawn([&] { field.Draw(); }), caretX, 60).r, 255);
  EXPECT_EQ(TargetAt(Drawn([&] { field.Draw(); }), caretX, 60).g, 0);

  const struct {
    std::uint32_t at;
    int alpha;
  } blink[] = {{5500, 255}, {5501, 0}, {6001, 0}, {6002, 255}, {6503, 0}};
  for (const auto& step : blink) {
    clock.Set(step.at);
    field.Update();
    EXPECT_EQ(field.caretBoard->vertex->alpha, step.alpha) << step.at;
  }
  // At 6503 the caret is hidden, so the sheet's green shows in its place.
  EXPECT_EQ(TargetAt(Drawn([&] { field.Draw(); }), caretX, 60).g, 250);
}

TEST_F(TextEditTest, TheCompositionIsDrawnAfterTheTextWhileTheInputMethodComposes) {
  TypeText("ab");
  field.Update();
  const int left = 100 + field.content.cursorX + 4;
  auto darkPixels = [&](const std::vector<std::uint8_t>& screen) {
    int dark = 0;
    for (int y = 50; y < 90; ++y)
      for (int x = left; x < left + 120; ++x) dark += TargetAt(screen, x, y).r < 128 ? 1 : 0;
    return dark;
  };
  const int before = darkPixels(Drawn([&] { field.Draw(); }));
  Compose("なまえ");
  const auto composing = Drawn([&] { field.Draw(); });
  // The composed glyphs add more than 50 dark pixels beside the text.
  EXPECT_GT(darkPixels(composing), before + 50);
  // Outside the composed glyphs the key colour is transparent.
  EXPECT_EQ(TargetAt(composing, left + 250, 100).g, 255);
  EndComposition();
  EXPECT_EQ(field.content.text, "abなまえ");
}

TEST_F(TextEditTest, WithoutItsImageTheFieldIsInert) {
  TextEdit inert;
  Setting::SettingManager::GetInstance()->textEdit.textureFile = "UI\\missing.png";
  inert.Initialize();
  // A missing sheet leaves both boards null; Update and Draw then draw nothing, and red stays 255
  // at (5, 5).
  EXPECT_EQ(inert.backgroundBoard, nullptr);
  EXPECT_EQ(inert.caretBoard, nullptr);
  inert.Update();
  EXPECT_EQ(TargetAt(Drawn([&] { inert.Draw(); }), 5, 5).r, 255);
  inert.Release();
}
