#include "io/PackedFileManager.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "harness/ToolRunner.h"
#include "support/TestFolder.h"
#include "util/TextUtility.h"

namespace {

class PackedFileManagerTest : public testing::Test {
protected:
  void SetUp() override {
    resource = scratch.Path() + "Resource/";
    std::filesystem::create_directories(resource);
  }
  void CopyFixture(const std::string& fixture, const std::string& packFile) {
    std::filesystem::copy_file(std::string(ORVANE_FIXTURES) + "/packs/" + fixture, resource + packFile);
  }
  // The entry's text, or "<absent>".
  std::string Load(const std::string& relative) {
    std::vector<std::uint8_t> data = {'u', 'n', 't', 'o', 'u', 'c', 'h', 'e', 'd'};
    if (!packs.Load(Utility::FromUtf8(resource) + relative, data)) {
      EXPECT_EQ(std::string(data.begin(), data.end()), "untouched");
      return "<absent>";
    }
    return std::string(data.begin(), data.end());
  }

  const TestSupport::TestFolder scratch{"packs"};
  std::string resource;
  IO::PackedFileManager packs;
};

TEST_F(PackedFileManagerTest, LooksUpByLowerCasedKeyAndTheFirstDuplicateWins) {
  CopyFixture("duplicates.rpd", "TEXTURE.RPD");
  packs.Initialize(Utility::FromUtf8(resource));
  EXPECT_EQ(Load("Texture\\UI\\A.PNG"), "HELLO");
  EXPECT_EQ(Load("texture\\ui\\a.png"), "HELLO");
  EXPECT_EQ(Load("Texture/UI/a.png"), "HELLO");
  EXPECT_EQ(Load("Textures\\UI\\a.png"), "<absent>");
  EXPECT_EQ(Load("Texture\\UI\\b.png"), "<absent>");
  EXPECT_EQ(Load("Texture"), "<absent>");
  std::vector<std::uint8_t> data;
  EXPECT_FALSE(packs.Load("/elsewhere/Texture/UI/A.PNG", data));
  EXPECT_FALSE(packs.Load("", data));
}

TEST_F(PackedFileManagerTest, ExistsTestsOnlyThePackName) {
  CopyFixture("empty-index.rpd", "layout.rpd");
  packs.Initialize(Utility::FromUtf8(resource));
  EXPECT_TRUE(packs.Exists("Layout\\missing.qzlay"));
  EXPECT_TRUE(packs.Exists("LAYOUT/missing.qzlay"));
  EXPECT_FALSE(packs.Exists("Texture\\a.png"));
  EXPECT_FALSE(packs.Exists("\\Layout\\a.qzlay"));
  EXPECT_EQ(Load("Layout\\missing.qzlay"), "<absent>");
}

TEST_F(PackedFileManagerTest, DoubleByteNamesAreNeitherSplitNorLowered) {
  // ソ is 83 5C: its second byte is a backslash.
  CopyFixture("double-byte.rpd", "texture.rpd");
  packs.Initialize(Utility::FromUtf8(resource));
  EXPECT_EQ(Load("Texture\\ソ\\ダ.png"), "SO");
  EXPECT_EQ(Load("Texture\\Ａ.png"), "WIDE");
  EXPECT_EQ(Load("Texture\\ａ.png"), "<absent>");
}

TEST_F(PackedFileManagerTest, MalformedPacksLoseOnlyWhatIsSpoilt) {
  const struct {
    const char* fixture;
    const char* path;
    const char* expected;
  } cases[] = {
      {"index-too-big.rpd", "Texture\\x.png", "<absent>"},
      {"entry-past-end.rpd", "Texture\\ok.png", "OK"},
      {"entry-past-end.rpd", "Texture\\bad.png", "<absent>"},
      {"entry-past-end.rpd", "Texture\\far.png", "<absent>"},
      {"lead-byte-name.rpd", "Texture\\A\x83", "LEAD"},
      {"count-past-index.rpd", "Texture\\one.txt", "ONE"},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(resource + "texture.rpd");
    CopyFixture(c.fixture, "texture.rpd");
    packs.Initialize(Utility::FromUtf8(resource));
    EXPECT_EQ(Load(c.path), c.expected) << c.fixture << " " << c.path;
    EXPECT_TRUE(packs.Exists("Texture\\x"));
  }
}

TEST_F(PackedFileManagerTest, EntryBeyondFourGibibytesIsReachedThroughTheHighHalf) {
  const std::uint64_t offset = (std::uint64_t{1} << 32) + 16;
  const char name[] = "texture/far.bin";
  std::vector<std::uint8_t> index;
  auto put = [&](std::uint32_t value) {
    for (int i = 0; i < 4; ++i) index.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  put(1);
  put(sizeof name - 1);
  index.insert(index.end(), name, name + sizeof name - 1);
  put(3);
  put(static_cast<std::uint32_t>(offset));
  put(static_cast<std::uint32_t>(offset >> 32));
  std::vector<std::uint8_t> file;
  for (int i = 0; i < 4; ++i) file.push_back(static_cast<std::uint8_t>(index.size() >> (8 * i)));
  for (std::uint8_t b : index) file.push_back(static_cast<std::uint8_t>(~b));
  const std::uint8_t data[] = {static_cast<std::uint8_t>(~'F'), static_cast<std::uint8_t>(~'A'),
                               static_cast<std::uint8_t>(~'R')};
  int fd = open((resource + "texture.rpd").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  bool written = pwrite(fd, file.data(), file.size(), 0) == static_cast<ssize_t>(file.size()) &&
                 pwrite(fd, data, 3, static_cast<off_t>(offset)) == 3;
  const int cause = errno;
  close(fd);
  if (!written)
    GTEST_SKIP() << "the temporary folder's file system holds no sparse file past 4 GiB: " << std::strerror(cause);
  packs.Initialize(Utility::FromUtf8(resource));
  EXPECT_EQ(Load("Texture\\far.bin"), "FAR");
}

TEST_F(PackedFileManagerTest, InitializeForgetsThePacksOpenedBefore) {
  CopyFixture("one.rpd", "texture.rpd");
  packs.Initialize(Utility::FromUtf8(resource));
  EXPECT_EQ(Load("Texture\\a.txt"), "A");
  const TestSupport::TestFolder otherFolder("other-packs");
  std::string other = otherFolder.Path();
  packs.Initialize(Utility::FromUtf8(other));
  EXPECT_FALSE(packs.Exists("Texture\\a.txt"));
}

}  // namespace
