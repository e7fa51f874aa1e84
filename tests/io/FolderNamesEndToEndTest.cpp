// The game installed in, and its player's data kept in, folders whose names hold letters the
// game's own text (cp932) cannot hold, or bytes that are not UTF-8 at all: every file of the
// game is found, the saves land in the data folder the system names and load after a restart,
// no other folder appears, and the lines name those folders as they are.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "game/scenes/GameScreensTest.h"
#include "graphics/ImageFile.h"
#include "io/ContentPath.h"
#include "io/FileManager.h"
#include "support/TestFolder.h"
#include "util/TextUtility.h"

namespace {

using namespace GameScreensTest;
namespace fs = std::filesystem;

// tools/orvtools/sampletitle.py: the logo's ground and the menu buttons' colour.
constexpr Rgb kLogoGround{60, 40, 100}, kMenuButton{70, 70, 160};

std::string Bytes(std::u8string_view text) { return std::string(reinterpret_cast<const char*>(text.data()), text.size()); }

struct FolderName {
  const char* label;
  std::string name;  // as the file system keeps it
};
void PrintTo(const FolderName& folder, std::ostream* out) { *out << folder.label; }

const FolderName kFolderNames[] = {
    {"Ascii", "Downloads"},
    {"Japanese", Bytes(u8"ダウンロード")},
    {"French", Bytes(u8"Téléchargements")},
    {"German", Bytes(u8"jörg")},
    {"Emoji", Bytes(u8"Spiele 🎮")},
    {"NotUtf8", "caf\xE9"},
    {"Space", "My Games"},
};

std::set<std::string> Entries(const std::string& folder) {
  std::set<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) names.insert(entry.path().filename().string());
  return names;
}

class FolderNamesEndToEndTest : public GameScreenTest<Scenes::Scene>, public testing::WithParamInterface<FolderName> {
protected:
  void SetUp() override {
    place = scratch.Path() + GetParam().name + "/";
    game = place + "game";
    data = place + "data/";
    fs::create_directories(data);
    ASSERT_TRUE(BuildSampleGame(game));
    ASSERT_TRUE(RunFolderScript(kGame.text, game));
    dataHome = std::getenv("XDG_DATA_HOME");
    setenv("XDG_DATA_HOME", data.c_str(), 1);
  }
  void TearDown() override {
    GameScreenTest::TearDown();
    setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
  }
  // The lines whose text, as the terminal and the debug window show it, holds these bytes.
  int LinesNaming(const std::string& bytes) const {
    int count = 0;
    for (const std::string& line : harness->log.Lines()) count += Utility::ToUtf8(line).find(bytes) != std::string::npos;
    return count;
  }
  // The one folder below the data folder that holds a save database.
  std::string SaveFolder() const {
    std::string found;
    for (const auto& entry : fs::recursive_directory_iterator(data))
      if (entry.path().filename() == "savedata.qzed") {
        EXPECT_TRUE(found.empty()) << "a second save database: " << entry.path();
        found = entry.path().parent_path().string() + "/";
      }
    return found;
  }
  Scenes::ScenarioScene* PlayScreen() const { return dynamic_cast<Scenes::ScenarioScene*>(Manager().currentScene); }

  TestSupport::TestFolder scratch{"folder-names"};
  std::string place, game, data, dataHome;
};

TEST_P(FolderNamesEndToEndTest, TheGameFindsItsFilesAndKeepsItsSavesInTheFoldersTheSystemNames) {
  StartEngine(2, game);
  ASSERT_NE(MakeSceneCurrent("TitleScene"), nullptr);
  Frames(130);
  EXPECT_EQ(At(220, 95), kLogoGround) << "the title's pictures";
  EXPECT_EQ(At(420, 270), kMenuButton) << "the title's pictures";
  Platform::Image image;
  Platform::ImageInfo info;
  EXPECT_FALSE(Drawing::DecodeImageFile(IO::ContentPath(IO::Texture, "none.png"), false, image, info));
  EXPECT_EQ(LinesNaming(game + "/Resource/Texture/none.png"), 1) << Log();

  Scenes::ScenarioScene* play = StartPlay();
  ASSERT_NE(play, nullptr);
  ClickMenu(*play, kMenuSave);
  ClickSpot(SavePanel(1));
  Frames(2);
  const std::string saves = SaveFolder();
  ASSERT_FALSE(saves.empty()) << "no save database below " << data;
  EXPECT_TRUE(fs::is_regular_file(saves + "00.qzei")) << "the save's picture";
  EXPECT_EQ(Entries(scratch.Path()), std::set<std::string>{GetParam().name});
  EXPECT_EQ(Entries(place), (std::set<std::string>{"data", "game"}));

  // The next start finds the save, and says what it tidies in the data folder.
  harness.reset();
  TestSupport::WriteBytes(saves + "savedata.qzed.Ab12Cd", "");
  StartEngine(2, game);
  EXPECT_EQ(LinesNaming(saves + "savedata.qzed.Ab12Cd"), 1) << Log();
  ASSERT_NE(MakeSceneCurrent("TitleScene"), nullptr);
  Frames(130);
  ClickSpot(TitleButton(kLoad));
  ClickSpot(SavePanel(1));
  ASSERT_EQ(DialogName(), "000") << "the save's panel shows no save";
  Answer(true);
  ASSERT_TRUE(WaitFor([this] { return PlayScreen() != nullptr; }));
  EXPECT_TRUE(PageShown(*PlayScreen()));
  EXPECT_EQ(SaveFolder(), saves);
  EXPECT_EQ(Entries(scratch.Path()), std::set<std::string>{GetParam().name});
}

INSTANTIATE_TEST_SUITE_P(Names, FolderNamesEndToEndTest, testing::ValuesIn(kFolderNames),
                         [](const testing::TestParamInfo<FolderName>& info) { return std::string(info.param.label); });

}  // namespace
