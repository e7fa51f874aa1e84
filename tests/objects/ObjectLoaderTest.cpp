/*
 * Loads each object kind (character, accessory, button, scrollbar) through ObjectLoader from the
 * content fixture tree, as loose files and from packs, and checks the fields and boards it builds.
 * Install must run first in every test: it starts the device, installs the fixtures, keeps the
 * returned pack manager in a member until the fixture ends, and clears the log. Load<Kind>
 * downcasts the loaded Object and hands ownership to the typed pointer only when the cast
 * succeeds. Other tests cover a file written by a Python tool from JSON, optional trailing fields,
 * odd but complete files, refused content names, and malformed files that must leave no board
 * behind.
 */
#include "objects/ObjectLoader.h"

#include <memory>
#include <string>

#include "controls/Accessory.h"
#include "controls/Button.h"
#include "controls/Scrollbar.h"
#include "graphics/GraphicsTestBase.h"
#include "harness/ToolRunner.h"
#include "io/FileManager.h"
#include "io/PackedFileManager.h"
#include "objects/Character.h"
#include "support/ContentFixtures.h"
#include "support/TestFolder.h"
#include "util/TextUtility.h"

namespace {

// The object files of tests/fixtures/content, loose or packed.
class ObjectLoaderTest : public GraphicsTestBase {
protected:
  // With pack false the fixtures stay as loose files; with pack true the returned manager is
  // expected to be non-null.
  void Install(bool pack) {
    Start(64, 64);
    packs = TestSupport::InstallContentFixtures(pack);
    ClearLog();
  }
  // Gives a null pointer and a test failure naming the file when the loaded object is not of the
  // requested kind.
  template <class Kind>
  std::unique_ptr<Kind> Load(const std::string& relative) {
    Objects::ObjectLoader loader;
    std::unique_ptr<Objects::Object> loaded = loader.Load(TestSupport::ObjectFile(relative));
    // dynamic_cast yields null for a wrong kind, and also when the loader returned nothing.
    auto* kind = dynamic_cast<Kind*>(loaded.get());
    EXPECT_NE(kind, nullptr) << relative;
    // On success ownership moves from loaded to the typed pointer. On failure loaded still owns
    // the object and deletes it on return.
    if (kind) loaded.release();
    return std::unique_ptr<Kind>(kind);
  }
  // Every kind as the fixture tree describes it, each with its board made.
  void ExpectEveryKind() {
    // Paths are relative to the object folder and use backslashes.
    auto character = Load<Objects::Character>("Character\\chara.qzobj");
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(character->name, "ミナ");
    EXPECT_EQ(character->imageFile, "chara.png");
    EXPECT_FLOAT_EQ(character->offsetX, -10);
    EXPECT_FLOAT_EQ(character->offsetY, 20);
    EXPECT_EQ(character->baseRect.width, 32);
    EXPECT_EQ(character->baseRect.height, 48);
    ASSERT_EQ(character->face.parts.size(), 2u);
    EXPECT_EQ(character->face.parts[1]->name, "smile");
    EXPECT_EQ(character->face.parts[1]->x, 12);
    EXPECT_EQ(character->face.parts[1]->y, 10);
    ASSERT_EQ(character->face.parts[1]->frames.size(), 1u);
    EXPECT_EQ(character->face.parts[1]->frames[0].y, 4);
    EXPECT_EQ(character->eyes.parts[0]->frames.size(), 3u);
    EXPECT_EQ(character->cheeks.parts.size(), 2u);
    EXPECT_EQ(character->mouth.parts[0]->frames[2].y, 8);
    ASSERT_EQ(character->backAnimations.size(), 1u);
    const Objects::Animation& aura = *character->backAnimations[0];
    EXPECT_EQ(aura.name, "aura");
    ASSERT_EQ(aura.frames.size(), 2u);
    EXPECT_EQ(aura.frames[0]->duration, 1);
    EXPECT_EQ(aura.frames[1]->rect.x, 40);
    EXPECT_EQ(aura.frames[1]->rect.width, 8);
    EXPECT_FLOAT_EQ(character->frontAnimations[0]->x, 24);
    EXPECT_FLOAT_EQ(character->frontAnimations[0]->y, 40);
    // Loading also creates the boards, so a non-null board shows the image was found and read.
    EXPECT_NE(character->sheetBoard, nullptr);
    EXPECT_NE(character->pictureBoard, nullptr);

    auto accessory = Load<Controls::Accessory>("Accessory\\star.qzobj");
    ASSERT_NE(accessory, nullptr);
    EXPECT_EQ(accessory->name, "star");
    EXPECT_FLOAT_EQ(accessory->offsetX, -10);
    EXPECT_FLOAT_EQ(accessory->offsetY, 20);
    EXPECT_EQ(accessory->sourceRect.width, 16);
    ASSERT_EQ(accessory->children.size(), 1u);
    EXPECT_EQ(accessory->children[0]->name, "twinkle");
    EXPECT_FLOAT_EQ(accessory->children[0]->x, 4);
    EXPECT_NE(accessory->board, nullptr);

    auto button = Load<Controls::Button>("UI\\ok.qzobj");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->name, "ok");
    EXPECT_EQ(button->imageFile, "buttons.png");
    EXPECT_EQ(button->clickSound, "click");
    EXPECT_EQ(button->hoverRect.y, 10);
    EXPECT_EQ(button->pressedRect.y, 20);
    EXPECT_EQ(button->disabledRect.y, 30);
    // A button file without a click effect leaves it empty.
    EXPECT_EQ(button->clickEffect, "");
    EXPECT_NE(button->board, nullptr);

