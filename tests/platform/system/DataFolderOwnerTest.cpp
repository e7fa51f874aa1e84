// Root's game on another user's data folder works there as that user: what it makes is the
// user's, and a link or a folder the user puts in its way leads it nowhere the user could not
// go. On a data folder of root's own, and outside the data folder, it works as root.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/system/Folders.h"
#include "support/ScopedVariable.h"
#include "support/TestFolder.h"
#include "support/Users.h"

namespace {

namespace fs = std::filesystem;
using TestSupport::kPlayer;

// What making a file at the path gave: its owner and group ("4242:4242"), or why it failed.
std::string Make(const std::string& path) {
  const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (file < 0) return std::strerror(errno);
  struct stat info;
  fstat(file, &info);
  close(file);
  return std::to_string(info.st_uid) + ":" + std::to_string(info.st_gid);
}

// What reading the file gave: its text, or why it failed.
std::string Read(const std::string& path) {
  const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return std::strerror(errno);
  char text[64] = {};
  const ssize_t read = ::read(file, text, sizeof text - 1);
  close(file);
  return read < 0 ? std::strerror(errno) : std::string(text);
}

class DataFolderOwnerTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!TestSupport::CanActAsAnotherUser()) GTEST_SKIP() << "only root's game acts as another user";
    // Root's place, which no other user may enter, with a file only root may read.
    fs::create_directories(roots + "place");
    chmod(roots.c_str(), 0700);
    std::ofstream(roots + "secret") << "root's secret";
    chmod((roots + "secret").c_str(), 0600);
    fs::create_directories(home);
    TestSupport::GiveToUser(home, kPlayer);
  }

  const TestSupport::TestFolder place{"data-owner"};
  const std::string roots = place.Path() + "roots/";
  const std::string home = place.Path() + "home/";
};

// Who the thread is in the data folder, by where the data folder lies: a file it makes there is
// the player's, or root's, or cannot be made where the player may not write.
TEST_F(DataFolderOwnerTest, TheThreadWorksInTheDataFolderAsTheUserWhoCanChangeIt) {
  const std::string player = std::to_string(kPlayer) + ":" + std::to_string(kPlayer);
  const struct Case {
    const char* what;
    std::function<std::string()> dataFolder;  // made, returns the path
    std::string made;                          // what making a file in it gives
  } cases[] = {
      {"the player's data folder", [&] { return home; }, player},
      {"a data folder not there yet below the player's home", [&] { return home + "new/share/"; }, player},
      {"a data folder all of root's", [&] { return roots + "place/"; }, "0:0"},
      {"root's folder in the player's home, which the player can replace",
       [&] {
         fs::create_directories(home + "roots");
         return home + "roots/";
       },
       "Permission denied"},
      {"the player's link to root's folder",
       [&] {
         fs::create_symlink(roots + "place", home + "link");
         lchown((home + "link").c_str(), kPlayer, kPlayer);
         chmod(roots.c_str(), 0755);
         return home + "link/";
       },
       "Permission denied"},
  };
  for (const Case& c : cases) {
    const std::string data = c.dataFolder();
    const TestSupport::ScopedVariable dataHome("XDG_DATA_HOME", data.c_str());
    std::string made;
    {
      const Platform::AsDataFolderOwner owner;
      Platform::MakeFolders(data, 0755);
      made = Make(data + "made");
    }
    EXPECT_EQ(made, c.made) << c.what;
    chmod(roots.c_str(), 0700);
    std::error_code ignored;
    fs::remove(data + "made", ignored);
  }
}

// In the player's data folder the thread reads nothing of root's through a link, and another
// thread meanwhile, or this one after, is root as before.
TEST_F(DataFolderOwnerTest, ALinkInThePlayersDataFolderReadsNothingOfRoots) {
  const TestSupport::ScopedVariable dataHome("XDG_DATA_HOME", home.c_str());
  fs::create_symlink(roots + "secret", home + "soft");
  lchown((home + "soft").c_str(), kPlayer, kPlayer);
  // Root's file linked hard, as a system that keeps no watch on links lets the player.
  fs::create_hard_link(roots + "secret", home + "hard");
  std::vector<gid_t> groups(static_cast<std::size_t>(getgroups(0, nullptr)));
  getgroups(static_cast<int>(groups.size()), groups.data());
  std::promise<void> acting;
  std::string otherThread;
  std::thread other([&] {
    acting.get_future().wait();
    otherThread = Read(home + "soft");
  });
  {
    const Platform::AsDataFolderOwner owner;
    EXPECT_EQ(Read(home + "soft"), "Permission denied");
    EXPECT_EQ(Read(home + "hard"), "Permission denied");
    {
      const Platform::AsDataFolderOwner again(home + "soft");
      EXPECT_EQ(Read(home + "soft"), "Permission denied") << "within a second owner of the same thread";
    }
    EXPECT_EQ(Read(home + "hard"), "Permission denied") << "after a second owner of the same thread ended";
    acting.set_value();
    other.join();
  }
  EXPECT_EQ(otherThread, "root's secret") << "another thread";
  EXPECT_EQ(Read(home + "soft"), "root's secret") << "the thread once the owner ended";
  std::vector<gid_t> after(groups.size());
  ASSERT_EQ(getgroups(static_cast<int>(after.size()), after.data()), static_cast<int>(groups.size()));
  EXPECT_EQ(after, groups);
  const Platform::AsDataFolderOwner outside(roots + "secret");
  EXPECT_EQ(Read(roots + "secret"), "root's secret") << "a path outside the data folder";
}

}  // namespace
