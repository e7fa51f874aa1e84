#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "controls/Button.h"
#include "controls/Scrollbar.h"
#include "harness/Harness.h"
#include "harness/SampleGame.h"
#include "io/ContentPath.h"
#include "io/DataBaseManager.h"
#include "io/FileLoader.h"
#include "io/LoosePath.h"
#include "objects/BoardObject.h"
#include "objects/LayoutLoader.h"
#include "platform/gl/ImageCodec.h"
#include "settings/SettingManager.h"
#include "sqlite/PreparedStatement.h"
#include "support/Contrast.h"
#include "support/TestFolder.h"

namespace {

// A file the game names: its folder and its name there.
struct Named {
  IO::FolderKind kind;
  std::string name;
};

// Adds the file `name` names, unless the name is empty: an empty name names nothing.
void Add(std::vector<Named>& named, IO::FolderKind kind, const std::string& name, const std::string& folder = "",
         const std::string& extension = "") {
  if (!name.empty()) named.push_back({kind, folder + name + extension});
}

// What the settings name: the layouts, the sounds, the pictures and the opening movie.
std::vector<Named> NamedBySettings(const Setting::SettingManager& settings) {
  const auto& system = settings.system;
  std::vector<Named> named;
  for (const std::string* layout : {&system.autoMode, &system.skipMode, &system.jumpMode, &system.cgClick,
                                    &settings.tips.object, &settings.dialog.object, &settings.place.object05,
                                    &settings.place.object10, &settings.place.object15, &settings.skinship.object})
    Add(named, IO::Layout, *layout, "", ".qzlay");
  for (const auto& box : settings.textBox.textBox) {
    Add(named, IO::Layout, box.object, "", ".qzlay");
    Add(named, IO::Layout, box.iconFile, "", ".qzlay");
  }
  for (const std::string* effect :
       {&system.screenExchangeSe, &system.saveLoadSe, &system.dialogSe, &system.selectBoxSe, &settings.tips.openSEFile,
        &settings.tips.closeSEFile, &settings.dialog.se, &settings.skinship.startSe, &settings.skinship.clickSe})
    Add(named, IO::Sound, *effect, "SE\\", ".ogg");
  for (const auto& track : settings.bgm.bgm) Add(named, IO::Sound, track.name, "BGM\\", ".ogg");
  for (const std::string* cursor : {&system.cursorArrow, &system.cursorHand, &system.cursorIBeam})
    Add(named, IO::Texture, *cursor, "UI\\");
  Add(named, IO::Texture, settings.textEdit.textureFile);
  Add(named, IO::Movie, system.openingMovieName, "", ".dat");
  return named;
}

// The pictures of the achievements that the game database names.
void AddNamedByGameDatabase(std::vector<Named>& named) {
  auto statement = IO::DataBaseManager::GetInstance()->gameData.Prepare(
      "SELECT achivement FROM special_subscenario_item WHERE achivement <> ''");
  ASSERT_TRUE(statement);
  for (std::string picture; statement->Step();)
    if (statement->GetText(0, picture)) Add(named, IO::Texture, picture, "Adv\\", ".png");
}

// The pictures and click sounds that a layout's boards, buttons and scroll bars name.
void AddNamedByLayout(const std::string& layout, std::vector<Named>& named) {
  Objects::LayoutLoader::ObjectList objects;
  ASSERT_EQ(Objects::LayoutLoader().Load(IO::ContentPath(IO::Layout, layout), objects), 1) << layout;
  for (const auto& object : objects) {
    if (const auto* board = dynamic_cast<const Objects::BoardObject*>(object.get()))
      Add(named, IO::Texture, board->image);
    if (const auto* button = dynamic_cast<const Controls::Button*>(object.get())) {
      Add(named, IO::Texture, button->imageFile, "UI\\");
      Add(named, IO::Sound, button->clickSound, "SE\\", ".ogg");
    }
    if (const auto* scrollbar = dynamic_cast<const Controls::Scrollbar*>(object.get()))
      Add(named, IO::Texture, scrollbar->imageFile, "UI\\");
  }
}

// Movies are always loose files; the rest comes from the packs.
bool Shipped(const Named& file) {
  const std::string path = IO::ContentPath(file.kind, file.name);
  if (file.kind == IO::Movie) return !IO::ResolveLooseFile(path).empty();
  std::vector<std::uint8_t> bytes;
  return IO::FileLoader::LoadBytes(path, bytes) && !bytes.empty();
}

// The number of runs of columns with a pixel of `colour` in rows [top, top + height) of a
// picture: one run for each letter of a word drawn in it.
int LetterCount(const Platform::Image& image, int top, int height, std::uint8_t grey) {
  int letters = 0;
  bool inLetter = false;
  for (int x = 0; x < image.width; ++x) {
    bool inked = false;
    for (int y = top; y < top + height; ++y) {
      const std::uint8_t* pixel = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
      inked = inked || (pixel[0] == grey && pixel[1] == grey && pixel[2] == grey);
    }
    letters += inked && !inLetter;
    inLetter = inked;
  }
  return letters;
}

// The colour "rrggbb" (the first six digits of `hex`).
TestSupport::Rgb Colour(const std::string& hex) {
  auto channel = [&hex](int index) { return std::stoi(hex.substr(2 * index, 2), nullptr, 16); };
  return {channel(0), channel(1), channel(2)};
}

// What is wrong with one line of the letters' list (tools/orvtools/sampleui.py): a ground
// that is not opaque, or one too near the ink; empty when the word reads plainly.
std::string Illegible(const std::string& line) {
  std::istringstream fields(line);
  std::string picture, state, word, ink, grounds;
  if (!std::getline(fields, picture, '\t') || !std::getline(fields, state, '\t') ||
      !std::getline(fields, word, '\t') || !std::getline(fields, ink, '\t') || !std::getline(fields, grounds))
    return "a line without its five fields: " + line;
  std::istringstream each(grounds);
  std::string problems;
  for (std::string ground; std::getline(each, ground, ',');) {
    const double ratio = ground.substr(6) == "ff" ? TestSupport::ContrastRatio(Colour(ink), Colour(ground)) : 0;
    if (ratio >= TestSupport::kLegibleContrast) continue;
    std::ostringstream problem;
    problem << picture << " " << state << " \"" << word << "\": ink " << ink << " on " << ground;
    if (ratio > 0)
      problem << ", " << std::round(ratio * 100) / 100 << ":1";
    else
      problem << ", a ground the screen shows through";
    problems += problem.str() + "\n";
  }
  return problems;
}

// The picture file `picture` of the texture folder, decoded.
Platform::Image Picture(const std::string& picture) {
  std::vector<std::uint8_t> bytes;
  Platform::Image image;
  Platform::ImageInfo info;
  std::string error;
  EXPECT_TRUE(IO::FileLoader::LoadBytes(IO::ContentPath(IO::Texture, picture), bytes)) << picture;
  EXPECT_TRUE(Platform::DecodeImage(bytes.data(), bytes.size(), image, info, error)) << picture << ": " << error;
  return image;
}

// The colours of a board's rectangle of its picture (B, G, R, A pixels), "rrggbbaa"
// separated by ",", as the letters' list gives a word's grounds.
std::string Grounds(const Objects::BoardObject& board) {
  const Platform::Image image = Picture(board.image);
  std::set<std::string> colours;
  char hex[9];
  for (int y = board.rect.y; y < std::min(board.rect.y + board.rect.height, image.height); ++y)
    for (int x = board.rect.x; x < std::min(board.rect.x + board.rect.width, image.width); ++x) {
      const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
      std::snprintf(hex, sizeof hex, "%02x%02x%02x%02x", p[2], p[1], p[0], p[3]);
      colours.insert(hex);
    }
  std::string grounds;
  for (const std::string& colour : colours) grounds += (grounds.empty() ? "" : ",") + colour;
  return grounds;
}

class SampleGameFilesTest : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(BuildSampleGame(game, {}, {.packed = true}));
    ASSERT_TRUE(harness.Start());
  }
  void TearDown() override { harness.Stop(); }

  const TestSupport::TestFolder folder{"sample-game-files"};
  const std::string game = folder.Path();
  Harness harness{game + "Program/"};
};

