#include "platform/system/InstanceLock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>

#include "platform/system/Folders.h"
#include "platform/system/LogOutput.h"
#include "support/FaultyDisk.h"
#include "support/ScopedVariable.h"
#include "support/TestFolder.h"

namespace {

using TestSupport::ScopedVariable;

constexpr const char* kName = "orvane-test";

// Without a runtime folder the lock lies in the temporary folder, which every user of the
// machine shares: one user's lock file must not keep another user's game from starting.
TEST(InstanceLockTest, WithoutARuntimeFolderEachUserHasALockOfHisOwn) {
  const TestSupport::TestFolder temporaryFolder("shared-tmp");
  const std::string temporary = temporaryFolder.Path();
  const ScopedVariable runtime("XDG_RUNTIME_DIR", nullptr), tmp("TMPDIR", temporary.c_str());
  // Left behind by another user, and not ours to open.
  const std::string others = temporary + "orvane-test.lock";
  std::filesystem::create_directory(others);

  const std::string path = temporary + "orvane-test-" + std::to_string(getuid()) + ".lock";
  EXPECT_EQ(Platform::InstanceLock::SessionPathsOf(kName), std::vector<std::string>{path});
  {
    Platform::InstanceLock first, second;
    EXPECT_TRUE(first.Acquire(kName));
    EXPECT_FALSE(second.Acquire(kName));
  }
  EXPECT_TRUE(std::filesystem::is_regular_file(path));
}

// Each game's folders: its runtime folder, its temporary folder and its data folder (where
// its saves lie), each a test folder's sub-folder (or the test folder's own file).
struct Folders {
  const char* runtime;
  const char* temporary;
  const char* data;
};

// A second game starts only where none holds the lock of its session or of its saves. A
// runtime folder that cannot hold the lock file is passed over for the temporary folder's
// lock, which still keeps a second game out; only another game's lock says "running".
TEST(InstanceLockTest, OnlyAnotherGameOfTheSessionOrOfTheSameSavesKeepsAGameFromStarting) {
  const struct Case {
    const char* what;
    Folders first;
    Folders second;
    std::function<void(const std::string& root)> prepare;
    bool secondStarts;
  } cases[] = {
      {"a runtime folder that does not exist", {"gone/", "tmp/", "data/"}, {"gone/", "tmp/", "data2/"}, nullptr, false},
      {"a runtime path that is a file", {"file/", "tmp/", "data/"}, {"file/", "tmp/", "data2/"},
       [](const std::string& root) { TestSupport::WriteBytes(root + "file", "x"); }, false},
      {"another game with the same runtime folder", {"run/", "tmp/", "data/"}, {"run/", "tmp2/", "data2/"}, nullptr,
       false},
      {"another game with another runtime folder and the same saves", {"run/", "tmp/", "data/"},
       {"run2/", "tmp2/", "data/"}, nullptr, false},
      {"another game with other folders", {"run/", "tmp/", "data/"}, {"run2/", "tmp2/", "data2/"}, nullptr, true},
      {"a runtime folder that is also the data folder", {"run/", "tmp/", "run/"}, {"run2/", "tmp2/", "data2/"},
       nullptr, true},
  };
  for (const Case& c : cases) {
    const TestSupport::TestFolder root("instance-lock");
    for (const char* folder : {"run/", "run2/", "tmp/", "tmp2/", "data/", "data2/"})
      std::filesystem::create_directory(root.Path() + folder);
    if (c.prepare) c.prepare(root.Path());
    const auto under = [&root](const Folders& folders) {
      return std::array<ScopedVariable, 3>{ScopedVariable("XDG_RUNTIME_DIR", (root.Path() + folders.runtime).c_str()),
                                           ScopedVariable("TMPDIR", (root.Path() + folders.temporary).c_str()),
                                           ScopedVariable("XDG_DATA_HOME", (root.Path() + folders.data).c_str())};
    };
    Platform::LogRecorder log;
    Platform::InstanceLock first, second;
    {
      const auto environment = under(c.first);
      if (!first.Acquire(kName)) {
        ADD_FAILURE() << c.what << ": the first game did not start";
        continue;
      }
    }
    {
      const auto environment = under(c.second);
      EXPECT_EQ(second.Acquire(kName), c.secondStarts) << c.what;
    }
    EXPECT_EQ(log.Lines(), std::vector<std::string>{}) << c.what;
    first.Release();
    if (!c.secondStarts) {
      const auto environment = under(c.second);
      EXPECT_TRUE(second.Acquire(kName)) << c.what << ": once the first game has ended";
    }
  }
}

// As after `su` to another user, which keeps the first user's runtime folder.
TEST(InstanceLockTest, ARuntimeFolderThePlayerCannotWriteIsPassedOver) {
  const TestSupport::TestFolder root("instance-lock");
  for (const char* folder : {"run/", "tmp/", "data/"}) std::filesystem::create_directory(root.Path() + folder);
  const ScopedVariable runtime("XDG_RUNTIME_DIR", (root.Path() + "run/").c_str()),
      tmp("TMPDIR", (root.Path() + "tmp/").c_str()), data("XDG_DATA_HOME", (root.Path() + "data/").c_str());
  const TestSupport::ReadOnlyFolder others(root.Path() + "run/");
  Platform::LogRecorder log;
  Platform::InstanceLock first, second;
  EXPECT_TRUE(first.Acquire(kName));
  EXPECT_FALSE(second.Acquire(kName));
  EXPECT_EQ(log.Lines(), std::vector<std::string>{});
  EXPECT_TRUE(std::filesystem::exists(root.Path() + "tmp/orvane-test-" + std::to_string(getuid()) + ".lock"));
}

// Where neither the runtime folder nor the temporary one can hold a lock file, the game starts
// and one line names each path tried and why.
TEST(InstanceLockTest, WhereNoLockFileCanBeMadeOneLineSaysWhereAndWhy) {
  const TestSupport::TestFolder root("instance-lock");
  const ScopedVariable runtime("XDG_RUNTIME_DIR", (root.Path() + "gone/").c_str()),
      tmp("TMPDIR", (root.Path() + "gone-too/").c_str()), data("XDG_DATA_HOME", (root.Path() + "data/").c_str());
  Platform::LogRecorder log;
  Platform::InstanceLock lock;
  EXPECT_TRUE(lock.Acquire(kName));
  const std::vector<std::string> lines = log.Lines();
  ASSERT_EQ(lines.size(), 1u);
  for (const std::string& path : Platform::InstanceLock::SessionPathsOf(kName))
    EXPECT_NE(lines[0].find(path + ": No such file or directory"), std::string::npos) << lines[0];
  EXPECT_TRUE(std::filesystem::exists(root.Path() + "data/orvane-test.lock")) << "the saves are still guarded";
}

}  // namespace