    auto scrollbar = Load<Controls::Scrollbar>("UI\\bar.qzobj");
    ASSERT_NE(scrollbar, nullptr);
    EXPECT_EQ(scrollbar->vertical, 1);
    EXPECT_EQ(scrollbar->maximum, 80);
    EXPECT_EQ(scrollbar->trackRect.height, 100);
    EXPECT_EQ(scrollbar->thumbRect.x, 10);
    EXPECT_EQ(scrollbar->thumbPressedRect.x, 20);
    // For a scrollbar, the track board is the one checked as evidence of creation.
    EXPECT_NE(scrollbar->trackBoard, nullptr);
  }

  std::unique_ptr<IO::PackedFileManager> packs;
};

}  // namespace

TEST_F(ObjectLoaderTest, EveryKindLoadsFromItsFile) {
  Install(false);
  ExpectEveryKind();
  // A complete load writes nothing to the log.
  EXPECT_EQ(Log(), "");
}

TEST_F(ObjectLoaderTest, EveryKindLoadsFromThePacks) {
  Install(true);
  // Without the packs the loads below would not be testing the packed path.
  ASSERT_NE(packs, nullptr);
  ExpectEveryKind();
  EXPECT_EQ(Log(), "");
}

TEST_F(ObjectLoaderTest, TheToolWritesAnObjectFromItsReadableDescription) {
  Install(false);
  // The written files go into the Character subfolder of the object folder, as a UTF-8 path.
  const std::string folder = Utility::ToUtf8(IO::FileManager::GetInstance()->GetPath(IO::Object)) + "Character/";
  TestSupport::WriteBytes(folder + "written.json", Utility::ToUtf8(R"({"kind": "character", "name": "ハル", "image": "chara.png",
    "offset": [-3, 4], "rect": [0, 0, 32, 48],
    "mouth": [{"name": "mouth", "x": 12, "y": 20, "frames": [[56, 0, 8, 4], [56, 4, 8, 4]]}],
    "front": [{"name": "sparkle", "x": 24, "y": 40, "frames": [{"duration": 2, "rect": [48, 16, 8, 8]}]}]})"));
  // The tool takes the output .qzobj first, then the JSON description it reads.
  ASSERT_TRUE(RunTool("write_content_file.py", {folder + "written.qzobj", folder + "written.json"}));
  auto written = Load<Objects::Character>("Character\\written.qzobj");
  ASSERT_NE(written, nullptr);
  EXPECT_EQ(written->name, "ハル");
  EXPECT_FLOAT_EQ(written->offsetX, 3);
  EXPECT_FLOAT_EQ(written->offsetY, 4);
  // A list absent from the JSON, here the face parts, comes back empty.
  EXPECT_TRUE(written->face.parts.empty());
  ASSERT_EQ(written->mouth.parts.size(), 1u);
  // The second mouth frame in the JSON is [56, 4, 8, 4], so its y reads back as 4.
  EXPECT_EQ(written->mouth.parts[0]->frames[1].y, 4);
  ASSERT_EQ(written->frontAnimations.size(), 1u);
  // The sparkle frame's duration of 2 survives the round trip.
  EXPECT_EQ(written->frontAnimations[0]->frames[0]->duration, 2);
  EXPECT_EQ(Log(), "");
}

