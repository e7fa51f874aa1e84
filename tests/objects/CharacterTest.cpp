/*
 * Checks the character object built from a fixture file. It covers how the picture is assembled
 * from a body, selectable face, eye, mouth and cheek parts, and animations, and when that picture
 * is rebuilt. It also covers the blink, mouth and fade state machines, movement, and removal
 * through the object manager. Fixture tests load the object through the loader and read back the
 * assembled picture texture, while other tests use characters built in code without a sheet. Voice
 * level reaches the mouth through OnGain, called either directly or from the sound timer thread.
 */
#include "objects/Character.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "audio/SoundFixtures.h"
#include "audio/SoundManager.h"
#include "graphics/GraphicsTestBase.h"
#include "io/FileManager.h"
#include "objects/ObjectLoader.h"
#include "objects/ObjectManager.h"
#include "settings/SettingManager.h"
#include "support/ContentFixtures.h"
#include "support/MovieFixtures.h"
#include "util/TextUtility.h"
#include "variables/Preference.h"

namespace {

using Objects::Character;
using Objects::CharacterState;

// Field order matches the picture texture's byte order, blue first, so read pixels compare
// directly.
struct Bgra {
  int b, g, r, a;
  friend bool operator==(const Bgra&, const Bgra&) = default;
};

std::ostream& operator<<(std::ostream& out, const Bgra& p) {
  return out << "(r " << p.r << ", g " << p.g << ", b " << p.b << ", a " << p.a << ")";
}

// Takes the usual r, g, b order and stores it as Bgra.
constexpr Bgra Rgba(int r, int g, int b, int a = 255) { return Bgra{b, g, r, a}; }

// Colours of tests/fixtures/content/Texture/Character/chara.png.
constexpr Bgra kBody = Rgba(100, 100, 100);
constexpr Bgra kFaceNormal = Rgba(200, 0, 0);
constexpr Bgra kFaceSmile = Rgba(0, 200, 0);
constexpr Bgra kEyes[] = {Rgba(0, 0, 200), Rgba(0, 0, 150), Rgba(0, 0, 100)};
constexpr Bgra kMouth[] = {Rgba(50, 0, 0), Rgba(100, 0, 0), Rgba(150, 0, 0)};
constexpr Bgra kAura[] = {Rgba(0, 255, 255), Rgba(255, 0, 255)};
constexpr Bgra kSparkle = Rgba(255, 255, 0);
// Where each group shows in the 32 x 48 picture.
constexpr int kFaceAt[] = {12, 10};
constexpr int kEyesAt[] = {12, 4};
constexpr int kMouthAt[] = {12, 20};
constexpr int kCheeksAt[] = {4, 16};

// The fixture character "ミナ" (tests/fixtures/content) loaded as the script does.
class CharacterTest : public GraphicsTestBase {
protected:
  void SetUp() override {
    Start(160, 120);
    TestSupport::InstallContentFixtures();
    character = Load("Character\\chara.qzobj");
    ASSERT_NE(character, nullptr);
    character->alpha = 255;
  }

  static std::unique_ptr<Character> Load(const std::string& relative) {
    Objects::ObjectLoader loader;
    std::unique_ptr<Objects::Object> loaded = loader.Load(TestSupport::ObjectFile(relative));
    // Gives null if the loaded object is not a character, which the setup's assertion then
    // reports.
    return std::unique_ptr<Character>(dynamic_cast<Character*>(loaded.release()));
  }

