#include <gtest/gtest.h>

#include <string>

#include "audio/Sound.h"
#include "audio/SoundManager.h"
#include "game/WVTScenarioScene.h"
#include "harness/ScreenGameTest.h"
#include "scenes/special/SpecialSoundScene.h"
#include "variables/SystemVariableManager.h"

namespace {

using ScreensTest::Rgb;

// tools/orvtools/samplescreens.py: the layout "SP_Sound"; title button n at (100, 50 + 70 n),
// 240 x 48, its region a parallelogram leaning right; tracks "sp_track01" .. "03"; the menu
// music "BGM01_system" and, after a cleared ending, "WVTQD_ED". The caption at (600, 120),
// 240 x 40, names the chosen track beside a band of its colour, or asks for a track in grey;
// the room's heading stands at the top left.
constexpr Rgb kNoCaption{10, 10, 10}, kFirstCaption{200, 40, 40}, kSecondCaption{40, 200, 40};
constexpr Rgb kTrackWord{255, 255, 255}, kChooseWord{150, 150, 170}, kMusicRoomHeading{240, 230, 255};
constexpr Rgb kCommandNormal{70, 70, 160}, kCommandSelected{96, 96, 200};
constexpr Input::Point kCaption{604, 140}, kPlay{648, 216}, kStop{758, 216}, kPause{868, 216}, kBack{918, 516};

Input::Point InsideTitle(int n) { return {220, 74 + 70 * n}; }
// Inside the button's rectangle, left of its slanted edge.
Input::Point OutsideTitle(int n) { return {105, 54 + 70 * n}; }

class SpecialSoundSceneEndToEndTest : public ScreensTest::ScreenTest<Scenes::SpecialSoundScene> {
protected:
  static void SetUpTestSuite() { BuildGame("sound-room-game", ScreensTest::kBuildGame); }
  void SetUp() override {
    StartEngine(2);
    // The menu music that the room stops.
    ASSERT_TRUE(Sound().Load("sp_track03", Audio::Bgm));
    Sound().PlayChannel(Audio::Bgm);
    Push("SpecialSoundScene");
  }

