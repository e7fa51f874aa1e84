#include "io/FileLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "harness/ToolRunner.h"
#include "io/PackedFileManager.h"
#include "settings/SettingManager.h"
#include "support/TestFolder.h"
#include "util/TextUtility.h"

namespace {

class FileLoaderTest : public testing::Test {
protected:
  void SetUp() override {
    resource = scratch.Path() + "Resource/";
    std::filesystem::create_directories(resource);
  }

  // Opens a loose file holding `bytes` with the `pack` setting 0.
  void OpenLoose(const std::string& bytes) {
    TestSupport::WriteBytes(resource + "Layout/test.qzlay", bytes);
    ASSERT_TRUE(loader.Open(Utility::FromUtf8(resource) + "Layout\\test.qzlay"));
  }

  const TestSupport::TestFolder scratch{"loader"};
  std::string resource;
  Setting::SettingManager settings;
  IO::FileLoader loader;
};

TEST_F(FileLoaderTest, StringsAreUtf8ConvertedToCp932) {
  OpenLoose(std::string("\x03\x00\x00\x00\xE3\x81\x82\x04\x00\x00\x00" "ab\x00z", 15));
  std::string text;
  ASSERT_TRUE(loader.ReadString(text));
  EXPECT_EQ(text, "\x82\xA0");
  ASSERT_TRUE(loader.ReadString(text));
  EXPECT_EQ(text, "ab");
  EXPECT_FALSE(loader.ReadString(text));
}

TEST_F(FileLoaderTest, CountsOfZeroOrLessLeaveTheTargetAndReadOn) {
  for (std::int32_t count : {0, -5}) {
    std::string bytes(reinterpret_cast<const char*>(&count), 4);
    OpenLoose(bytes + std::string("\x07\x00\x00\x00", 4));
    std::string text = "kept";
    EXPECT_TRUE(loader.ReadString(text));
    EXPECT_EQ(text, "kept");
    std::int32_t next = 0;
    ASSERT_TRUE(loader.ReadInt(next));
    EXPECT_EQ(next, 7);
  }
}

TEST_F(FileLoaderTest, ShortReadsFailAndLeaveTheOutputs) {
  OpenLoose(std::string("\x0A\x00\x00\x00" "abc", 7));
  std::string text = "kept";
  EXPECT_FALSE(loader.ReadString(text));
  EXPECT_EQ(text, "kept");

  OpenLoose(std::string("\xFF\xFF\xFF\x7F" "abc", 7));
  EXPECT_FALSE(loader.ReadString(text));
  EXPECT_EQ(text, "kept");

  OpenLoose(std::string("\x01\x00\x00\x00\x02\x00", 6));
  std::pair<std::int32_t, std::int32_t> pair = {-1, -2};
  EXPECT_FALSE(loader.ReadIntPair(pair));
  EXPECT_EQ(pair, std::make_pair(-1, -2));

  OpenLoose(std::string("\x01\x00\x00", 3));
  std::int32_t value = -1;
  EXPECT_FALSE(loader.ReadInt(value));
  EXPECT_EQ(value, -1);
  EXPECT_FALSE(loader.ReadString(text));
}

TEST_F(FileLoaderTest, IntegersAreLittleEndianAndPairsReadInOrder) {
  OpenLoose(std::string("\xFE\xFF\xFF\xFF\x10\x00\x00\x00\x20\x00\x00\x00\xAA", 13));
  std::int32_t value = 0;
  ASSERT_TRUE(loader.ReadInt(value));
  EXPECT_EQ(value, -2);
  std::pair<std::int32_t, std::int32_t> pair;
  ASSERT_TRUE(loader.ReadIntPair(pair));
  EXPECT_EQ(pair, std::make_pair(16, 32));
  std::uint8_t raw[2] = {0, 0};
  EXPECT_EQ(loader.Read(raw, 2), 1u);
  EXPECT_EQ(raw[0], 0xAA);
}

TEST_F(FileLoaderTest, EmptyPathKeepsTheOpenFileAndAFailedOpenClosesIt) {
  OpenLoose(std::string("\x05\x00\x00\x00", 4));
  EXPECT_FALSE(loader.Open(""));
  std::int32_t value = 0;
  EXPECT_TRUE(loader.ReadInt(value));
  EXPECT_EQ(value, 5);
  OpenLoose(std::string("\x05\x00\x00\x00", 4));
  EXPECT_FALSE(loader.Open(Utility::FromUtf8(resource) + "Layout\\missing.qzlay"));
  EXPECT_FALSE(loader.ReadInt(value));
}

TEST_F(FileLoaderTest, PackSettingChoosesThePacksWithoutFallingBack) {
  TestSupport::WriteBytes(resource + "Layout/loose.qzlay", "LOOSE");
  ASSERT_TRUE(RunTool("orvtools/pack.py", {"--out", resource + "layout.rpd", "--entry", "layout/packed.qzlay=PACKED"}));
  std::string folder = Utility::FromUtf8(resource);
  std::vector<std::uint8_t> bytes;

  ASSERT_TRUE(IO::FileLoader::LoadBytes(folder + "LAYOUT\\Loose.qzlay", bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "LOOSE");
  EXPECT_FALSE(IO::FileLoader::LoadBytes(folder + "Layout\\packed.qzlay", bytes));

  settings.system.pack = 1;
  EXPECT_FALSE(IO::FileLoader::LoadBytes(folder + "Layout\\packed.qzlay", bytes)) << "no pack manager";
  IO::PackedFileManager packs;
  packs.Initialize(folder);
  for (int pack : {1, 2, -1}) {
    settings.system.pack = pack;
    bytes.clear();
    ASSERT_TRUE(IO::FileLoader::LoadBytes(folder + "Layout\\Packed.qzlay", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "PACKED");
    EXPECT_FALSE(IO::FileLoader::LoadBytes(folder + "Layout\\loose.qzlay", bytes));
    EXPECT_FALSE(loader.Open(folder + "Layout\\loose.qzlay"));
    EXPECT_TRUE(loader.Open(folder + "Layout\\packed.qzlay"));
  }
}

}  // namespace