  // Draws the character into a frame and gives its assembled picture.
  std::vector<std::uint8_t> Picture(Character& drawn) {
    // The picture is assembled while drawing, so it is read only after a frame.
    DrawFrame([&] { drawn.Draw(); });
    std::vector<std::uint8_t> pixels;
    EXPECT_TRUE(drawn.pictureBoard && drawn.pictureBoard->texture->d3dTexture->Read(pixels));
    return pixels;
  }
  std::vector<std::uint8_t> Picture() { return Picture(*character); }
  Bgra At(const std::vector<std::uint8_t>& pixels, int x, int y) const {
    // Rows of the picture are the character's width in pixels, four bytes each.
    const std::size_t i = (static_cast<std::size_t>(y) * character->GetWidth() + x) * 4;
    return Bgra{pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
  }
  // Writes one pixel of the picture behind the character's back; it stays until the
  // picture is assembled again.
  void Mark(int x, int y) {
    int pitch = 0;
    // Lock gives the row pitch in bytes, which is used for the row offset instead of width times
    // four.
    std::uint8_t* bits = character->pictureBoard->texture->d3dTexture->Lock(pitch);
    std::fill_n(bits + y * pitch + x * 4, 4, std::uint8_t{7});
    character->pictureBoard->texture->d3dTexture->Unlock();
  }
  // A surviving mark means the picture was not rebuilt since Mark wrote it.
  bool Marked(int x, int y) { return At(Picture(), x, y) == Bgra{7, 7, 7, 7}; }

  std::unique_ptr<Character> character;
};

// A character of named parts without a sheet, for the operations that only choose them.
std::unique_ptr<Character> WithParts(int faces, int eyes, int mouths, int cheeks = 0) {
  auto made = std::make_unique<Character>();
  const auto fill = [](Objects::CharacterBodyParts& group, int count, const char* prefix) {
    for (int i = 0; i < count; ++i) {
      auto part = std::make_unique<Objects::BodyParts>();
      part->name = prefix + std::to_string(i);
      // Three frames per part, so the blink and mouth frames 0 to 2 all exist.
      part->frames.resize(3);
      group.parts.push_back(std::move(part));
    }
  };
  fill(made->face, faces, "face");
  fill(made->eyes, eyes, "eyes");
  fill(made->mouth, mouths, "mouth");
  fill(made->cheeks, cheeks, "cheek");
  return made;
}

}  // namespace

TEST_F(CharacterTest, ThePictureIsTheBodyWithTheShownPartsAndAnimationsPixelExact) {
  EXPECT_EQ(character->name, "ミナ");
  EXPECT_EQ(character->GetWidth(), 32);
  EXPECT_EQ(character->GetHeight(), 48);
  const auto picture = Picture();
  struct Case {
    int x, y;
    Bgra expected;
  } cases[] = {
      {0, 0, kAura[0]},       {7, 7, kAura[0]},         {8, 0, kBody},         {20, 30, kBody},
      {12, 10, kFaceNormal},  {19, 13, kFaceNormal},    {12, 4, kEyes[0]},     {19, 7, kEyes[0]},
      {12, 20, kMouth[0]},    {4, 16, kBody},           {24, 40, kSparkle},    {31, 47, kSparkle},
      {20, 14, kBody},
  };
  // The aura fills the top-left corner and the sparkle the bottom right; the cheek point shows the
  // body because the cheeks are off until switched on.
  for (const Case& c : cases) EXPECT_EQ(At(picture, c.x, c.y), c.expected) << c.x << "," << c.y;

  // On the screen at the position plus the offset (-10, 20) read from the file.
  character->x = 50;
  character->y = 10;
  DrawFrame([&] { character->Draw(); });
  const auto screen = ReadTarget();
  // The picture's top-left lands at (40, 30), which is position (50, 10) plus offset (-10, 20).
  EXPECT_EQ(TargetAt(screen, 40 + 20, 30 + 30).r, 100);
  EXPECT_EQ(TargetAt(screen, 40 + 12, 30 + 10).r, 200);
  EXPECT_EQ(TargetAt(screen, 39, 30).r, 255);
}

TEST_F(CharacterTest, CheeksBlendByTheirAlphaOnlyWhileSwitchedOn) {
  // Choosing by name alone does not switch the cheeks on.
  character->SetCheeksByName("pink");
  EXPECT_EQ(At(Picture(), kCheeksAt[0], kCheeksAt[1]), kBody);
  character->SetCheeks(0, 1);
  // (250, 100, 100) at alpha 128 over the opaque body: 128/255 of 250 and the rest of 100.
  const Bgra blended = At(Picture(), kCheeksAt[0], kCheeksAt[1]);
  EXPECT_EQ(blended.r, 175);
  EXPECT_EQ(blended.a, 255);
  character->SetCheeksByName("blue");
  // Choosing by name keeps the switch on, and blue blends by the same 128/255 over the body's 100
  // to give 175.
  EXPECT_EQ(character->cheekIndex, 1);
  EXPECT_EQ(At(Picture(), kCheeksAt[0], kCheeksAt[1]).b, 175);
}

TEST_F(CharacterTest, ThePictureIsAssembledOnlyInFramesInWhichSomethingChanged) {
  Picture();
  Mark(20, 30);
  EXPECT_TRUE(Marked(20, 30));
  character->Update();  // shown, but the eyes only blink once a fade-in or a reset started them
  EXPECT_TRUE(Marked(20, 30));

  // Full level at a valid position opens the mouth to its widest frame, a change that rebuilds the
  // picture and overwrites the mark.
  character->OnGain(60000, 10);
  EXPECT_EQ(At(Picture(), kMouthAt[0], kMouthAt[1]), kMouth[2]);
  EXPECT_EQ(At(Picture(), 20, 30), kBody);

  // An animation frame change is a change too: "aura" shows each frame for two updates.
  Mark(20, 30);
  // Looping the aura makes its frame changes count as changes to the picture.
  Character::FindAnimation(character->backAnimations, "aura")->playMode = Objects::Loop;
  character->Update();
  EXPECT_TRUE(Marked(20, 30));
  // The second update changes the aura frame, so the picture is rebuilt and the aura shows its
  // second colour.
  character->Update();
  const auto picture = Picture();
  EXPECT_EQ(At(picture, 20, 30), kBody);
  EXPECT_EQ(At(picture, 0, 0), kAura[1]);
}

TEST_F(CharacterTest, EyesBlinkThroughTheirFramesAsTheCountdownRunsOut) {
  character->ResetToIdle();
  // A fixed seed makes the random countdown repeatable.
  std::srand(1);
  character->Update();
  // After a reset, the first update draws a countdown in [15, 615) with the eyes open.
  EXPECT_GE(character->eyes.countdown, 15);
  EXPECT_LT(character->eyes.countdown, 615);
  EXPECT_EQ(character->eyes.frame, 0);

  character->eyes.countdown = 6;
  const int expected[] = {0, 1, 1, 2, 2, 0};  // at countdowns 5, 4, 3, 2, 1, 0
  for (int frame : expected) {
    character->Update();
    EXPECT_EQ(character->eyes.frame, frame) << character->eyes.countdown;
    EXPECT_EQ(At(Picture(), kEyesAt[0], kEyesAt[1]), kEyes[frame]) << character->eyes.countdown;
  }
  // Once the countdown passes zero, a new one of at least 15 is drawn.
  character->Update();
  EXPECT_GE(character->eyes.countdown, 15);
}

TEST_F(CharacterTest, TheMouthFollowsTheLevelAboveStrictThresholdsAndClosesAtTheEnd) {
  auto& voice = Setting::SettingManager::GetInstance()->voice;
  voice.mouseThresholdLow = 2000;
  voice.mouseThresholdHigh = 6000;
  struct Case {
    std::uint16_t level;
    std::int32_t position;
    int frame;
  } cases[] = {{2000, 0, 0}, {2001, 5, 1}, {6000, 5, 1}, {6001, 5, 2}, {65535, -1, 0}, {0, 10, 0}};
  // Thresholds are strict: 2000 stays closed and 6000 stays at frame 1, and only values above them
  // open further. Position -1 closes the mouth even at full level.
  for (const Case& c : cases) {
    character->OnGain(c.level, c.position);
    EXPECT_EQ(character->mouth.frame, c.frame) << c.level;
    EXPECT_EQ(At(Picture(), kMouthAt[0], kMouthAt[1]), kMouth[c.frame]) << c.level;
  }
  // While fading out or hiding, a gain leaves the mouth closed even at full level.
  for (CharacterState closed : {CharacterState::FadingOut, CharacterState::Hiding}) {
    character->OnGain(60000, 10);
    character->state = closed;
    character->OnGain(60000, 10);
    EXPECT_EQ(character->mouth.frame, 0);
    character->state = CharacterState::Shown;
  }
}

TEST_F(CharacterTest, AMouthPartOfOneFrameIsLeftOutWhileTheMouthIsOpen) {
  // With one frame, the mouth part has no frame 2, so while open nothing of it is drawn and the
  // body shows.
  character->mouth.parts[0]->frames.resize(1);
  character->OnGain(60000, 10);
  EXPECT_EQ(At(Picture(), kMouthAt[0], kMouthAt[1]), kBody);
  character->OnGain(0, 10);
  EXPECT_EQ(At(Picture(), kMouthAt[0], kMouthAt[1]), kMouth[0]);
}

TEST_F(CharacterTest, ThePicturesOfTheProtagonistWaitForThePlayersOption) {
  character->name = "ヒロイン主人公";
  auto& preference = *Variable::Preference::GetInstance();
  preference.heroinefacevisible = 0;
  DrawFrame([&] { character->Draw(); });
  // With the option off nothing is drawn; (10, 50) is picture point (20, 30) moved by offset (-10,
  // 20) and stays white.
  EXPECT_EQ(TargetAt(ReadTarget(), 0 - 10 + 20, 20 + 30).r, 255);
  // Setting face 1 and switching the option on draws the smile face on the next assembly.
  character->SetFace(1);
  preference.heroinefacevisible = 1;
  EXPECT_EQ(At(Picture(), kFaceAt[0], kFaceAt[1]), kFaceSmile);
}

TEST_F(CharacterTest, RectanglesOutsideTheSheetOrThePictureAreClipped) {
  // The face at x 28 keeps columns 28 to 31, and at y -2 only its last two rows, 0 and 1, remain.
  character->face.parts[0]->x = 28;          // half outside on the right
  character->face.parts[0]->y = -2;          // and above
  character->mouth.parts[0]->frames[0] = {60, 62, 8, 8};  // runs off the sheet's corner
  // Coordinates at the int limits must be clipped away without drawing anything, so the eye point
  // shows the body.
  character->mouth.parts[0]->x = -2147483647;
  character->eyes.parts[0]->frames[0] = {2147483647, 2147483647, 2147483647, 2147483647};
  // Marks the picture for rebuild after these direct edits.
  character->face.MarkDirty();
  const auto picture = Picture();
  EXPECT_EQ(At(picture, 28, 0), kFaceNormal);
  EXPECT_EQ(At(picture, 31, 1), kFaceNormal);
  EXPECT_EQ(At(picture, 28, 2), kBody);
  EXPECT_EQ(At(picture, kEyesAt[0], kEyesAt[1]), kBody);
}

TEST_F(CharacterTest, AMissingSheetOrAnEmptyBaseRectangleIsLoggedAndDrawsNothing) {
  struct Case {
    const char* image;
    Objects::Board rect;
  } cases[] = {{"none.png", {0, 0, 32, 48}}, {"chara.png", {0, 0, 0, 48}}, {"..\\..\\chara.png", {0, 0, 8, 8}}};
  for (const Case& c : cases) {
    ClearLog();
    Character broken;
    broken.name = "broken";
    broken.imageFile = c.image;
    broken.baseRect = c.rect;
    broken.alpha = 255;
    broken.Initialize();
    // The log entry names the character in parentheses.
    EXPECT_NE(Log().find("(broken)"), std::string::npos) << c.image << "\n" << Log();
    DrawFrame([&] { broken.Draw(); });
    EXPECT_EQ(TargetAt(ReadTarget(), 1, 1).r, 255) << c.image;
  }
}

// The end notice comes from the sound timer thread.
TEST_F(CharacterTest, TheEndOfTheVoiceClosesTheMouthAndADeletedCharacterHearsNoMore) {
  // The voice file goes into the sound folder's Voice subfolder so that it loads under the name v.
  const std::string voices = Utility::ToUtf8(IO::FileManager::GetInstance()->GetPath(IO::Sound)) + "Voice/";
  std::filesystem::create_directories(voices);
  std::filesystem::copy_file(SoundFixtures::Path("tone2500_mono_2s.ogg"), voices + "v.ogg");
  auto& sounds = *Audio::SoundManager::GetInstance();
  ASSERT_EQ(sounds.Load("v", Audio::Voice), 1);
  sounds.Play("v", 0);
  // One character listens through its layer, one directly and is deleted while it does.
  Objects::ObjectManager stage;
  auto owned = Load("Character\\chara.qzobj");
  Character* bound = owned.get();
  stage.Add(std::move(owned), Objects::CharacterLeft);
  // The bound character hears the voice through its layer; the other registers itself as a
  // listener and is destroyed while v is still playing.
  stage.BindVoiceToLayer(Objects::kLayerTable[Objects::CharacterLeft], "v");
  auto deleted = Load("Character\\chara.qzobj");
  sounds.AddGainListener("v", deleted.get());
  bound->OnGain(60000, 10);
  deleted.reset();
  sounds.Stop("v");
  // The end notice arrives from another thread, so both checks poll until they hold.
  EXPECT_TRUE(TestSupport::WaitUntil([&] { return bound->mouth.frame == 0; }));
  EXPECT_TRUE(TestSupport::WaitUntil([&] { return sounds.GetSound("v") == nullptr; }));
}

TEST(CharacterParts, SetFaceChoosesThePartInEveryGroupThatHasItAndRestartsTheBlink) {
  auto made = WithParts(5, 5, 2);
  made->mouth.current = 1;
  made->eyes.countdown = 40;
  made->eyes.frame = 2;
  // Part 2 exists among the 5 eyes but not among the 2 mouths, so the mouth keeps part 1; the
  // blink restarts at countdown 0 and frame 0.
  made->SetFace(2);
  EXPECT_EQ(made->faceIndex, 2);
  EXPECT_EQ(made->face.current, 2);
  EXPECT_EQ(made->eyes.current, 2);
  EXPECT_EQ(made->mouth.current, 1);
  EXPECT_EQ(made->eyes.countdown, 0);
  EXPECT_EQ(made->eyes.frame, 0);
  // A negative face is stored but leaves the chosen parts as they were.
  made->SetFace(-1);
  EXPECT_EQ(made->faceIndex, -1);
  EXPECT_EQ(made->face.current, 2);
}

TEST(CharacterParts, CheeksAreChosenByExactNameOrByIndexWithTheirSwitch) {
  auto made = WithParts(0, 0, 0, 3);
  made->cheeks.enabled = 1;
  made->SetCheeksByName("cheek2");
  EXPECT_EQ(made->cheekIndex, 2);
  EXPECT_EQ(made->cheeks.current, 2);
  EXPECT_EQ(made->cheeks.enabled, 1);
  // Only an exact name matches, so "cheek" changes nothing.
  made->SetCheeksByName("cheek");
  EXPECT_EQ(made->cheekIndex, 2);
  made->SetCheeks(1, 0);
  EXPECT_EQ(made->cheeks.current, 1);
  EXPECT_EQ(made->cheeks.enabled, 0);
  // Index 3 is past the 3 cheeks, so neither the part nor the switch changes.
  made->SetCheeks(3, 1);
  EXPECT_EQ(made->cheeks.current, 1);
  EXPECT_EQ(made->cheeks.enabled, 0);
}

TEST(CharacterMove, AnEasedMoveReachesItsTargetOnTheUpdateAfterItsLastFrame) {
  Character moved;
  moved.x = 100;
  moved.MoveTo(300, 0, 1, 10);
  // Curve 1 over 10 frames gives x = 100 + 200 (i/10)^2, which is 102, 108, 118 and, at i = 10,
  // exactly 300 on the eleventh update.
  const float expected[] = {100, 102, 108, 118, 132, 150, 172, 198, 228, 262, 300};
  for (float x : expected) {
    moved.Update();
    EXPECT_FLOAT_EQ(moved.x, x);
    EXPECT_FLOAT_EQ(moved.y, 0);
  }
  // -1 marks a finished move, and further updates leave x at 300.
  EXPECT_EQ(moved.moveFramesLeft, -1);
  EXPECT_EQ(moved.moveTargetX, 300);
  moved.Update();
  EXPECT_FLOAT_EQ(moved.x, 300);

  struct Case {
    int curve, frames;
    std::vector<float> xs;
  } cases[] = {
      {0, 4, {300, 250, 200, 150, 100}},  // linear back to 100
      {2, 2, {300, 150, 100}},
      {1, 0, {100}},                      // at once
      {1, -1, {300, 300}},                // no move
  };
  // Linear over 4 frames steps by 50. Curve 2 over 2 frames gives 300 - 200 (1 - 1/4) = 150
  // halfway. 0 frames jumps at once, and -1 frames never moves.
  for (const Case& c : cases) {
    moved.x = 300;
    moved.MoveTo(100, 0, c.curve, c.frames);
    for (float x : c.xs) {
      moved.Update();
      EXPECT_FLOAT_EQ(moved.x, x) << c.curve << " " << c.frames;
    }
  }
}

TEST(CharacterFade, FadesInToShownAndStartsBlinkingHidingStaysAtZero) {
  Character faded;
  faded.state = CharacterState::FadingIn;
  // Step 100 from alpha 0 gives 100 and then 200; the third update clamps to 255, shows the
  // character, and enables blinking.
  faded.fadeStep = 100;
  faded.Update();
  faded.Update();
  EXPECT_EQ(faded.state, CharacterState::FadingIn);
  faded.Update();
  EXPECT_EQ(faded.alpha, 255);
  EXPECT_EQ(faded.state, CharacterState::Shown);
  EXPECT_EQ(faded.eyes.enabled, 1);

  // Hiding fades to 0 and stays in the hiding state.
  faded.state = CharacterState::Hiding;
  faded.fadeStep = 200;
  faded.Update();
  faded.Update();
  EXPECT_EQ(faded.alpha, 0);
  EXPECT_EQ(faded.state, CharacterState::Hiding);
}

class CharacterStageTest : public testing::Test {
protected:
  // Places a shown, blinking character with one looping back animation, so a fade-out has
  // something to stop.
  Character* Place(int layer) {
    auto owned = std::make_unique<Character>();
    Character* placed = owned.get();
    placed->alpha = 255;
    placed->eyes.enabled = 1;
    placed->backAnimations.push_back(std::make_unique<Objects::Animation>());
    placed->backAnimations[0]->playMode = Objects::Loop;
    stage.Add(std::move(owned), layer);
    return placed;
  }
  int Count(int layer) const { return static_cast<int>(stage.layers[static_cast<std::size_t>(layer)].size()); }

