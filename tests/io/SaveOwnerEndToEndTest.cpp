// Root's game run on the player's saves (with the player's data folder, as `sudo -E` keeps it),
// first or after the player's own: what it makes there is the player's, and the player's game
// reads its saves after it, shows their pictures, loads them and saves on.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "game/scenes/GameScreensTest.h"
#include "game/scenes/SaveLoadScene.h"
#include "io/FileManager.h"
#include "io/SaveManager.h"
#include "platform/window/Session.h"
#include "support/ScopedVariable.h"
#include "support/TestFolder.h"
#include "support/Users.h"
#include "util/TextUtility.h"

namespace {

using namespace GameScreensTest;
namespace fs = std::filesystem;
using TestSupport::kPlayer;

constexpr unsigned kRoot = 0;

// Each file and folder from `top` down that is not the user's (owner and group): its path,
// owner, group and mode.
std::vector<std::string> NotOwnedBy(const std::string& top, unsigned uid) {
  std::vector<std::string> others;
  const auto look = [&](const fs::path& path) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || (info.st_uid == uid && info.st_gid == uid)) return;
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", info.st_mode & 07777);
    others.push_back(path.string() + " " + std::to_string(info.st_uid) + ":" + std::to_string(info.st_gid) + " " +
                     mode);
  };
  look(top);
  for (const auto& entry : fs::recursive_directory_iterator(top)) look(entry.path());
  return others;
}

constexpr const char* kSecret = "root's secret";

// The player's home, holding the data folder, and beside it a place of root's that no other user
// may enter, with a file only root may read. The environment names them as `sudo -E` keeps the
// player's.
struct PlayersPlace {
  PlayersPlace() : runtime("XDG_RUNTIME_DIR", (folder.Path() + "run/").c_str()), dataHome("XDG_DATA_HOME", data.c_str()) {
    fs::create_directories(folder.Path() + "run");
    fs::create_directories(home);
    TestSupport::GiveToUser(folder.Path(), kPlayer);
    fs::create_directories(roots + "place");
    TestSupport::WriteBytes(secret, kSecret);
    chown(folder.Path().c_str(), kRoot, kRoot);
    chmod(secret.c_str(), 0600);
    chmod(roots.c_str(), 0700);
  }
  // Each file and folder of root's place: its path below it, owner, group, mode and, for a
  // file, what it holds (how much, for a long one).
  std::vector<std::string> RootsPlace() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(roots)) {
      struct stat info;
      lstat(entry.path().c_str(), &info);
      char mode[8];
      std::snprintf(mode, sizeof mode, "%04o", info.st_mode & 07777);
      std::string line = entry.path().string().substr(roots.size()) + " " + std::to_string(info.st_uid) + ":" +
                         std::to_string(info.st_gid) + " " + mode;
      const std::string held = S_ISREG(info.st_mode) ? TestSupport::ReadBytes(entry.path().string()) : "";
      if (S_ISREG(info.st_mode)) line += " " + (held.size() <= 64 ? held : std::to_string(held.size()) + " bytes");
      found.push_back(line);
    }
    std::sort(found.begin(), found.end());
    return found;
  }

  const TestSupport::TestFolder folder{"save-owner"};
  const std::string home = folder.Path() + "home/", data = home + "share/", roots = folder.Path() + "roots/",
                    secret = roots + "secret";
  const TestSupport::ScopedVariable runtime, dataHome;
};

