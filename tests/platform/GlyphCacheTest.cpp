#include "platform/GlyphCache.h"

#include <gtest/gtest.h>

namespace {

using Platform::GlyphCache;
using Platform::Image;

std::shared_ptr<const Image> Picture(std::size_t bytes) {
  auto image = std::make_shared<Image>();
  image->pixels.resize(bytes);
  return image;
}

TEST(GlyphCacheTest, DropsTheLeastRecentlyUsedToStayWithinItsBudget) {
  GlyphCache cache(3000);
  auto a = Picture(1000), b = Picture(1000), c = Picture(1000);
  cache.Insert("a", a);
  cache.Insert("b", b);
  EXPECT_EQ(cache.Find("a"), a);  // "b" is now the least recently used
  cache.Insert("c", c);
  EXPECT_EQ(cache.Find("b"), nullptr);
  EXPECT_EQ(cache.Find("a"), a);
  EXPECT_EQ(cache.Find("c"), c);
  EXPECT_EQ(cache.Size(), 2u);
  EXPECT_LE(cache.Bytes(), cache.Budget());

  // Replacing a key keeps one entry; an image larger than the budget is not kept.
  cache.Insert("a", b);
  EXPECT_EQ(cache.Find("a"), b);
  EXPECT_EQ(cache.Size(), 2u);
  cache.Insert("huge", Picture(4000));
  EXPECT_EQ(cache.Find("huge"), nullptr);
  EXPECT_EQ(cache.Size(), 2u);

  cache.Clear();
  EXPECT_EQ(cache.Size(), 0u);
  EXPECT_EQ(cache.Bytes(), 0u);
}

}  // namespace
