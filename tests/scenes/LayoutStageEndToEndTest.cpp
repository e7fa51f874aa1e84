#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/Accessory.h"
#include "controls/Button.h"
#include "harness/Harness.h"
#include "harness/ToolRunner.h"
#include "io/FileManager.h"
#include "objects/Character.h"
#include "objects/LayoutObject.h"
#include "objects/ObjectLoader.h"
#include "scenes/Scene.h"
#include "scenes/SceneManager.h"
#include "support/ScreenPixels.h"
#include "support/TestFolder.h"
#include "util/Delegate.h"

namespace {

// A game folder from the sample game's settings and its stage content (the layout
// "sample_stage" with its accessory, buttons and scroll bar, and the character
// "sample_girl"; tools/orvtools/samplestage.py gives their colours), loose or packed.
const char* const kLayoutStageGame = R"(
import os, shutil, sys
sys.path.insert(0, sys.argv[1])
from orvtools import databases, pack, samplegame, samplestage, settingsfile
out, packed = sys.argv[2], int(sys.argv[3])
program = os.path.join(out, samplegame.PROGRAM)
resource = os.path.join(out, "Resource")
os.makedirs(program, exist_ok=True)
tree = samplegame.settings(packed)
tree["System"]["CompanyName"] = os.path.basename(out)
tree["System"]["StartSceneName"] = "LayoutStageTestScene"
settingsfile.write(program, tree)
databases.write_save_template(os.path.join(program, "savedata.qzed"))
databases.write_game_database(os.path.join(program, "gamedata.qzed"), samplegame.GAME_CONTENT)
samplestage.write(resource)
if packed:
    for folder in ("Layout", "Object", "Texture"):
        pack.pack_folder(resource, folder)
        shutil.rmtree(os.path.join(resource, folder))
)";

// A screen as the game layer builds one: the layout "sample_stage", with the character
// inserted after its panel, gets every mouse event and is updated and drawn each frame.
class LayoutStageTestScene : public Scenes::Scene {
public:
  void Initialize() override {
    layout.alpha = 255;
    layout.Load("sample_stage");
    Objects::ObjectLoader loader;
    std::unique_ptr<Objects::Object> loaded =
        loader.Load(IO::FileManager::GetInstance()->GetPath(IO::Object) + "Character\\sample_girl.qzobj");
    if (auto* girl = dynamic_cast<Objects::Character*>(loaded.get())) {
      girl->x = 600;
      girl->y = 200;
      girl->ownAlpha = 1;
      girl->alpha = 255;
      character = girl;
      layout.Insert("girl", std::move(loaded), "panel");
    }
    if (auto* start = dynamic_cast<Controls::Button*>(layout.Find("start")))
      start->AddHandler(Controls::Click, new Utility::Delegate<LayoutStageTestScene, Controls::Control>(
                                             this, &LayoutStageTestScene::OnStart));
  }
  void Update() override { layout.Update(); }
  void Render() override { layout.Draw(); }
  void OnLButtonDown(const Input::Point& position) override { layout.OnLButtonDown(position); }
  void OnLButtonUp(const Input::Point& position) override { layout.OnLButtonUp(position); }
  void OnMouseMove(const Input::Point& position) override { layout.OnMouseMove(position); }

  void OnStart(Controls::Control*) { ++starts; }

  Objects::Character* character = nullptr;
  int starts = 0;
};

ORVANE_REGISTER(Scenes::SceneRegistrar, "LayoutStageTestScene", &Scenes::MakeScene<LayoutStageTestScene>);

using TestSupport::Rgb;

class LayoutStageEndToEndTest : public testing::TestWithParam<int> {
protected:
  void SetUp() override {
    folder = scratch.Path() + "layout-stage-" + std::to_string(GetParam());
    ASSERT_TRUE(RunFolderScript(kLayoutStageGame, folder, {std::to_string(GetParam())}));
    harness = std::make_unique<Harness>(folder + "/Program");
    ASSERT_TRUE(harness->Start());
    scene = dynamic_cast<LayoutStageTestScene*>(Scenes::SceneManager::GetInstance()->currentScene);
    ASSERT_NE(scene, nullptr);
    // The start scene is initialized in the first frame.
    Run(1);
    ASSERT_NE(scene->character, nullptr);
  }
  void TearDown() override { harness.reset(); }

