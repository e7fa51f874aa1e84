/*
 * Checks how Utility::IMEController paints the input method's composition into its memory bitmap
 * and copies that bitmap to a texture. The bitmap is filled with the key colour, glyphs are drawn
 * in the font's fore or outline colour, and the target clause gets one red underline row.
 * UpdateTexture then locks the whole texture once, copies each row while honouring the texture's
 * pitch, and makes only exact key-colour pixels transparent. The fixture starts a session, drains
 * pending messages, resets the shared composition state and opens the controller; Edit and Commit
 * queue an event and pump it before the test draws.
 */
#include "controls/IMEController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "graphics/GraphicsTestBase.h"
#include "platform/gl/DeviceTexture.h"
#include "platform/window/EventPump.h"
#include "platform/window/Session.h"
#include "settings/SettingManager.h"

namespace {

constexpr int kWidth = Utility::IMEController::kWidth;
constexpr int kHeight = Utility::IMEController::kHeight;

struct Rgb {
  int r, g, b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};
constexpr Rgb kKey{0, 187, 255};
constexpr Rgb kRed{255, 0, 0};

// A 256 x 64 texture whose rows lie further apart than 1024 bytes.
class FakeTexture : public Platform::ILockableTexture {
public:
  // A 256-pixel row needs only 1024 bytes, so a copy that ignored the pitch would land in the
  // wrong place and overwrite the padding.
  static constexpr int kPitch = 1040;

  bool LockRect(int left, int top, int right, int bottom, Platform::LockedRect& locked) override {
    // A failed lock returns before counting, so the test can check that no unlock follows.
    if (failLock) return false;
    EXPECT_EQ(left, 0);
    EXPECT_EQ(top, 0);
    EXPECT_EQ(right, kWidth);
    EXPECT_EQ(bottom, kHeight);
    locked.Pitch = kPitch;
    locked.pBits = bytes.data();
    ++locks;
    return true;
  }
  void UnlockRect() override { ++unlocks; }

  const std::uint8_t* Pixel(int x, int y) const { return &bytes[static_cast<std::size_t>(y) * kPitch + x * 4]; }

  // 0xCD marks bytes that were never written, for the padding and failed-lock checks.
  std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(kPitch * kHeight, 0xCD);
  bool failLock = false;
  int locks = 0;
  int unlocks = 0;
};

class IMEControllerTest : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(session.Start(), Platform::SessionStart::Started);
    pump.PumpPending([](const Platform::Message&) {});
    // The composition state is shared, so it is reset to keep one test's text from reaching the
    // next.
    Platform::Composition() = Platform::CompositionState{};
    ime.Open();
    ASSERT_TRUE(ime.memoryDC->HasFont());
  }
  void TearDown() override {
    ime.Close();
    session.Stop();
  }

  // An editing event from the input method, positions in characters.
  void Edit(const char8_t* utf8, int start, int length) {
    Platform::EventPump::QueueComposition(reinterpret_cast<const char*>(utf8), start, length);
    pump.PumpPending([](const Platform::Message&) {});
  }
  void Commit(const char8_t* utf8) {
    Platform::EventPump::QueueText(reinterpret_cast<const char*>(utf8));
    pump.PumpPending([](const Platform::Message&) {});
  }

  Rgb At(int x, int y) const {
    const Platform::MemoryDC& dc = *ime.memoryDC;
    // Pixels are stored blue, green, red, then a fourth byte, as the reversed indices show.
    const std::uint8_t* p = dc.Bits() + y * dc.Pitch() + x * 4;
    return Rgb{p[2], p[1], p[0]};
  }
  // Rows holding at least one pixel of `colour`, and the columns of those pixels.
  void Find(const Rgb& colour, std::vector<int>& rows, std::vector<int>& columns) const {
    rows.clear();
    columns.clear();
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (At(x, y) == colour) {
          // The row loop is outermost, so a repeated row is always the last one pushed.
          if (rows.empty() || rows.back() != y) rows.push_back(y);
          columns.push_back(x);
        }
  }
  // Bounding box of everything that is neither the key nor the underline.
  void TextBox(int& left, int& right, int& bottom) const {
    // Starting with left past right marks an empty box when no text pixel exists.
    left = kWidth;
    right = -1;
    bottom = -1;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (!(At(x, y) == kKey) && !(At(x, y) == kRed)) {
          left = std::min(left, x);
          right = std::max(right, x);
          bottom = std::max(bottom, y);
        }
  }

  Setting::SettingManager settings;
  Platform::Session session;
  Platform::EventPump pump;
  Utility::IMEController ime;
};

}  // namespace

