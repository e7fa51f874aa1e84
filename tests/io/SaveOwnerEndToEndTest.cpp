// Root's game run on the player's saves (with the player's data folder, as `sudo -E` keeps it),
// first or after the player's own: what it makes there is the player's, and the player's game
// reads its saves after it, shows their pictures, loads them and saves on.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/scenes/GameScreensTest.h"
#include "game/scenes/SaveLoadScene.h"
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

// What root's game makes in a data folder of root's own stays root's, even below the player's
// home.
TEST_F(SaveOwnerEndToEndTest, WhatRootsGameMakesInAFolderOfItsOwnStaysRoots) {
  const TestSupport::TestFolder place("save-owner");
  const std::string data = place.Path() + "home/share/";
  fs::create_directories(data);
  TestSupport::GiveToUser(place.Path() + "home", kPlayer);
  ASSERT_EQ(chown(data.c_str(), kRoot, kRoot), 0);
  const TestSupport::ScopedVariable dataHome("XDG_DATA_HOME", data.c_str());
  RunGame(kRoot, [&] { SaveANewPlay(1); });
  EXPECT_EQ(NotOwnedBy(data, kRoot), std::vector<std::string>{});
}

}  // namespace
