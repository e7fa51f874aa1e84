#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/DirectXGraphics.h"
#include "harness/Harness.h"
#include "harness/ToolRunner.h"
#include "input/MouseDecorater.h"
#include "scenes/Scene.h"
#include "scenes/SceneManager.h"
#include "support/ScreenPixels.h"
#include "support/TestFolder.h"
#include "variables/Preference.h"

namespace {

// A game folder from the sample game's settings with the arrow cursor "arrow.png" (16 x 16,
// texel (x, y) = (16x, 16y, 50)) in the UI texture folder, and the save template's
// `designcursor` option given. Its own company name keeps its save folder apart.
const char* const kCursorGame = R"(
import os, sys
sys.path.insert(0, sys.argv[1])
from orvtools import databases, png, samplegame, settingsfile
out, design = sys.argv[2], int(sys.argv[3])
program = os.path.join(out, samplegame.PROGRAM)
ui = os.path.join(out, "Resource", "Texture", "UI")
os.makedirs(program, exist_ok=True)
os.makedirs(ui, exist_ok=True)
tree = samplegame.settings()
tree["System"]["CompanyName"] = os.path.basename(out)
tree["System"]["CursorArrow"] = "arrow.png"
settingsfile.write(program, tree)
columns = [c.split()[0] for c in databases.SAVE_TABLES["systemdata"].split(", ")]
systemdata = list(databases.DEFAULT_SYSTEMDATA)
systemdata[columns.index("designcursor")] = design
for name, invert in (("savedata.qzed", False), ("sd.dat", True)):
    databases.write_save_template(os.path.join(program, name), systemdata, invert=invert)
for name, invert in (("gamedata.qzed", False), ("gd.dat", True)):
    databases.write_game_database(os.path.join(program, name), samplegame.GAME_CONTENT, invert=invert)
png.write_rgba(os.path.join(ui, "arrow.png"), 16, 16, lambda x, y: (x * 16, y * 16, 50, 255))
)";

// Asks for a shape in every update, as a control under the pointer does.
class ShapeScene : public Scenes::Scene {
public:
  void Update() override {
    if (request >= 0) Input::MouseDecorater::GetInstance()->SetCursorState(static_cast<std::uint32_t>(request));
  }
  int request = -1;
};

using TestSupport::Rgb;

class CursorEndToEndTest : public testing::TestWithParam<int> {
protected:
  void SetUp() override {
    folder = scratch.Path() + "cursor-game-" + std::to_string(GetParam());
    ASSERT_TRUE(RunFolderScript(kCursorGame, folder, {std::to_string(GetParam())}));
    harness = std::make_unique<Harness>(folder + "/Program");
    ASSERT_TRUE(harness->Start());
    Scenes::SceneManager::GetInstance()->currentScene = &scene;
  }
  void TearDown() override { harness.reset(); }

  // The back buffer after the frame: the screen copy with the drawn cursor over it.
  static Rgb BackBufferAt(int x, int y) {
    Platform::GraphicsDevice& device = *Drawing::DirectXGraphics::GetInstance()->device;
    std::vector<std::uint8_t> pixels;
    EXPECT_TRUE(device.GetRenderTargetData(*device.GetBackBuffer(), pixels));
    const std::size_t i = (static_cast<std::size_t>(y) * device.GetBackBuffer()->Width() + x) * 4;
    return i + 3 < pixels.size() ? Rgb{pixels[i + 2], pixels[i + 1], pixels[i]} : Rgb{-1, -1, -1};
  }

  const TestSupport::TestFolder scratch{"cursor"};
  std::string folder;
  std::unique_ptr<Harness> harness;
  ShapeScene scene;
};

constexpr Rgb kWhite{255, 255, 255};

}  // namespace

TEST_P(CursorEndToEndTest, TheCursorFollowsTheDesignCursorOption) {
  const int designcursor = GetParam();
  ASSERT_EQ(Variable::Preference::GetInstance()->designcursor, designcursor);
  if (designcursor == 0) scene.request = Input::Hand;
  harness->input->MoveCursor(200, 100);
  harness->RunFrames(3);
  harness->input->MoveCursor(300, 150);
  harness->RunFrames(1);

  if (designcursor == 1) {
    EXPECT_EQ(BackBufferAt(303, 155), (Rgb{48, 80, 50}));
    EXPECT_EQ(BackBufferAt(315, 165), (Rgb{240, 240, 50}));
    EXPECT_EQ(BackBufferAt(299, 150), kWhite);
    EXPECT_EQ(BackBufferAt(316, 150), kWhite);
    // Only the frame's last position is drawn.
    EXPECT_EQ(BackBufferAt(203, 105), kWhite);
    EXPECT_FALSE(harness->input->cursorShown);
  } else {
    EXPECT_EQ(BackBufferAt(303, 155), kWhite);
    EXPECT_EQ(Input::MouseDecorater::GetInstance()->current, nullptr);
    EXPECT_TRUE(harness->input->cursorShown);
    EXPECT_EQ(harness->input->shape, Platform::PointerShape::Hand);
  }
  // The cursor is not part of the game picture.
  std::vector<std::uint8_t> screen;
  int width = 0, height = 0;
  ASSERT_TRUE(harness->ReadScreen(screen, width, height));
  const std::size_t i = (155u * static_cast<std::size_t>(width) + 303u) * 4;
  EXPECT_EQ((Rgb{screen[i + 2], screen[i + 1], screen[i]}), kWhite);
}

INSTANTIATE_TEST_SUITE_P(DesignCursor, CursorEndToEndTest, testing::Values(0, 1));
