#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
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
#include "objects/StopMotionAnimation.h"
#include "platform/gl/ImageCodec.h"
#include "platform/movie/MovieDecoder.h"
#include "settings/SettingManager.h"
#include "sqlite/PreparedStatement.h"
#include "support/Contrast.h"
#include "support/TestFolder.h"
#include "support/Waiting.h"
#include "util/TextUtility.h"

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

// The picture file at `path`, decoded.
Platform::Image DecodedFile(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  Platform::Image image;
  Platform::ImageInfo info;
  std::string error;
  EXPECT_TRUE(IO::FileLoader::LoadBytes(path, bytes)) << path;
  EXPECT_TRUE(Platform::DecodeImage(bytes.data(), bytes.size(), image, info, error)) << path << ": " << error;
  return image;
}

// The picture file `picture` of the texture folder, decoded.
Platform::Image Picture(const std::string& picture) { return DecodedFile(IO::ContentPath(IO::Texture, picture)); }

// A cell of a picture: its left, top, width and height.
struct Cell {
  int x, y, width, height;
};

// The pictures an effect shows for `name`: a picture of the texture folder ("….png"), all of
// it, or the cells of the sheet that the animation "Animation\<name>.frm" shows.
std::vector<Cell> ShownCells(const std::string& name, Platform::Image& image) {
  if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0) {
    image = Picture(name);
    return {{0, 0, image.width, image.height}};
  }
  Objects::StopMotionAnimation animation;
  std::string sheet;
  if (!animation.ReadFrameFile(name, sheet)) return {};
  image = DecodedFile(sheet);
  const int columns = animation.cellWidth > 0 ? image.width / animation.cellWidth : 0;
  std::set<int> shown(animation.cells.begin(), animation.cells.end());
  std::vector<Cell> cells;
  for (int cell : shown)
    if (columns > 0)
      cells.push_back({cell % columns * animation.cellWidth, cell / columns * animation.cellHeight, animation.cellWidth,
                       animation.cellHeight});
  return cells;
}

