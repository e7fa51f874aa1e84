#include "platform/system/InstanceLock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "harness/ToolRunner.h"
#include "platform/system/Folders.h"
#include "support/TestFolder.h"

namespace {

// Without a runtime folder the lock lies in the temporary folder, which every user of the
// machine shares: one user's lock file must not keep another user's game from starting.
TEST(InstanceLockTest, WithoutARuntimeFolderEachUserHasALockOfHisOwn) {
  const std::string runtime = std::getenv("XDG_RUNTIME_DIR");
  const TestSupport::TestFolder temporaryFolder("shared-tmp");
  const std::string temporary = temporaryFolder.Path();
  const char* savedTmp = std::getenv("TMPDIR");
  const std::string oldTmp = savedTmp ? savedTmp : "";
  unsetenv("XDG_RUNTIME_DIR");
  setenv("TMPDIR", temporary.c_str(), 1);
  // Left behind by another user, and not ours to open.
  const std::string others = temporary + "orvane-test.lock";
  std::filesystem::create_directory(others);

  const std::string path = Platform::InstanceLock::PathOf("orvane-test");
  EXPECT_EQ(path, temporary + "orvane-test-" + std::to_string(getuid()) + ".lock");
  {
    Platform::InstanceLock first, second;
    EXPECT_TRUE(first.Acquire("orvane-test"));
    EXPECT_FALSE(second.Acquire("orvane-test"));
  }
  EXPECT_TRUE(std::filesystem::is_regular_file(path));

  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  if (savedTmp) setenv("TMPDIR", oldTmp.c_str(), 1);
  else unsetenv("TMPDIR");
  EXPECT_EQ(Platform::InstanceLock::PathOf("orvane-test"), Platform::RuntimeFolder() + "orvane-test.lock");
}

}  // namespace
