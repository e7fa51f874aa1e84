#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/Accessory.h"
#include "graphics/DirectXGraphics.h"
#include "harness/SceneGameTest.h"
#include "io/DataBaseManager.h"
#include "io/FileManager.h"
#include "io/IPlayScreen.h"
#include "io/SaveManager.h"
#include "objects/Background.h"
#include "objects/BoardObject.h"
#include "objects/Character.h"
#include "objects/EventImage.h"
#include "platform/gl/ImageCodec.h"
#include "scenes/Scene.h"
#include "scenes/SceneManager.h"
#include "scenes/commands/AccessoryCommands.h"
#include "scenes/commands/CharacterCommands.h"
#include "support/GameFolder.h"
#include "support/SteadyStage.h"
#include "util/TextUtility.h"

namespace {

// A game folder whose first scene is the play screen below, with its pictures:
//   Background/stage.png  1024 x 576, texel (x, y) = (200, x / 4, y / 3)
//   Background/sky.png    256 x 144, texel (x, y) = (x, 255 - y, 40)
//   Event/ev01.png        1024 x 576, texel (x, y) = (x / 4, y / 3, 90), transparent in
//                         the last quarter of every 32 columns
// and the sample stage's character "sample_girl" (also as a face) and accessory
// "sample_star" (tools/orvtools/samplestage.py).
const char* const kBuildGame = R"(
import os, shutil, sys
sys.path.insert(0, sys.argv[1])
from orvtools import png, samplegame, samplestage
texture = samplegame.build_for_scene(sys.argv[2], "SaveRoundTripScene", {"Save": {"ThumnailSize": {"Width": 160, "Height": 90}}})
resource = os.path.dirname(texture)
samplestage.write(resource)
os.makedirs(os.path.join(resource, "Object", "Face"), exist_ok=True)
shutil.copy(os.path.join(resource, "Object", "Character", "sample_girl.qzobj"), os.path.join(resource, "Object", "Face"))
for folder in ("Event", "Background"):
    os.makedirs(os.path.join(texture, folder), exist_ok=True)
png.write_rgba(os.path.join(texture, "Background", "stage.png"), 1024, 576, lambda x, y: (200, x // 4, y // 3, 255))
png.write_rgba(os.path.join(texture, "Background", "sky.png"), 256, 144, lambda x, y: (x, 255 - y, 40, 255))
png.write_rgba(os.path.join(texture, "Event", "ev01.png"), 1024, 576,
               lambda x, y: (x // 4, y // 3, 90, 0 if x % 32 >= 24 else 255))
)";

// The play screen's stage as the scenario would build it: a background, a picture on the
// upper background layer, an event picture with see-through columns, a smiling character
// with its cheeks shown and its ribbon waving behind that picture, a face in front of it
// and an accessory whose glint plays.
class SaveRoundTripScene : public Scenes::Scene, public IO::IPlayScreen {
public:
  void Initialize() override {
    using Scenario::SetCommand;
    SetCommand set;
    character = SetCommand::PlaceCharacter(&objectManager, "sample_girl", set, Objects::CharacterCenter, this, 0);
    if (character) {
      character->SetFace(1);
      character->SetCheeksByName("blush");
      character->cheeks.enabled = 1;
      character->backAnimations[0]->playMode = Objects::Loop;
    }
    if (auto* face = SetCommand::PlaceFace(&objectManager, "sample_girl", set, Objects::FaceLower, this)) {
      face->x = 800;
      face->y = 300;
    }
    Scenario::AccessoryCommand accessories;
    if (auto* star = Scenario::AccessoryCommand::LoadAccessory(accessories, objectManager, this, "sample_star",
                                                               Objects::EffectUpper, 1, 450, 1, 60, 0, 0, "", "")) {
      star->children[0]->visible = 1;
      star->children[0]->playMode = Objects::Loop;
    }
    background = dynamic_cast<Objects::Background*>(
        SetCommand::PlaceBackground("stage.png", Objects::BackgroundLower, {0, 0}, &objectManager, 255));
    auto sky = std::make_unique<Objects::BoardObject>();
    sky->name = "sky.png";
    sky->image = "Background\\sky.png";
    sky->rect = {0, 0, 256, 144};
    sky->x = 600;
    sky->y = 300;
    sky->alpha = 255;
    sky->Initialize();
    objectManager.Add(std::move(sky), Objects::BackgroundUpper);
    auto image = std::make_unique<Objects::EventImage>();
    image->name = "ev01.png";
    image->Load(IO::FileManager::GetInstance()->GetPath(IO::Texture) + "Event\\ev01.png");
    image->fadeState = Objects::EventImage::FadingIn;
    objectManager.Add(std::move(image), Objects::EventLower);
  }
  void Update() override { objectManager.UpdateAll(); }
  void Render() override { objectManager.DrawAll(); }

  void VisitStage(const std::function<void(Objects::Object&, int)>& visit) override {
    for (int layer = 0; layer < static_cast<int>(objectManager.layers.size()); ++layer)
      for (const auto& object : objectManager.layers[layer]) visit(*object, layer);
  }
  void ClearStage() override { objectManager.Clear(); }
  Objects::ObjectManager* GetObjectManager() override { return &objectManager; }
  IO::IPendingCommands* GetPendingCommands() override { return nullptr; }
  std::string GetCurrentTextBoxName() const override { return "dialogue"; }
  void ResetConductor() override {}
  void ResumeAfterLoad() override { ++resumed; }
  std::string ResumeRefusal(SQLite::Connection&, int) override { return std::string(); }

  int resumed = 0;
  Objects::Background* background = nullptr;
  Objects::Character* character = nullptr;
};

ORVANE_REGISTER(Scenes::SceneRegistrar, "SaveRoundTripScene", &Scenes::MakeScene<SaveRoundTripScene>);

// Enough frames for every fade of the stage to end.
constexpr int kSettleFrames = 40;

class SaveRoundTripEndToEndTest : public SceneGameTest<SaveRoundTripScene> {
protected:
  static void SetUpTestSuite() { BuildGame("save-game", kBuildGame); }
  void SetUp() override {
    StartEngine(kSettleFrames);
    saves = IO::SaveManager::GetInstance();
    ASSERT_NE(saves, nullptr);
  }

  void RunUntilSteady() {
    ASSERT_TRUE(harness->RunUntil([this] { return TestSupport::SteadyStage(scene->objectManager); }, 1000));
  }

  std::vector<std::uint8_t> Screen() const {
    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;
    EXPECT_TRUE(harness->ReadScreen(pixels, width, height));
    return pixels;
  }
  // The stage is emptied, then rebuilt by `load` and left to settle.
  template <class Load>
  std::vector<std::uint8_t> ScreenAfter(Load load) {
    scene->ClearStage();
    harness->RunFrames(2);
    EXPECT_NE(Screen(), saved) << "the emptied stage looks different";
    EXPECT_TRUE(load());
    harness->RunFrames(kSettleFrames);
    RunUntilSteady();
    return Screen();
  }

  IO::SaveManager* saves = nullptr;
  std::vector<std::uint8_t> saved;
};

// Saved while the background glides and the character walks: every restore shows the
// stage their moves end in.
TEST_F(SaveRoundTripEndToEndTest, ASlotAQuickSaveAndASnapshotEachRestoreTheStagePixelForPixel) {
  ASSERT_NE(scene->background, nullptr);
  ASSERT_NE(scene->character, nullptr);
  scene->background->MoveTo({-40, 12}, 0, 20);
  scene->character->MoveTo(292, 200, 0, 20);
  harness->RunFrames(5);
  saves->TakeThumbnail(Drawing::DirectXGraphics::GetInstance()->CaptureScreenImage());
  ASSERT_TRUE(saves->Save(3, *scene));
  const int quick = saves->GetQuickSaveId();
  ASSERT_TRUE(saves->Save(quick, *scene));
  ASSERT_TRUE(saves->SaveHistory(*scene));
  harness->RunFrames(kSettleFrames);
  RunUntilSteady();
  saved = Screen();
  auto rgb = [&](int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * 1024 + x) * 4;
    return std::vector<int>{saved[i + 2], saved[i + 1], saved[i]};
  };
  EXPECT_EQ(rgb(26, 20), (std::vector<int>{200, 66 / 4, 8 / 3})) << "the background where its glide ended";
  EXPECT_EQ(rgb(634, 310), (std::vector<int>{34, 245, 40})) << "the picture on the upper background layer";
  EXPECT_EQ(rgb(2, 20), (std::vector<int>{0, 6, 90})) << "the event picture";
  EXPECT_EQ(rgb(345, 245), (std::vector<int>{200, 80, 80})) << "the character's smile, between the columns";
  EXPECT_EQ(rgb(850, 310), (std::vector<int>{240, 200, 180})) << "the face";
  EXPECT_EQ(rgb(452, 62), (std::vector<int>{255, 220, 0})) << "the accessory";
  auto& databases = *IO::DataBaseManager::GetInstance();

  EXPECT_EQ(ScreenAfter([&] { return saves->Load(*scene, 3); }), saved) << "slot";
  EXPECT_EQ(ScreenAfter([&] { return saves->Load(*scene, quick); }), saved) << "quick save";
  ASSERT_TRUE(saves->SaveHistory(*scene));
  EXPECT_EQ(ScreenAfter([&] { return saves->serializer.LoadPlayData(*scene, 500, databases.history); }), saved)
      << "snapshot";
  EXPECT_EQ(scene->resumed, 3);

  const std::string picture = TestSupport::ReadBytes(Utility::ToUtf8(saves->GetThumbnailPath(3)));
  Platform::Image image;
  Platform::ImageInfo info;
  std::string error;
  ASSERT_TRUE(Platform::DecodeImage(reinterpret_cast<const std::uint8_t*>(picture.data()), picture.size(), image,
                                    info, error))
      << error;
  EXPECT_EQ(image.width, 160);
  EXPECT_EQ(image.height, 90);
  EXPECT_EQ(TestSupport::ReadBytes(Utility::ToUtf8(saves->GetThumbnailPath(quick))), picture);
}

}  // namespace