TEST_F(ObjectLoaderTest, TheClickEffectAndTheStringAfterItAreOptional) {
  Install(false);
  // The first file has the string after the click effect; the second ends after the effect, and
  // both give the same effect.
  EXPECT_EQ(Load<Controls::Button>("UI\\zoom.qzobj")->clickEffect, "拡大");
  EXPECT_EQ(Load<Controls::Button>("UI\\effect-without-second.qzobj")->clickEffect, "拡大");
}

TEST_F(ObjectLoaderTest, UnusualButWholeFilesLoad) {
  Install(false);
  // A negative animation count loads as no children rather than as a failure.
  EXPECT_TRUE(Load<Controls::Accessory>("Good\\animations-negative.qzobj")->children.empty());
  // Bytes after the last field are ignored, and the one child still loads.
  EXPECT_EQ(Load<Controls::Accessory>("Good\\trailing-bytes.qzobj")->children.size(), 1u);
  auto empty = Load<Objects::Character>("Good\\character-empty-lists.qzobj");
  EXPECT_TRUE(empty->face.parts.empty() && empty->mouth.parts.empty() && empty->frontAnimations.empty());
  auto frameless = Load<Objects::Character>("Good\\part-without-frames.qzobj");
  ASSERT_EQ(frameless->face.parts.size(), 1u);
  EXPECT_TRUE(frameless->face.parts[0]->frames.empty());
  // A part with no frames still keeps the fields read before its frame list.
  EXPECT_EQ(frameless->face.parts[0]->y, 2);
  EXPECT_EQ(Log(), "");

  // Names that would lie outside the content folders: the accessory loads without a
  // board, the button without a click sound.
  auto outside = Load<Controls::Accessory>("Good\\image-outside.qzobj");
  EXPECT_EQ(outside->board, nullptr);
  // The refused name is logged, while the load itself still succeeds.
  EXPECT_NE(Log().find("Content name refused"), std::string::npos);
  ClearLog();
  auto silent = Load<Controls::Button>("Good\\sound-outside.qzobj");
  EXPECT_EQ(silent->clickSound, "");
  // Only the sound is dropped; the button's board is still made from its image.
  EXPECT_NE(silent->board, nullptr);
  EXPECT_NE(Log().find("Content name refused"), std::string::npos);
}

TEST_F(ObjectLoaderTest, MalformedFilesGiveNothingAndAreLoggedByName) {
  Install(false);
  // Taken before the bad files, so the comparison after the loop shows that no failed load left a
  // board behind.
  const std::size_t boards = Boards().boards.size();
  for (const char* name :
       {"empty", "kind-capital", "kind-unknown", "kind-empty", "character-cut", "character-cut-in-parts",
        "accessory-cut-in-rect", "button-cut-in-disabled", "scrollbar-cut", "animations-short", "animations-huge",
        "frames-huge", "parts-huge", "name-past-end"}) {
    ClearLog();
    const std::string path = TestSupport::ObjectFile(std::string("Bad\\") + name + ".qzobj");
    Objects::ObjectLoader loader;
    EXPECT_EQ(loader.Load(path), nullptr) << name;
    // Each failure gives exactly one line, naming the full path and ending in CRLF.
    EXPECT_EQ(Log(), "object file read error(" + path + ")\r\n") << name;
  }
  EXPECT_EQ(Boards().boards.size(), boards);

  // A missing file is for the caller to report.
  ClearLog();
  Objects::ObjectLoader loader;
  // A missing file is told apart from a malformed one by returning null without writing a log
  // line.
  EXPECT_EQ(loader.Load(TestSupport::ObjectFile("UI\\none.qzobj")), nullptr);
  EXPECT_EQ(Log(), "");
}