  Rgb ScreenAt(int x, int y) {
    if (screen.empty()) {
      int width = 0, height = 0;
      EXPECT_TRUE(harness->ReadScreen(screen, width, height));
      screenWidth = width;
    }
    const std::size_t i = (static_cast<std::size_t>(y) * screenWidth + x) * 4;
    return Rgb{screen[i + 2], screen[i + 1], screen[i]};
  }
  void Run(int frames) {
    harness->RunFrames(frames);
    screen.clear();
  }

  const TestSupport::TestFolder scratch{"layout-stage"};
  std::string folder;
  std::unique_ptr<Harness> harness;
  LayoutStageTestScene* scene = nullptr;
  std::vector<std::uint8_t> screen;
  int screenWidth = 0;
};

constexpr Rgb kButtonNormal{40, 80, 160};
constexpr Rgb kButtonHover{60, 120, 220};

}  // namespace

TEST_P(LayoutStageEndToEndTest, TheStageIsDrawnAnimatedAndAnswersTheMouse) {
  ASSERT_EQ(scene->layout.children.size(), 6u);
  Run(2);
  struct Point {
    int x, y;
    Rgb colour;
  } first[] = {
      {50, 60, {5, 20, 160}},            // the panel's texel (10, 20)
      {401, 61, {255, 220, 0}},          // the star
      {45, 265, kButtonNormal},          // "start"
      {165, 265, kButtonNormal},         // "quit"
      {361, 121, {220, 220, 230}},       // the scroll bar's thumb at its top
      {361, 300, {50, 50, 60}},          // its track
      {650, 300, {240, 200, 180}},       // the character's body
      {632, 240, {120, 60, 60}},         // its expression
      {632, 224, {30, 30, 90}},          // its eyes, open
      {640, 264, {150, 50, 50}},         // its mouth, closed
      {600, 200, {255, 150, 200}},       // its ribbon, the first back animation shown still
      {599, 200, {255, 255, 255}},
  };
  for (const Point& p : first) EXPECT_EQ(ScreenAt(p.x, p.y), p.colour) << p.x << "," << p.y;

  // The star's glint and the ribbon start; the voice opens the mouth; the pointer hovers.
  scene->layout.ResetAccessories();
  Objects::Character::FindAnimation(scene->character->backAnimations, "ribbon")->playMode = Objects::Loop;
  scene->character->OnGain(60000, 100);
  harness->input->MoveCursor(45, 265);
  Run(1);
  EXPECT_EQ(ScreenAt(412, 72), (Rgb{255, 255, 255}));
  EXPECT_EQ(ScreenAt(640, 264), (Rgb{80, 0, 0}));
  EXPECT_EQ(ScreenAt(45, 265), kButtonHover);
  EXPECT_EQ(ScreenAt(165, 265), kButtonNormal);
  Run(6);
  EXPECT_EQ(ScreenAt(412, 72), (Rgb{0, 0, 0}));
  Run(4);
  EXPECT_EQ(ScreenAt(600, 200), (Rgb{255, 100, 180}));

  // The star flies right by 4 a frame.
  auto* star = dynamic_cast<Controls::Accessory*>(scene->layout.Find("star"));
  star->velocityX = 4;
  star->ComputeFlightPath();
  Run(5);
  EXPECT_EQ(ScreenAt(421, 61), (Rgb{255, 220, 0}));
  EXPECT_EQ(ScreenAt(401, 61), (Rgb{255, 255, 255}));

  harness->input->PressButton(0);
  Run(1);
  harness->input->ReleaseButton(0);
  Run(1);
  EXPECT_EQ(scene->starts, 1);
}

INSTANTIATE_TEST_SUITE_P(LooseAndPacked, LayoutStageEndToEndTest, testing::Values(0, 1));
