#include "io/LoosePath.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "harness/ToolRunner.h"
#include "util/TextUtility.h"

namespace {

TEST(LoosePathTest, SeparatorsTurnIntoSlashesOutsideDoubleByteCharacters) {
  // ソ is 83 5C and 表 is 95 5C.
  EXPECT_EQ(IO::NormalizeSeparators("UI\\ソ\\表.png"), "UI/ソ/表.png");
  EXPECT_EQ(IO::NormalizeSeparators("a\\\\b\\"), "a//b/");
  EXPECT_EQ(IO::NormalizeSeparators("end\x83"), "end\x83");
}

TEST(LoosePathTest, FilesAreFoundIgnoringAsciiLetterCase) {
  std::string folder = MakeTestFolder("loose");
  WriteBytes(folder + "Texture/Event/Zan_03.png", "zan");
  WriteBytes(folder + Utility::ToUtf8("Texture/ソ/表.png"), "so");
  std::string cp932 = Utility::FromUtf8(folder);
  EXPECT_EQ(IO::ResolveLooseFile(cp932 + "Texture/Event/Zan_03.png"), folder + "Texture/Event/Zan_03.png");
  EXPECT_EQ(IO::ResolveLooseFile(cp932 + "texture\\EVENT\\zan_03.PNG"), folder + "Texture/Event/Zan_03.png");
  EXPECT_EQ(IO::ResolveLooseFile(cp932 + "TEXTURE\\ソ\\表.png"), folder + Utility::ToUtf8("Texture/ソ/表.png"));
  EXPECT_EQ(IO::ResolveLooseFile(cp932 + "texture/event/zan_04.png"), "");
  EXPECT_EQ(IO::ResolveLooseFile(""), "");
}

TEST(LoosePathTest, ReadLooseFileReadsRegularFilesOnly) {
  std::string folder = MakeTestFolder("loose-read");
  WriteBytes(folder + "Data/file.bin", std::string("\x00\x01\x02", 3));
  std::vector<std::uint8_t> bytes = {9};
  ASSERT_TRUE(IO::ReadLooseFile(Utility::FromUtf8(folder) + "data\\FILE.BIN", bytes));
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0, 1, 2}));
  bytes = {9};
  EXPECT_FALSE(IO::ReadLooseFile(Utility::FromUtf8(folder) + "Data", bytes));
  EXPECT_FALSE(IO::ReadLooseFile(Utility::FromUtf8(folder) + "Data/none.bin", bytes));
  EXPECT_EQ(bytes, std::vector<std::uint8_t>{9});
}

}  // namespace