  static Audio::SoundManager& Sound() { return *Audio::SoundManager::GetInstance(); }
  static int StateOf(const std::string& name) {
    const auto sound = Sound().GetSoundStatus(name);
    return sound ? sound->state : -1;
  }
  void Press(const Input::Point& at) {
    ClickAndSettle(at.x, at.y);
    MoveTo(900, 400);
  }
  // Pixels of the caption's words in the colour.
  int CaptionWords(const Rgb& ink) { return PixelsOf(ink, 600, 120, 240, 40); }
  // Which of play, stop and pause shows its highlight, as 1 to 3; 0 for none.
  int Highlighted() {
    int shown = 0;
    for (const auto& [state, at] : {std::pair{1, kPlay}, {2, kStop}, {3, kPause}}) {
      const Rgb colour = At(at.x, at.y);
      EXPECT_TRUE(colour == kCommandNormal || colour == kCommandSelected) << colour;
      if (colour == kCommandSelected) shown = shown == 0 ? state : -1;
    }
    return shown;
  }
};

TEST_F(SpecialSoundSceneEndToEndTest, ATitleButtonPlaysOnlyInsideItsRegion) {
  EXPECT_EQ(StateOf("sp_track03"), -1) << "the menu music stops";
  EXPECT_EQ(screen->tracks.size(), 3u);
  EXPECT_EQ(At(kCaption.x, kCaption.y), kNoCaption);
  EXPECT_GT(CaptionWords(kChooseWord), 0) << "the caption asks for a track";
  EXPECT_GT(PixelsOf(kMusicRoomHeading, 40, 8, 400, 40), 0) << "the room has its heading";
  EXPECT_EQ(Highlighted(), 0);
  Shoot("music-room");
  MoveTo(InsideTitle(1).x, InsideTitle(1).y);
  Shoot("music-room-pointer-over-track-1");

  Press(OutsideTitle(1));
  EXPECT_EQ(screen->playerState, Scenes::SpecialSoundScene::None);
  EXPECT_EQ(StateOf("sp_track01"), -1);

  Press(InsideTitle(1));
  EXPECT_EQ(StateOf("sp_track01"), Audio::Sound::Playing);
  EXPECT_EQ(At(kCaption.x, kCaption.y), kFirstCaption);
  EXPECT_GT(CaptionWords(kTrackWord), 0) << "the caption names the track";
  EXPECT_EQ(CaptionWords(kChooseWord), 0);
  EXPECT_EQ(Highlighted(), 1);
  Shoot("music-room-track-1-playing");

  Press(InsideTitle(2));  // stored as " sp_track02 "
  EXPECT_EQ(StateOf("sp_track02"), Audio::Sound::Playing);
  EXPECT_EQ(StateOf("sp_track01"), -1);
  EXPECT_EQ(At(kCaption.x, kCaption.y), kSecondCaption);
  EXPECT_EQ(screen->selectedTrack, 1);
}

TEST_F(SpecialSoundSceneEndToEndTest, PauseResumesStopRestartsAndLeavingUnloadsTheTrack) {
  Press(kPlay);  // nothing chosen: the first track
  EXPECT_EQ(StateOf("sp_track01"), Audio::Sound::Playing);
  EXPECT_EQ(Highlighted(), 1);

  Press(kPause);
  EXPECT_EQ(StateOf("sp_track01"), Audio::Sound::Paused);
  EXPECT_EQ(Highlighted(), 3);
  Audio::Sound* paused = Sound().GetSound("sp_track01");
  Press(kPlay);
  EXPECT_EQ(Sound().GetSound("sp_track01"), paused) << "resumed, not loaded again";
  EXPECT_EQ(StateOf("sp_track01"), Audio::Sound::Playing);

  Press(kStop);
  EXPECT_EQ(Highlighted(), 2);
  EXPECT_EQ(screen->playerState, Scenes::SpecialSoundScene::Stopped);
  Press(kPlay);
  EXPECT_EQ(StateOf("sp_track01"), Audio::Sound::Playing);

  Press(kBack);
  Frames(5);
  EXPECT_TRUE(Manager().currentScene == scene);
  EXPECT_EQ(StateOf("sp_track01"), -1);
}

TEST_F(SpecialSoundSceneEndToEndTest, LeavingBringsBackTheMenuMusicOrAfterAClearedEndingItsTrack) {
  using Scenes::WVTScenarioScene;
  auto* variables = Variable::SystemVariableManager::GetInstance();
  WVTScenarioScene::endingFlagResetPending = 1;
  variables->SetValue(WVTScenarioScene::kEndingVariable, 1);
  Press(kBack);
  Frames(5);
  ASSERT_TRUE(Manager().currentScene == scene);
  EXPECT_EQ(StateOf("BGM01_system"), Audio::Sound::Playing) << "the first start of a run forgets an earlier ending";
  EXPECT_EQ(variables->GetValue(WVTScenarioScene::kEndingVariable), 0);

  variables->SetValue(WVTScenarioScene::kEndingVariable, 1);
  Push("SpecialSoundScene");
  EXPECT_EQ(StateOf("BGM01_system"), -1);
  Press(kBack);
  Frames(5);
  EXPECT_EQ(StateOf("WVTQD_ED"), Audio::Sound::Playing);
}

TEST_F(SpecialSoundSceneEndToEndTest, AMusicNameLeavingTheMusicFolderIsRefusedWithALogLine) {
  Press(kBack);
  Frames(5);
  EditGameData("update special_sound set name = '../BGM/sp_track03' where [index] = 1");
  testing::internal::CaptureStderr();
  Push("SpecialSoundScene");
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("special_sound: refused music name (../BGM/sp_track03)"), std::string::npos) << log;
  Press(InsideTitle(1));
  EXPECT_EQ(At(kCaption.x, kCaption.y), kFirstCaption);
  EXPECT_EQ(StateOf("../BGM/sp_track03"), -1);
  EXPECT_EQ(StateOf("sp_track03"), -1) << "nothing plays";
  Press(InsideTitle(2));
  EXPECT_EQ(StateOf("sp_track02"), Audio::Sound::Playing) << "the other rows play";
}

// Stopped, STOP is lit; PLAY under the pointer looks neither lit nor at rest.
TEST_F(SpecialSoundSceneEndToEndTest, AButtonUnderThePointerLooksApartFromTheLitOne) {
  Press(kStop);
  ASSERT_EQ(Highlighted(), 2);
  ExpectPointerLookOfItsOwn({710, 200, 96, 32}, {600, 200, 96, 32}, {900, 400});
}

}  // namespace
