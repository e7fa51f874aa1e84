/*
 * Tests that IO::InvertBytes flips each byte of exactly the given range and undoes itself when
 * applied twice, and that IO::InvertFile rewrites a file's bytes in place without creating a file
 * that is missing.
 */
#include "io/ByteInversion.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "harness/ToolRunner.h"
#include "support/TestFolder.h"
#include "util/TextUtility.h"

namespace {

TEST(ByteInversionTest, InvertsEveryByteOnceAndNothingAround) {
  std::uint8_t four[] = {0x00, 0x01, 0xFE, 0xFF};
  IO::InvertBytes(four, 4);
  EXPECT_EQ(std::vector<std::uint8_t>(four, four + 4), (std::vector<std::uint8_t>{0xFF, 0xFE, 0x01, 0x00}));
  for (std::uint32_t length = 0; length <= 25; ++length) {
    // One 0x5A guard byte on each side catches any write outside the range; length 0 checks that
    // an empty range touches nothing.
    std::vector<std::uint8_t> buffer(length + 2, 0x5A);
    // The pattern wraps past 255, e.g. i = 7 gives 259, stored as 3.
    for (std::uint32_t i = 0; i < length; ++i) buffer[i + 1] = static_cast<std::uint8_t>(i * 37);
    std::vector<std::uint8_t> original = buffer;
    IO::InvertBytes(buffer.data() + 1, length);
    EXPECT_EQ(buffer.front(), 0x5A);
    EXPECT_EQ(buffer.back(), 0x5A);
    for (std::uint32_t i = 0; i < length; ++i) ASSERT_EQ(buffer[i + 1], static_cast<std::uint8_t>(~original[i + 1])) << length;
    IO::InvertBytes(buffer.data() + 1, length);
    EXPECT_EQ(buffer, original);
  }
}

TEST(ByteInversionTest, InvertFileRewritesTheFileAndLeavesAMissingOneAlone) {
  const TestSupport::TestFolder folderFolder("invert");
  std::string folder = folderFolder.Path();
  TestSupport::WriteBytes(folder + "gd.dat", std::string("\x00\x01\xFE\xFF", 4));
  IO::InvertFile(Utility::FromUtf8(folder + "gd.dat"));
  EXPECT_EQ(TestSupport::ReadBytes(folder + "gd.dat"), std::string("\xFF\xFE\x01\x00", 4));
  // The missing file must still not exist afterwards.
  IO::InvertFile(Utility::FromUtf8(folder + "missing.dat"));
  EXPECT_FALSE(std::ifstream(folder + "missing.dat").good());
}

}  // namespace
