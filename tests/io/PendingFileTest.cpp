#include "io/PendingFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/SyncRecorder.h"
#include "support/TestFolder.h"

namespace {

// A crash or a power cut after the rename must find the new bytes under the name: they
// reach the disk before the rename, and the rename itself once the folder is flushed.
TEST(PendingFile, ItsBytesReachTheDiskBeforeItTakesTheNameAndTheFolderAfter) {
  const TestSupport::TestFolder folder("pending-file");
  const std::string path = folder.Path() + "savedata.qzed";
  TestSupport::WriteBytes(path, "old");
  const std::string folderPath = std::filesystem::canonical(folder.Path()).string();

  TestSupport::SyncRecorder recorder;
  IO::PendingFile file(path);
  ASSERT_TRUE(file.Write(std::vector<std::uint8_t>(1000, 7)));
  std::vector<TestSupport::SyncRecorder::Sync> syncs = recorder.Syncs();
  ASSERT_EQ(syncs.size(), 1u) << "the new bytes are flushed before the rename";
  EXPECT_EQ(syncs[0].size, 1000);
  EXPECT_FALSE(syncs[0].folder);
  EXPECT_EQ(std::filesystem::path(syncs[0].path).parent_path().string(), folderPath) << syncs[0].path;
  EXPECT_EQ(TestSupport::ReadBytes(path), "old");

  ASSERT_TRUE(file.Commit());
  syncs = recorder.Syncs();
  ASSERT_EQ(syncs.size(), 2u);
  EXPECT_TRUE(syncs[1].folder) << "the rename is flushed with its folder";
  EXPECT_EQ(syncs[1].path, folderPath);
  EXPECT_EQ(TestSupport::ReadBytes(path), std::string(1000, '\7'));
}

}  // namespace
