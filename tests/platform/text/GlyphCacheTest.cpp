/*
 * Exercises the glyph image cache. Entries are keyed by letter style and character and held within
 * a byte budget. The least recently used entry is dropped first, and a Find counts as a use.
 */
#include "platform/text/GlyphCache.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Platform::GlyphCache;
using Platform::GlyphKey;
using Platform::Image;

std::shared_ptr<const Image> Picture(std::size_t bytes) {
  auto image = std::make_shared<Image>();
  image->pixels.resize(bytes);
  return image;
}

// A key with a default style, told apart only by its character.
GlyphKey Key(const std::string& character) { return {{}, character}; }

TEST(GlyphCacheTest, DropsTheLeastRecentlyUsedToStayWithinItsBudget) {
  GlyphCache cache(3000);
  auto a = Picture(1000), b = Picture(1000), c = Picture(1000);
  cache.Insert(Key("a"), a);
  cache.Insert(Key("b"), b);
  EXPECT_EQ(cache.Find(Key("a")), a);  // "b" is now the least recently used
  // The three 1000-byte images do not all stay within the 3000-byte budget. Adding c therefore
  // drops b, the one not touched since it went in.
  cache.Insert(Key("c"), c);
  EXPECT_EQ(cache.Find(Key("b")), nullptr);
  EXPECT_EQ(cache.Find(Key("a")), a);
  EXPECT_EQ(cache.Find(Key("c")), c);
  EXPECT_EQ(cache.Size(), 2u);
  EXPECT_LE(cache.Bytes(), cache.Budget());

  // Replacing a key keeps one entry; an image larger than the budget is not kept.
  cache.Insert(Key("a"), b);
  EXPECT_EQ(cache.Find(Key("a")), b);
  EXPECT_EQ(cache.Size(), 2u);
  // At 4000 bytes this image alone exceeds the 3000-byte budget. It is refused without evicting
  // the two entries already held.
  cache.Insert(Key("huge"), Picture(4000));
  EXPECT_EQ(cache.Find(Key("huge")), nullptr);
  EXPECT_EQ(cache.Size(), 2u);

  cache.Clear();
  EXPECT_EQ(cache.Size(), 0u);
  EXPECT_EQ(cache.Bytes(), 0u);
}

}  // namespace

TEST(GlyphCacheTest, AKeyTellsApartEveryPartOfTheStyleAndTheCharacter) {
  GlyphCache cache(1u << 20);
  // Each of keys[1] to keys[7] differs from this base in one style field. The 1 MiB budget has
  // room for all nine 16-byte images, so any entry that goes missing means two keys collided.
  const GlyphKey base{{.font = {"メイリオ", 22}, .foreColour = 0xFFFFFFu, .lineColour = 0x404040u}, "漢"};
  std::vector<GlyphKey> keys(8, base);
  keys[1].style.font.face = "ＭＳ ゴシック";
  keys[2].style.font.size = 23;
  keys[3].style.foreColour = 0xFFFFFEu;
  keys[4].style.shadowColour = 0x000001u;
  keys[5].style.lineColour = 0x404041u;
  keys[6].style.withShadow = false;
  keys[7].style.withLine = false;
  std::vector<std::shared_ptr<const Image>> images;
  for (const GlyphKey& key : keys) {
    images.push_back(Picture(16));
    cache.Insert(key, images.back());
  }
  cache.Insert({base.style, "字"}, Picture(16));
  EXPECT_EQ(cache.Size(), keys.size() + 1);
  for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(cache.Find(keys[i]), images[i]) << i;
}
