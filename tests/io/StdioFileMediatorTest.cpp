/*
 * Checks that the line reader returns the same or different lines for the same bytes, depending on
 * whether it reads them from a packed archive or from a loose file. The suite setup writes every
 * case once as a loose file and once as an entry of an archive built by an external packing
 * script. Each test then initialises the pack manager on that folder and opens files by the same
 * backslash path in either mode. The tests compare the expected lines, the byte position after a
 * read, and the behaviour when nothing is open.
 */
#include "io/StdioFileMediator.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "harness/ToolRunner.h"
#include "io/PackedFileManager.h"
#include "support/TestFolder.h"
#include "util/TextUtility.h"

namespace {

// One input and the lines each mode must return; the two lists differ where a mode treats a
// trailing unterminated line or a carriage return differently.
struct LineCase {
  std::string bytes;
  std::vector<std::string> fromPack;
  std::vector<std::string> fromDisk;
};

// As the table states, "a\nb\nc" gives three lines from disk but two from the pack, and "a\r\r\nb"
// keeps one "\r" on disk, because only the carriage return right before the newline is stripped
// there.
const LineCase kCases[] = {
    {"a\r\nb\r\n", {"a", "b"}, {"a", "b"}},
    {"a\nbc", {"a", "bc"}, {"a", "bc"}},
    {"a\nb\nc", {"a", "b"}, {"a", "b", "c"}},
    {"a\nxy", {"a", "xy"}, {"a", "xy"}},
    {"a\n\n", {"a"}, {"a", ""}},
    {"a\r\nb\r", {"a", "b"}, {"a", "b\r"}},
    {"a\r\r\nb", {"a"}, {"a\r", "b"}},
    {"x", {}, {"x"}},
    {"", {}, {}},
};

// Each case as a loose file and as an entry of the same name in "scenario.rpd".
class StdioFileMediatorTest : public testing::Test {
protected:
  static void SetUpTestSuite() {
    // Static, so the scratch folder lives until the program ends, after every test of the suite
    // has used it.
    static const TestSupport::TestFolder scratch("lines");
    resource = scratch.Path() + "Resource/";
    std::vector<std::string> arguments = {"--out", resource + "scenario.rpd"};
    for (std::size_t i = 0; i < std::size(kCases); ++i) {
      TestSupport::WriteBytes(resource + "Scenario/" + Name(i), kCases[i].bytes);
      // Each entry argument is name=bytes, so the archive entry holds exactly the bytes of the
      // loose copy of the same name.
      arguments.insert(arguments.end(), {"--entry", "scenario/" + Name(i) + "=" + kCases[i].bytes});
    }
    TestSupport::WriteBytes(resource + "Scenario/pos.txt", "ab\r\ncd");
    arguments.insert(arguments.end(), {"--entry", "scenario/pos.txt=ab\r\ncd"});
    // The archive is built once for the whole suite, and every test reads the same one.
    ASSERT_TRUE(RunTool("orvtools/pack.py", arguments));
  }
  // Runs before each test, so every test starts with the pack manager opened on the suite's
  // resource folder.
  void SetUp() override { packs.Initialize(Utility::FromUtf8(resource)); }

  static std::string Name(std::size_t i) { return "case" + std::to_string(i) + ".txt"; }
  // A backslash precedes the file name here, while the files were written with slashes; both modes
  // are opened through this form.
  static std::string Path(const std::string& name) { return Utility::FromUtf8(resource) + "Scenario\\" + name; }
  std::vector<std::string> Lines(int mode, const std::string& name) {
    // A failed open is recorded without stopping; at most ten lines are read, which ends the loop
    // even if a reader never reports the end.
    EXPECT_TRUE(reader.Open(mode, Path(name))) << name;
    std::vector<std::string> lines;
    std::string line;
    while (reader.ReadString(line) && lines.size() < 10) lines.push_back(line);
    return lines;
  }

  // Inline static, so the static suite setup and the per-test helpers share one folder path.
  inline static std::string resource;
  IO::PackedFileManager packs;
  IO::StdioFileMediator reader;
};

TEST_F(StdioFileMediatorTest, PackAndDiskLineEndings) {
  for (std::size_t i = 0; i < std::size(kCases); ++i) {
    EXPECT_EQ(Lines(IO::StdioFileMediator::kPack, Name(i)), kCases[i].fromPack) << i;
    EXPECT_EQ(Lines(IO::StdioFileMediator::kDisk, Name(i)), kCases[i].fromDisk) << i;
  }
}

TEST_F(StdioFileMediatorTest, PositionFollowsEachLine) {
  for (int mode : {IO::StdioFileMediator::kPack, IO::StdioFileMediator::kDisk}) {
    ASSERT_TRUE(reader.Open(mode, Path("pos.txt")));
    std::string line;
    ASSERT_TRUE(reader.ReadString(line));
    EXPECT_EQ(line, "ab");
    // Position 4 counts "a", "b", "\r" and "\n", so after a read the position points past the line
    // ending in both modes.
    EXPECT_EQ(reader.GetPosition(), 4u) << mode;
  }
}

TEST_F(StdioFileMediatorTest, NothingOpenReadsNothing) {
  std::string line = "kept";
  // With nothing open the read fails and must leave the caller's string as it was, which is
  // checked at the end.
  EXPECT_FALSE(reader.ReadString(line));
  EXPECT_EQ(reader.GetPosition(), 0u);
  EXPECT_FALSE(reader.Open(IO::StdioFileMediator::kPack, Path("missing.txt")));
  EXPECT_FALSE(reader.ReadString(line));
  EXPECT_FALSE(reader.Open(IO::StdioFileMediator::kDisk, Path("missing.txt")));
  EXPECT_FALSE(reader.ReadString(line));
  reader.Close();
  // Closing after the failed opens still leaves the reader in the none mode.
  EXPECT_EQ(reader.mode, IO::StdioFileMediator::kNone);
  EXPECT_EQ(line, "kept");
}

}  // namespace
