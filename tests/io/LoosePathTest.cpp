#include "io/LoosePath.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "harness/ToolRunner.h"
#include "io/PackedFileManager.h"
#include "io/StdioFile.h"
#include "support/TestFolder.h"
#include "util/TextUtility.h"

namespace {

TEST(LoosePathTest, SeparatorsTurnIntoSlashesOutsideDoubleByteCharacters) {
  // ソ is 83 5C and 表 is 95 5C.
  EXPECT_EQ(IO::NormalizeSeparators("UI\\ソ\\表.png"), "UI/ソ/表.png");
  EXPECT_EQ(IO::NormalizeSeparators("a\\\\b\\"), "a//b/");
  EXPECT_EQ(IO::NormalizeSeparators("end\x83"), "end\x83");
}

TEST(LoosePathTest, FilesAreFoundIgnoringAsciiLetterCase) {
  const TestSupport::TestFolder folderFolder("loose");
  std::string folder = folderFolder.Path();
  TestSupport::WriteBytes(folder + "Texture/Event/Zan_03.png", "zan");
  TestSupport::WriteBytes(folder + Utility::ToUtf8("Texture/ソ/表.png"), "so");
  std::string cp932 = Utility::FromUtf8(folder);
  EXPECT_EQ(IO::ResolveLooseFile(cp932 + "Texture/Event/Zan_03.png"), folder + "Texture/Event/Zan_03.png");
  EXPECT_EQ(IO::ResolveLooseFile(cp932 + "texture\\EVENT\\zan_03.PNG"), folder + "Texture/Event/Zan_03.png");
  EXPECT_EQ(IO::ResolveLooseFile(cp932 + "TEXTURE\\ソ\\表.png"), folder + Utility::ToUtf8("Texture/ソ/表.png"));
  EXPECT_EQ(IO::ResolveLooseFile(cp932 + "texture/event/zan_04.png"), "");
  EXPECT_EQ(IO::ResolveLooseFile(""), "");
}

// The folder's listing order is the file system's; the file found must not depend on it.
TEST(LoosePathTest, OfNamesAlikeButForLetterCaseTheFirstInByteOrderIsFound) {
  const TestSupport::TestFolder folderFolder("loose-alike");
  const std::string folder = folderFolder.Path();
  for (const char* name : {"zan_03.png", "Zan_03.png", "ZAN_03.png"}) TestSupport::WriteBytes(folder + name, name);
  EXPECT_EQ(IO::ResolveLooseFile(folder + "zAn_03.png"), folder + "ZAN_03.png");
  EXPECT_EQ(IO::ResolveLooseFile(folder + "zan_03.png"), folder + "zan_03.png");
}

TEST(LoosePathTest, ReadLooseFileReadsRegularFilesOnly) {
  const TestSupport::TestFolder folderFolder("loose-read");
  std::string folder = folderFolder.Path();
  TestSupport::WriteBytes(folder + "Data/file.bin", std::string("\x00\x01\x02", 3));
  std::vector<std::uint8_t> bytes = {9};
  ASSERT_TRUE(IO::ReadLooseFile(Utility::FromUtf8(folder) + "data\\FILE.BIN", bytes));
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0, 1, 2}));
  bytes = {9};
  EXPECT_FALSE(IO::ReadLooseFile(Utility::FromUtf8(folder) + "Data", bytes));
  EXPECT_FALSE(IO::ReadLooseFile(Utility::FromUtf8(folder) + "Data/none.bin", bytes));
  EXPECT_EQ(bytes, std::vector<std::uint8_t>{9});
}

// Content names are joined to their folder; none may lead out of it.
TEST(LoosePathTest, NamesLeavingTheirFolderAreRefusedWithALogLine) {
  const TestSupport::TestFolder folderFolder("escape");
  std::string folder = folderFolder.Path();
  TestSupport::WriteBytes(folder + "outside.txt", "secret");
  TestSupport::WriteBytes(folder + "Sound/BGM/inside.ogg", "ok");
  const std::string sound = Utility::FromUtf8(folder) + "Sound\\";
  const std::string refused[] = {
      sound + "..\\outside.txt",
      sound + "BGM/../../outside.txt",
      sound + "BGM\\..",
      sound + Utility::FromUtf8(folder) + "outside.txt",  // an absolute name
      sound + std::string("BGM/inside.ogg\0.txt", 18),
  };
  for (const std::string& path : refused) {
    testing::internal::CaptureStderr();
    std::vector<std::uint8_t> bytes;
    EXPECT_EQ(IO::ResolveLooseFile(path), "") << path;
    EXPECT_FALSE(IO::ReadLooseFile(path, bytes)) << path;
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Content name refused"), std::string::npos) << path;
  }
  EXPECT_FALSE(IO::ResolveLooseFile(sound + "BGM/./inside.ogg").empty());
}

// A pipe or a folder under a content name is not found, and nothing waits on the pipe.
TEST(LoosePathTest, PipesAndFoldersAreNotContent) {
  const TestSupport::TestFolder folderFolder("pipes");
  std::string folder = folderFolder.Path();
  std::filesystem::create_directories(folder + "Scenario/folder.qz");
  ASSERT_EQ(mkfifo((folder + "Scenario/pipe.qz").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo((folder + "sound.rpd").c_str(), 0600), 0);
  const std::string cp932 = Utility::FromUtf8(folder);
  for (const std::string name : {"Scenario/pipe.qz", "Scenario/folder.qz"}) {
    std::vector<std::uint8_t> bytes;
    EXPECT_EQ(IO::ResolveLooseFile(cp932 + name), "") << name;
    EXPECT_EQ(IO::OpenLooseFile(cp932 + name), -1) << name;
    EXPECT_FALSE(IO::ReadLooseFile(cp932 + name, bytes)) << name;
    IO::StdioFile file;
    EXPECT_FALSE(file.Open(cp932 + name)) << name;
  }
  EXPECT_EQ(IO::ResolveLooseFolder(cp932 + "scenario/FOLDER.qz"), folder + "Scenario/folder.qz");
  IO::PackedFileManager packs;
  packs.Initialize(cp932);
  EXPECT_FALSE(packs.Exists("sound/bgm/a.ogg"));
}

}  // namespace