// What keeps a cell from reading as a shape of one colour on a clear ground: next to no
// ink, no clear ground at the cell's edge, ink of more than one colour, or ink filling the
// rectangle around it. Empty when it reads as a shape.
std::string ShapeFaults(const Platform::Image& image, const Cell& cell) {
  int inked = 0, clearEdge = 0, left = cell.width, top = cell.height, right = -1, bottom = -1;
  const std::uint8_t* colour = nullptr;
  bool oneColour = true;
  for (int y = 0; y < cell.height; ++y)
    for (int x = 0; x < cell.width; ++x) {
      const std::uint8_t* p =
          &image.pixels[(static_cast<std::size_t>(cell.y + y) * image.width + cell.x + x) * 4];
      if (p[3] == 0) {
        clearEdge += x == 0 || y == 0 || x == cell.width - 1 || y == cell.height - 1;
        continue;
      }
      ++inked;
      left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
      if (!colour) colour = p;
      oneColour = oneColour && std::equal(p, p + 3, colour);
    }
  std::string faults;
  if (inked * 100 < cell.width * cell.height) faults += " next to no ink;";
  if (clearEdge == 0) faults += " no clear ground at its edge;";
  if (!oneColour) faults += " ink of more than one colour;";
  if (inked > 0 && inked == (right - left + 1) * (bottom - top + 1)) faults += " its ink fills a rectangle;";
  return faults;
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

using TestSupport::Rgb;

// The colours of the picture `picture` of the texture folder, with how many pixels show each.
std::map<Rgb, int> ColoursOf(const std::string& picture) {
  const Platform::Image image = Picture(picture);
  std::map<Rgb, int> colours;
  for (std::size_t at = 0; at + 3 < image.pixels.size(); at += 4)
    ++colours[{image.pixels[at + 2], image.pixels[at + 1], image.pixels[at]}];
  return colours;
}

bool Near(const Rgb& a, const Rgb& b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Keeps the last picture a movie hands it (bottom-up blue, green, red rows, each padded to a
// multiple of 4 bytes).
class KeptPicture : public Platform::VideoRenderer {
public:
  Platform::MediaResult CheckMediaType(const Platform::MediaType* type) override {
    return type ? Platform::MediaResult::Ok : Platform::MediaResult::Pointer;
  }
  Platform::MediaResult SetMediaType(const Platform::MediaType& type) override {
    width = type.width;
    height = type.height;
    return Platform::MediaResult::Ok;
  }
  Platform::MediaResult DoRenderSample(const Platform::MediaSample& sample) override {
    std::lock_guard<std::mutex> guard(lock);
    picture.assign(sample.data, sample.data + sample.length);
    return Platform::MediaResult::Ok;
  }
  // The picture taken away, once there is one; `wait` runs while there is none.
  std::vector<std::uint8_t> Take(const std::function<void()>& wait) {
    std::vector<std::uint8_t> taken;
    TestSupport::AwaitState([&] {
      std::lock_guard<std::mutex> guard(lock);
      taken.swap(picture);
      if (taken.empty()) wait();
      return !taken.empty();
    });
    return taken;
  }
  Rgb At(const std::vector<std::uint8_t>& taken, int x, int y) const {
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    const std::uint8_t* p = &taken[(static_cast<std::size_t>(height - 1 - y)) * stride + static_cast<std::size_t>(x) * 3];
    return {p[2], p[1], p[0]};
  }

  int width = 0;
  int height = 0;

private:
  std::mutex lock;
  std::vector<std::uint8_t> picture;
};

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

// The effect pictures that stand for a thing (a petal, a drop, a puff, a line, a sparkle,
// an emblem, a screen's lines): each a picture of the texture folder or an animation whose
// cells it shows.
const char* const kEffectShapes[] = {
    // Fog, smoke, rain, the camera's flash, the monitor's screen, speed and dash lines.
    "Effect\\黒い霧\\fog_s.png", "Effect\\夢世界\\fog_w_s.png", "Effect\\砂煙\\sand_s.png",
    "Effect\\煙\\mog_01.png", "Effect\\煙\\mog_02.png", "Effect\\雨\\rain02.png", "Effect\\雨\\rain03.png",
    "Effect\\カメラフラッシュ\\flash01.png", "Effect\\モニター\\monita_gamen.png",
    "Effect\\集中線\\speed01.png", "Effect\\集中線\\speed02.png", "Effect\\集中線\\speed03.png",
    "Effect\\疾走\\line32.png",
    // Lamps, stars and tears on the background.
    "Effect\\背景ランプ\\fire01.png", "Effect\\背景ランプ\\fire02.png", "Effect\\背景星\\star01.png",
    "Effect\\背景涙\\涙01.png", "Effect\\背景涙\\涙02.png", "Effect\\背景涙\\涙03.png",
    // Petals, sparkles and stars.
    "薔薇アニメ01", "薔薇アニメ02", "薔薇アニメ04", "rose_black_01", "rose_black_02", "rose_color_01",
    "rose_color_02", "rose_color_03", "rose_color_04", "rose_color_05", "rose_color_06", "sakura_eff_01",
    "sakura_eff_02", "sakura_eff_04", "hoshi_black01", "LoveUp01", "LoveUp02", "Virus01", "LoveCH01", "LoveCH02",
    "LoveCH03", "LoveCH04", "LoveCH05", "LoveCH06", "LoveCH07", "LoveCH08", "LoveCH09",
    // The character effects' pictures: blows, slashes and the fireball, crows, the aura and
    // the lights, blood, sword strokes, silhouettes, the recollection's frame, the grooming
    // marks, hearts, viruses, the feather and the routes' emblems.
    "attack_w", "cut", "bomb", "Crow01", "Crow02", "Crow03", "aura", "GlowCL00", "Effect\\血痕\\blood1.png",
    "Effect\\血痕\\blood2.png", "Effect\\剣戟\\Zan_01.png", "Effect\\剣戟\\Zan_02.png",
    "Effect\\剣戟\\Zan_03.png", "Effect\\剣戟\\Zan_04.png", "Effect\\剣戟\\Zan_05.png",
    "Effect\\剣戟\\Zan_06.png", "Effect\\剣戟\\Zan_07.png", "Effect\\剣戟\\Zan_08.png",
    "Effect\\剣戟\\tuki_01.png", "Effect\\剣戟\\tuki_02.png", "Effect\\剣戟\\zan3_01.png",
    "Effect\\剣戟\\zan3_02.png", "Effect\\剣戟\\zan3_03.png", "Effect\\シルエット\\heishi01.png",
    "Effect\\シルエット\\heishi02.png", "Effect\\シルエット\\heishi03.png", "Effect\\シルエット\\heishi04.png",
    "Effect\\シルエット\\heishi05.png", "Effect\\シルエット\\heishi06.png", "Effect\\シルエット\\ookami01.png",
    "Effect\\シルエット\\ookami02.png", "Effect\\シルエット\\ookami03.png", "Effect\\シルエット\\murabito01.png",
    "Effect\\シルエット\\murabito02.png", "Effect\\シルエット\\murabito03.png", "Effect\\回想\\Kaisou_waku.png",
    "Effect\\グルーミング\\good.png", "Effect\\グルーミング\\bad.png",
    "Effect\\好感度上昇\\koukan_up_ch01.png", "Effect\\好感度上昇\\koukan_up_ch12.png",
    "Effect\\ウイルス\\koukan_up_02_10.png", "Effect\\ウイルス\\virus_memory.png",
    "Effect\\ゼロウ死亡\\feather.png", "Effect\\ルート好感度\\neko_naka.png",
    "Effect\\ルート好感度\\neko_base.png", "Effect\\ルート好感度\\ookami_naka.png",
    "Effect\\ルート好感度\\ookami_base.png", "Effect\\ルート好感度\\hito_naka.png",
    "Effect\\ルート好感度\\hito_base.png", "Effect\\ハートのアザ\\heart_s.png",
    "Effect\\ハートのアザ\\heart_red_s.png",
};

// Each effect picture that stands for a thing draws it as a shape of its own colour on a
// clear ground, so that what lies under it shows around it and a pixel of it tells which
// picture shows.
TEST_F(SampleGameFilesTest, EachEffectPictureIsAShapeOfItsColourOnAClearGround) {
  std::string faults;
  for (const char* name : kEffectShapes) {
    Platform::Image image;
    const std::vector<Cell> cells = ShownCells(name, image);
    const std::string shown = Utility::ToUtf8(name);
    if (cells.empty()) faults += shown + ": nothing to show\n";
    for (const Cell& cell : cells)
      if (const std::string cellFaults = ShapeFaults(image, cell); !cellFaults.empty())
        faults += shown + " at (" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + "):" + cellFaults + "\n";
  }
  EXPECT_TRUE(faults.empty()) << faults;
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

// The opening movie shows the game's own pictures, at the size and for the length of the
// movie it stands for: once the game's name has faded in and before the whole fades out,
// nearly every pixel is a colour of the scenery's room or garden or of the title's name
// (within what the movie's coding changes), and both colours of the name show.
TEST_F(SampleGameFilesTest, TheOpeningMovieShowsTheGamesOwnPictures) {
  constexpr int kTolerance = 24;
  std::map<Rgb, int> own;
  for (const char* picture : {"Background\\sample_room.png", "Background\\sample_garden.png", "UI\\title_logo.png"})
    for (const auto& [colour, count] : ColoursOf(picture)) own[colour] += count;
  const std::map<Rgb, int> name = ColoursOf("UI\\title_logo.png");
  const auto kept = std::make_shared<KeptPicture>();
  Platform::MovieDecoder movie;
  movie.AddRenderer(kept);
  const std::string path = IO::ResolveLooseFile(
      IO::ContentPath(IO::Movie, Setting::SettingManager::GetInstance()->system.openingMovieName + ".dat"));
  ASSERT_TRUE(movie.AddSourceFilter(path)) << path;
  movie.Render();
  ASSERT_TRUE(movie.HasVideo());
  EXPECT_EQ(kept->width, 512);
  EXPECT_EQ(kept->height, 288);
  EXPECT_NEAR(movie.get_StopTime(), 5.0, 0.1);
  movie.put_Volume(-10000);
  for (double second : {2.0, 3.0}) {
    SCOPED_TRACE(testing::Message() << second << " s into the opening");
    movie.put_CurrentPosition(second);
    movie.Run();
    // The movie's pictures come on the engine clock.
    const std::vector<std::uint8_t> picture = kept->Take([&] { harness.clock.Advance(1); });
    movie.Stop();
    int others = 0;
    std::map<Rgb, int> nameShown;
    for (int y = 0; y < kept->height; ++y)
      for (int x = 0; x < kept->width; ++x) {
        const Rgb shown = kept->At(picture, x, y);
        const auto found = std::find_if(own.begin(), own.end(), [&](const auto& entry) {
          return Near(shown, entry.first, kTolerance);
        });
        if (found == own.end())
          ++others;
        else if (name.count(found->first))
          ++nameShown[found->first];
      }
    EXPECT_LE(others * 20, kept->width * kept->height) << others << " pixels of other colours";
    for (const auto& colour : name)
      EXPECT_GE(nameShown[colour.first], 300) << "pixels of the name's " << testing::PrintToString(colour.first);
  }
}

}  // namespace