// The target clause is "うえ", bytes 4 to 8 of five full-width kana 16 pixels wide each.
TEST_F(IMEControllerTest, TheTargetClauseIsUnderlinedUnderExactlyItsGlyphs) {
  Edit(u8"あいうえお", 2, 2);
  // Character positions 2 and 2 arrive as byte positions 4 and 4, two bytes per kana.
  ASSERT_EQ(Platform::Composition().selectionStart, 4);
  ASSERT_EQ(Platform::Composition().selectionLength, 4);
  ime.Draw();

  std::vector<int> rows, columns;
  Find(kRed, rows, columns);
  ASSERT_EQ(rows.size(), 1u);
  ASSERT_EQ(columns.size(), 32u);
  // Clause characters 2 and 3, at 16 pixels each, cover columns 32 to 63 in a single row.
  for (int i = 0; i < 32; ++i) EXPECT_EQ(columns[i], 32 + i);

  int left = 0, right = 0, bottom = 0;
  TextBox(left, right, bottom);
  EXPECT_LT(bottom, rows[0]);
  EXPECT_GE(left, 0);
  // Five 16-pixel glyphs end before column 80 and reach past column 64.
  EXPECT_LT(right, 80);
  EXPECT_GT(right, 64);
  EXPECT_EQ(ime.compositionText, std::string("あいうえお"));
}

TEST_F(IMEControllerTest, ACompositionWithoutATargetClauseHasNoUnderline) {
  // A clause length of 0 draws no underline, and two glyphs put the right edge between 16 and 32.
  Edit(u8"かな", 2, 0);
  ime.Draw();
  std::vector<int> rows, columns;
  Find(kRed, rows, columns);
  EXPECT_TRUE(rows.empty());
  int left = 0, right = 0, bottom = 0;
  TextBox(left, right, bottom);
  EXPECT_GT(right, 16);
  EXPECT_LT(right, 32);
  EXPECT_EQ(ime.compositionText, std::string("かな"));
}

TEST_F(IMEControllerTest, AfterTheCompositionEndsTheResultIsShownAndTheLastCompositionKept) {
  Edit(u8"あいうえお", 0, 2);
  ime.Draw();
  // The committed text replaces the drawing. It is one glyph, so the right edge stays under 16,
  // while compositionText still holds the last composition.
  Commit(u8"変");
  ime.Draw();
  std::vector<int> rows, columns;
  Find(kRed, rows, columns);
  EXPECT_TRUE(rows.empty());
  int left = 0, right = 0, bottom = 0;
  TextBox(left, right, bottom);
  EXPECT_GE(right, 0);
  EXPECT_LT(right, 16);
  EXPECT_EQ(ime.compositionText, std::string("あいうえお"));
}

TEST_F(IMEControllerTest, TextTakesTheOutlineColourWhenTheFontHasAnOutline) {
  struct Case {
    int withLine;
    Rgb expected;
  } cases[] = {{1, Rgb{0x30, 0x20, 0x10}}, {0, Rgb{0x60, 0x50, 0x40}}};
  for (const Case& c : cases) {
    // The settings' colour goes to the context as it is, so its low byte is red there.
    Setting::SettingFont& font = settings.textEdit.font;
    font.foreColor = 0xFF405060;
    font.lineColor = 0xFF102030;
    font.withLine = c.withLine;
    Edit(u8"あ", 1, 0);
    ime.Draw();
    int hits = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (!(At(x, y) == kKey)) {
          // Every non-key pixel must match exactly, so the text is drawn in a single colour.
          EXPECT_EQ(At(x, y), c.expected) << x << "," << y;
          ++hits;
        }
    EXPECT_GT(hits, 10);
  }
}

