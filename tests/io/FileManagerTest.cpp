#include "io/FileManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "harness/ToolRunner.h"
#include "platform/system/Folders.h"
#include "settings/SettingManager.h"
#include "support/TestFolder.h"
#include "util/TextUtility.h"

namespace {

class FileManagerTest : public testing::Test {
protected:
  void SetUp() override {
    base = scratch.Path();
    Platform::OverrideExecutableFolder(base + "Program/");
    files = std::make_unique<IO::FileManager>();
    settings = std::make_unique<Setting::SettingManager>();
    dataHome = Platform::UserDataFolder();
  }
  void TearDown() override {
    settings.reset();
    files.reset();
    Platform::OverrideExecutableFolder("");
  }

  std::string SaveFolderBelowDataHome() {
    std::string save = Utility::ToUtf8(files->GetPath(IO::Save));
    EXPECT_EQ(save.compare(0, dataHome.size(), dataHome), 0) << save;
    EXPECT_TRUE(std::filesystem::is_directory(save)) << save;
    return save.substr(dataHome.size());
  }

  const TestSupport::TestFolder scratch{"install"};
  std::string base;
  std::string dataHome;
  std::unique_ptr<IO::FileManager> files;
  std::unique_ptr<Setting::SettingManager> settings;
};

TEST_F(FileManagerTest, FixedKindsLieBelowTheParentOfTheProgramFolder) {
  EXPECT_EQ(files->baseFolder, base);
  EXPECT_EQ(files->GetPath(IO::Base), base);
  EXPECT_EQ(files->GetPath(IO::Executable), base + "Program/");
  EXPECT_EQ(files->GetPath(IO::Texture), base + "Resource/Texture/");
  EXPECT_EQ(files->GetPath(IO::Movie), base + "Resource/Movie/");
  EXPECT_EQ(files->GetPath(IO::Layout), base + "Resource/Layout/");
  EXPECT_EQ(files->GetPath(IO::Module), base + "Module/");
  EXPECT_EQ(files->GetPath(IO::Temp), Platform::TemporaryFolder());
  EXPECT_THROW(files->GetPath(static_cast<IO::FolderKind>(12)), std::invalid_argument);
  EXPECT_THROW(files->GetPath(static_cast<IO::FolderKind>(-1)), std::invalid_argument);
}

TEST_F(FileManagerTest, ProgramInTheRootFolderHasTheRootAsBase) {
  Platform::OverrideExecutableFolder("/Program/");
  IO::FileManager root;
  EXPECT_EQ(root.baseFolder, "/");
  EXPECT_EQ(root.GetPath(IO::Resource), "/Resource/");
}

TEST_F(FileManagerTest, SaveFolderLevels) {
  const struct {
    int version;
    const char* diskName;
    const char* expected;
  } cases[] = {
      {100, "", "C/P/1.0/"}, {105, "", "C/P/1.1/"}, {99, "", "C/P/1.0/"},
      {0, "", "C/P/0.0/"},   {120, "Disc2", "C/P/1.2/Disc2/"},
  };
  settings->system.companyName = "C";
  settings->system.productName = "P";
  for (const auto& c : cases) {
    settings->system.version = c.version;
    settings->system.diskName = c.diskName;
    EXPECT_EQ(SaveFolderBelowDataHome(), c.expected);
    EXPECT_EQ(SaveFolderBelowDataHome(), c.expected);
  }
}

TEST_F(FileManagerTest, SaveFolderLeavesOutLevelsThatAreNotOneFolderName) {
  const struct {
    std::string companyName;
    std::string diskName;
    std::string expected;
  } cases[] = {
      {"..", "", "P/1.0/"},
      {"a/b", "", "P/1.0/"},
      {"a\\b", "", "P/1.0/"},
      {"", "", "P/1.0/"},
      {std::string("a\0b", 3), "", "P/1.0/"},
      {"C", "../..", "C/P/1.0/"},
      // ソ is 83 5C; its second byte is no separator.
      {"ソフト", "", "ソフト/P/1.0/"},
  };
  settings->system.productName = "P";
  settings->system.version = 100;
  for (const auto& c : cases) {
    settings->system.companyName = c.companyName;
    settings->system.diskName = c.diskName;
    EXPECT_EQ(SaveFolderBelowDataHome(), Utility::ToUtf8(c.expected)) << c.expected;
  }
}

// An account that never had a data folder gets the whole chain of folders.
TEST_F(FileManagerTest, SaveFolderCreatesEveryMissingLevelOfTheDataFolder) {
  const std::string saved = dataHome;
  const std::string fresh = base + "home/.local/share/";
  setenv("XDG_DATA_HOME", fresh.c_str(), 1);
  dataHome = fresh;
  settings->system.companyName = "C";
  settings->system.productName = "P";
  EXPECT_EQ(SaveFolderBelowDataHome(), "C/P/0.0/");
  setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

// A level the file system refuses is reported, not passed over in silence: once, though the
// folder is asked for again and again, and not again for each level below it. A file in the
// way that goes is passed by the next request, which makes the folder.
TEST_F(FileManagerTest, SaveFolderLevelThatCannotBeCreatedIsLoggedOnce) {
  const struct {
    const char* name;
    std::string company;
    const char* cause;
  } cases[] = {
      {"a name too long", std::string(300, 'c'), "File name too long"},
      {"a file in the way", "Blocked", "File exists"},
  };
  settings->system.productName = "P";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    settings->system.companyName = c.company;
    const std::string inTheWay = dataHome + c.company;
    if (c.company == "Blocked") {
      std::filesystem::remove_all(inTheWay);
      std::ofstream(inTheWay) << "a file where a folder belongs";
    }
    files = std::make_unique<IO::FileManager>();
    testing::internal::CaptureStderr();
    for (int request = 0; request < 3; ++request) files->GetPath(IO::Save);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Save folder " + inTheWay + " cannot be created: " + c.cause), std::string::npos) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  }
  std::filesystem::remove(dataHome + "Blocked");
  testing::internal::CaptureStderr();
  EXPECT_EQ(SaveFolderBelowDataHome(), "Blocked/P/0.0/");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