TEST_F(SampleGameFilesTest, EveryFileTheSettingsTheDatabaseAndTheLayoutsNameIsShipped) {
  const auto& settings = *Setting::SettingManager::GetInstance();
  std::vector<Named> named = NamedBySettings(settings);
  AddNamedByGameDatabase(named);
  for (std::size_t i = 0, count = named.size(); i < count; ++i)
    if (named[i].kind == IO::Layout) AddNamedByLayout(std::string(named[i].name), named);
  for (const Named& file : named) EXPECT_TRUE(Shipped(file)) << file.name;
  EXPECT_EQ(settings.system.dialogSe, "se_dialog");
}

TEST_F(SampleGameFilesTest, TheDialogButtonsSayYesAndNoInEachState) {
  for (const auto& [picture, letters] : {std::pair{"UI\\dialog_yes.png", 3}, std::pair{"UI\\dialog_no.png", 2}}) {
    const Platform::Image image = Picture(picture);
    ASSERT_EQ(image.height % 4, 0);
    const int stateHeight = image.height / 4;
    // Normal, hover and pressed in white, disabled in light grey.
    for (int state = 0; state < 4; ++state)
      EXPECT_EQ(LetterCount(image, state * stateHeight, stateHeight, state < 3 ? 255 : 200), letters)
          << picture << " state " << state;
  }
}