TEST_F(IMEControllerTest, TheTextureGetsTheBitmapWithTheKeyColourTransparent) {
  // Text of (1, 187, 255), one step from the key, stays opaque.
  settings.textEdit.font.withLine = 1;
  settings.textEdit.font.lineColor = 0xFFBB01;
  Edit(u8"あいうえお", 1, 1);
  ime.Draw();
  FakeTexture texture;
  ime.UpdateTexture(texture);
  EXPECT_EQ(texture.locks, 1);
  EXPECT_EQ(texture.unlocks, 1);
  int opaque = 0, underline = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const std::uint8_t* p = texture.Pixel(x, y);
      Rgb source = At(x, y);
      ASSERT_EQ((Rgb{p[2], p[1], p[0]}), source) << x << "," << y;
      // Only pixels equal to the key become transparent; the near-key text pixels counted below
      // must stay opaque.
      EXPECT_EQ(p[3], source == kKey ? 0 : 255) << x << "," << y;
      opaque += source == (Rgb{1, 187, 255}) ? 1 : 0;
      underline += source == kRed ? 1 : 0;
    }
    for (int pad = kWidth * 4; pad < FakeTexture::kPitch; ++pad)
      ASSERT_EQ(texture.bytes[static_cast<std::size_t>(y) * FakeTexture::kPitch + pad], 0xCD);
  }
  EXPECT_GT(opaque, 10);
  // The target clause is one glyph, which gives 16 pixels of underline.
  EXPECT_EQ(underline, 16);
}

TEST_F(IMEControllerTest, ATextureThatCannotBeLockedIsLeftAlone) {
  Edit(u8"あ", 0, 1);
  ime.Draw();
  FakeTexture texture;
  texture.failLock = true;
  ime.UpdateTexture(texture);
  // A failed lock is not paired with an unlock, and every byte keeps its fill.
  EXPECT_EQ(texture.unlocks, 0);
  for (std::uint8_t byte : texture.bytes) ASSERT_EQ(byte, 0xCD);
}

namespace {

// The controller of a started engine, drawing into a texture of the graphics device.
class IMEControllerDeviceTest : public GraphicsTestBase {
protected:
  void TearDown() override {
    ime.Close();
    GraphicsTestBase::TearDown();
  }
  Utility::IMEController ime;
};

}  // namespace

TEST_F(IMEControllerDeviceTest, TheDeviceTextureHoldsTheBitmapWithTheKeyColourTransparent) {
  Start(320, 180);
  Platform::DeviceResult result;
  auto texture = Device().CreateTexture(kWidth, kHeight, Platform::PixelFormat::A8R8G8B8, false, result);
  ASSERT_NE(texture, nullptr);
  ime.Open();
  ime.DrawComposition("あいう", 2, 4, 0, 0);
  ime.UpdateTexture(*texture);

  std::vector<std::uint8_t> copy;
  ASSERT_TRUE(texture->Read(copy));
  // Read returns tightly packed rows, kWidth times 4 bytes each, so the index below uses no pitch.
  ASSERT_EQ(copy.size(), static_cast<std::size_t>(kWidth) * kHeight * 4);
  const Platform::MemoryDC& dc = *ime.memoryDC;
  int transparent = 0, opaque = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const std::uint8_t* source = dc.Bits() + y * dc.Pitch() + x * 4;
      const std::uint8_t* pixel = &copy[(static_cast<std::size_t>(y) * kWidth + x) * 4];
      ASSERT_EQ((Rgb{pixel[2], pixel[1], pixel[0]}), (Rgb{source[2], source[1], source[0]})) << x << "," << y;
      const bool key = Rgb{source[2], source[1], source[0]} == kKey;
      ASSERT_EQ(pixel[3], key ? 0 : 255) << x << "," << y;
      (key ? transparent : opaque) += 1;
    }
  }
  // Most of the bitmap around the three glyphs is key colour, so more than half of it must come
  // out transparent.
  EXPECT_GT(transparent, kWidth * kHeight / 2);
  EXPECT_GT(opaque, 16);
}