class SaveOwnerEndToEndTest : public GameScreenTest<Scenes::Scene> {
protected:
  static void SetUpTestSuite() {
    BuildGame("save-owner", kGame);
    // The player's own copy of the game, which root's game reads as well.
    TestSupport::GiveToUser(folder, kPlayer);
  }
  void SetUp() override {
    if (!TestSupport::CanActAsAnotherUser()) GTEST_SKIP() << "only root runs a game as root and as another user";
  }
  // The game started as the user (root's on this thread, another's on a thread of its own, as
  // that user's game runs), `play` played on it, and the game ended.
  void RunGame(unsigned uid, const std::function<void()>& play) {
    const auto game = [&] {
      scene = nullptr;
      StartEngine(2);
      if (scene) play();
      harness.reset();
    };
    if (uid == kRoot) return game();
    ASSERT_TRUE(TestSupport::RunAsUser(uid, [&] {
      game();
      Platform::Session::EndThread();
    })) << "the test could not play as another user";
  }
  // The play on the play screen saved in the slot (1 for the first) from the save screen its
  // menu opens.
  void Save(Scenes::ScenarioScene& play, int slot) {
    ClickMenu(play, kMenuSave);
    ClickSpot(SavePanel(slot));
    Frames(2);
    EXPECT_EQ(LinesHolding("was not saved"), 0) << Log();
    EXPECT_TRUE(fs::is_regular_file(PicturePath(slot))) << "the picture of save " << slot << "\n" << Log();
  }
  void SaveANewPlay(int slot) {
    Scenes::ScenarioScene* play = StartPlay();
    ASSERT_NE(play, nullptr);
    Save(*play, slot);
  }
  // The save screen opened from the title to load, as the player finds the saves.
  Scenes::SaveLoadScene* LoadScreen() {
    EXPECT_NE(MakeSceneCurrent("TitleScene"), nullptr);
    Frames(130);
    ClickSpot(TitleButton(kLoad));
    return dynamic_cast<Scenes::SaveLoadScene*>(Manager().currentScene);
  }
  static std::string PicturePath(int slot) {
    return Utility::ToUtf8(IO::SaveManager::GetInstance()->GetThumbnailPath(slot - 1));
  }
  // The player's game finds the saves in slots 1 to `saves` with their pictures, loads the
  // last and saves it in the next slot.
  void ThePlayersGameGoesOn(int saves, const char* what) {
    RunGame(kPlayer, [&] {
      Scenes::SaveLoadScene* screen = LoadScreen();
      ASSERT_NE(screen, nullptr) << what;
      for (int slot = 1; slot <= saves; ++slot) {
        EXPECT_FALSE(screen->panels[static_cast<std::size_t>(slot - 1)].isEmpty) << what << ": save " << slot;
        EXPECT_EQ(screen->panels[static_cast<std::size_t>(slot - 1)].thumbnailName,
                  IO::SaveManager::GetInstance()->GetThumbnailPath(slot - 1))
            << what << ": save " << slot;
      }
      EXPECT_EQ(LinesHolding("ファイルが見つかりません"), 0) << what << "\n" << Log();
      ClickSpot(SavePanel(saves));
      ASSERT_EQ(DialogName(), "00" + std::to_string(saves - 1)) << what << ": the save's panel shows no save";
      Answer(true);
      ASSERT_TRUE(WaitFor([] { return dynamic_cast<Scenes::ScenarioScene*>(Manager().currentScene) != nullptr; }))
          << what;
      auto& loaded = dynamic_cast<Scenes::ScenarioScene&>(*Manager().currentScene);
      ASSERT_TRUE(PageShown(loaded)) << what;
      Save(loaded, saves + 1);
      EXPECT_EQ(LinesHolding("cannot"), 0) << what << "\n" << Log();
    });
  }
};

// Root's game makes the folders of the saves, the save database and a save with its picture
// on the player's data folder that holds none yet (or is not there yet), or adds a save to
// those the player's game made.
TEST_F(SaveOwnerEndToEndTest, WhatRootsGameMakesInThePlayersDataFolderIsThePlayersWhoPlaysOnWithIt) {
  const struct Case {
    const char* what;
    const char* dataFolder;  // below the player's home; made beforehand unless `rootMakesIt`
    bool rootMakesIt;
    bool playerFirst;  // the player's game saves first, root's second
  } cases[] = {
      {"root's game first", "share/", false, false},
      {"root's game first, making the data folder", ".local/share/", true, false},
      {"root's game after the player's", "share/", false, true},
  };
  for (const Case& c : cases) {
    const TestSupport::TestFolder place("save-owner");
    const std::string home = place.Path() + "home/";
    fs::create_directories(place.Path() + "run");
    fs::create_directories(c.rootMakesIt ? home : home + c.dataFolder);
    TestSupport::GiveToUser(place.Path(), kPlayer);
    const TestSupport::ScopedVariable data("XDG_DATA_HOME", (home + c.dataFolder).c_str()),
        runtime("XDG_RUNTIME_DIR", (place.Path() + "run/").c_str());

    int saves = 0;
    if (c.playerFirst) RunGame(kPlayer, [&] { SaveANewPlay(++saves); });
    RunGame(kRoot, [&] { SaveANewPlay(++saves); });
    EXPECT_EQ(NotOwnedBy(place.Path(), kPlayer), std::vector<std::string>{}) << c.what;
    ThePlayersGameGoesOn(saves, c.what);
  }
}

// What root's game makes in a data folder of root's own stays root's.
TEST_F(SaveOwnerEndToEndTest, WhatRootsGameMakesInAFolderOfItsOwnStaysRoots) {
  const TestSupport::TestFolder place("save-owner");
  const std::string data = place.Path() + "root/share/";
  fs::create_directories(data);
  const TestSupport::ScopedVariable dataHome("XDG_DATA_HOME", data.c_str());
  RunGame(kRoot, [&] { SaveANewPlay(1); });
  EXPECT_EQ(NotOwnedBy(data, kRoot), std::vector<std::string>{});
}