  Objects::ObjectManager stage;
};

TEST_F(CharacterStageTest, FadingOutStopsTheCharacterAndItLeavesTheStageAtAlphaZero) {
  Character* slow = Place(Objects::CharacterLeft);
  slow->mouth.frame = 2;
  // Fading out stops blinking, closes the mouth, and stops the back animations.
  slow->FadeOut(1, 51);
  EXPECT_EQ(slow->state, CharacterState::FadingOut);
  EXPECT_EQ(slow->eyes.enabled, 0);
  EXPECT_EQ(slow->mouth.frame, 0);
  EXPECT_EQ(slow->backAnimations[0]->playMode, Objects::Stopped);
  slow->FadeOut(1, 5);  // a second fade-out changes nothing
  EXPECT_EQ(slow->fadeStep, 51);
  // At 51 per step from 255, it takes five updates; after four the alpha is 51 and the character
  // is still there.
  for (int update = 1; update <= 4; ++update) {
    stage.UpdateAll();
    EXPECT_EQ(Count(Objects::CharacterLeft), 1) << update;
  }
  stage.UpdateAll();
  EXPECT_EQ(Count(Objects::CharacterLeft), 0);

  Character* quick = Place(Objects::CharacterLeft);
  // Without a fade, the alpha drops to 0 at once, and the character is queued rather than removed
  // until the flush.
  quick->FadeOut(0, 51);
  EXPECT_EQ(quick->alpha, 0);
  EXPECT_EQ(stage.removalQueue.size(), 1u);
  stage.FlushRemovals();
  EXPECT_EQ(Count(Objects::CharacterLeft), 0);
}

TEST_F(CharacterStageTest, FadeOutCharactersFadesByTenOrRemovesAtOnce) {
  Character* fading = Place(Objects::CharacterRight);
  fading->FadeOut(1, 3);
  Character* shown = Place(Objects::CharacterRight);
  // Mode 0 fades each character by 10 but leaves one that is already fading with its own step.
  stage.FadeOutCharacters(Objects::CharacterRight, 0);
  EXPECT_EQ(fading->fadeStep, 3);
  EXPECT_EQ(shown->state, CharacterState::FadingOut);
  EXPECT_EQ(shown->fadeStep, 10);
  EXPECT_EQ(Count(Objects::CharacterRight), 2);

  Place(Objects::CharacterCenter);
  Place(Objects::CharacterCenter);
  // Mode 1 removes the layer's characters at once and leaves other layers alone.
  stage.FadeOutCharacters(Objects::CharacterCenter, 1);
  EXPECT_EQ(Count(Objects::CharacterCenter), 0);
  EXPECT_EQ(Count(Objects::CharacterRight), 2);
}