// The recollection list writes the title of the entry under the pointer in the settings'
// memorySelectColor over its cursor picture, a pair the tools' letters' list cannot see.
TEST_F(SampleGameFilesTest, TheRecollectionUnderThePointerStandsOutFromItsCursor) {
  const std::uint32_t ink = Setting::SettingManager::GetInstance()->special.memorySelectColor;
  EXPECT_EQ(ink >> 24, 0xFFu) << "the title shows the cursor through it";
  Objects::LayoutLoader::ObjectList objects;
  ASSERT_EQ(Objects::LayoutLoader().Load(IO::ContentPath(IO::Layout, "SP_Memory_Box.qzlay"), objects), 1);
  const auto cursor = std::find_if(objects.begin(), objects.end(), [](const auto& object) {
    return object->name == "sp_memory_cursor" && dynamic_cast<const Objects::BoardObject*>(object.get());
  });
  ASSERT_NE(cursor, objects.end());
  char inkHex[7];
  std::snprintf(inkHex, sizeof inkHex, "%06x", ink & 0xFFFFFFu);
  const auto& board = dynamic_cast<const Objects::BoardObject&>(**cursor);
  EXPECT_EQ(Illegible(board.image + "\t-\tthe recollection under the pointer\t" + inkHex + "\t" + Grounds(board)), "");
}

// Every word the tools draw on the sample game's pictures, in every state of its button, and
// the ground around its strokes differ by a contrast ratio of at least 4.5:1.
TEST(SampleGameLetters, EveryWordStandsOutFromItsGroundInEveryState) {
  std::ifstream list(ORVANE_SAMPLE_GAME "/letters.txt");
  ASSERT_TRUE(list) << "the sample game lists no letters";
  int words = 0;
  std::string illegible;
  for (std::string line; std::getline(list, line); ++words) illegible += Illegible(line);
  EXPECT_GT(words, 0);
  EXPECT_TRUE(illegible.empty()) << "words too near their ground:\n" << illegible;
}

}  // namespace