// The player's link in place of the picture's work file, to a file only root may read (or the
// file itself linked hard, as a system that keeps no watch on links lets the player), is read
// as the player reads it: the save's picture, the player's to read, holds nothing of root's.
TEST_F(SaveOwnerEndToEndTest, ALinkThePlayerPutsAtThePicturesWorkFileGivesTheSaveNothingOfRoots) {
  for (const bool hard : {false, true}) {
    const char* what = hard ? "a hard link" : "a link";
    const PlayersPlace place;
    const std::vector<std::string> before = place.RootsPlace();
    RunGame(kRoot, [&] {
      Scenes::ScenarioScene* play = StartPlay();
      ASSERT_NE(play, nullptr);
      ClickMenu(*play, kMenuSave);
      const std::string work = Utility::ToUtf8(IO::FileManager::GetInstance()->GetPath(IO::Save)) + "thumbnail.qze";
      ASSERT_TRUE(fs::is_regular_file(work)) << what;
      fs::remove(work);
      if (hard)
        fs::create_hard_link(place.secret, work);
      else
        ASSERT_TRUE(TestSupport::RunAsUser(kPlayer, [&] { fs::create_symlink(place.secret, work); }));
      ClickSpot(SavePanel(1));
      Frames(2);
      EXPECT_EQ(LinesHolding("was not saved"), 0) << what << "\n" << Log();
      EXPECT_NE(TestSupport::ReadBytes(PicturePath(1)), kSecret) << what;
    });
    EXPECT_EQ(place.RootsPlace(), before) << what;
  }
}

// A level of the save path that is the player's link to a folder of root's, or root's own folder
// in the player's home, which the player can replace: root's game makes, moves and writes
// nothing there, and says why it saves nothing.
TEST_F(SaveOwnerEndToEndTest, ALinkThePlayerPutsAtALevelOfTheSavePathLeadsRootsGameNowhereOfRoots) {
  const struct Case {
    const char* what;
    const char* level;  // below the player's home
    bool link;          // else root's own folder
  } cases[] = {
      {"the data folder", "share", true},
      {"the company's folder", "share/save-owner", true},
      {"the product's folder", "share/save-owner/Sample", true},
      {"the version's folder", "share/save-owner/Sample/1.0", true},
      {"root's data folder in the player's home", "share", false},
  };
  for (const Case& c : cases) {
    const PlayersPlace place;
    const std::string level = place.home + c.level;
    fs::create_directories(fs::path(level).parent_path());
    TestSupport::GiveToUser(place.home, kPlayer);
    if (c.link)
      ASSERT_TRUE(TestSupport::RunAsUser(kPlayer, [&] { fs::create_symlink(place.roots + "place", level); }));
    else
      fs::create_directories(level);
    const std::vector<std::string> before = place.RootsPlace(), others = NotOwnedBy(place.home, kPlayer);
    RunGame(kRoot, [&] {
      Scenes::ScenarioScene* play = StartPlay();
      ASSERT_NE(play, nullptr);
      ClickMenu(*play, kMenuSave);
      ClickSpot(SavePanel(1));
      Frames(2);
      EXPECT_EQ(LinesHolding("save slot 001 was not saved"), 1) << c.what << "\n" << Log();
      EXPECT_GT(LinesHolding("Permission denied"), 0) << c.what << "\n" << Log();
    });
    EXPECT_EQ(place.RootsPlace(), before) << c.what;
    EXPECT_EQ(NotOwnedBy(place.home, kPlayer), others) << c.what;
  }
}

// The player swaps a level of the save path, again and again, between its folder and a link to a
// folder of root's holding root's own saves, while root's game starts and saves: whatever root's
// game met, nothing of root's place changed, and nothing root's was left in the player's home.
TEST_F(SaveOwnerEndToEndTest, ALevelThePlayerSwapsWithALinkWhileRootsGameRunsLeadsItNowhereOfRoots) {
  const struct Case {
    const char* level;      // below the data folder, swapped
    const char* rootsSaves;  // root's saves in root's place, as the link finds them
  } cases[] = {
      {"save-owner", "Sample/1.0/savedata.qzed"},
      {"save-owner/Sample", "1.0/savedata.qzed"},
  };
  for (const Case& c : cases) {
    const PlayersPlace place;
    const std::string level = place.data + c.level, link = place.roots + "place";
    TestSupport::WriteBytes(link + "/" + c.rootsSaves, "root's saves");
    fs::create_directories(level);
    TestSupport::GiveToUser(place.home, kPlayer);
    const std::vector<std::string> before = place.RootsPlace();
    std::atomic<bool> stop = false;
    std::thread swapper([&] {
      TestSupport::RunAsUser(kPlayer, [&] {
        while (!stop) {
          rename(level.c_str(), (level + ".real").c_str());
          symlink(link.c_str(), level.c_str());
          unlink(level.c_str());
          rename((level + ".real").c_str(), level.c_str());
        }
      });
    });
    RunGame(kRoot, [&] {
      if (Scenes::ScenarioScene* play = StartPlay()) {
        ClickMenu(*play, kMenuSave);
        ClickSpot(SavePanel(1));
        Frames(2);
      }
    });
    stop = true;
    swapper.join();
    EXPECT_EQ(place.RootsPlace(), before) << c.level;
    EXPECT_EQ(NotOwnedBy(place.home, kPlayer), std::vector<std::string>{}) << c.level;
  }
}

}  // namespace
