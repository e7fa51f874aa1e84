#include <gtest/gtest.h>

#include <string>

#include "audio/SoundManager.h"
#include "controls/Button.h"
#include "objects/Character.h"
#include "harness/ScreenGameTest.h"
#include "scenes/special/SpecialVoiceScene.h"
#include "variables/SystemVariableManager.h"

namespace {

using ScreensTest::Rgb;

// tools/orvtools/samplescreens.py: the layout "SP_Voice" and its tables; the stage's
// character "sample_girl" stands at (0, 0), its face at (32, 40), and the friend's
// "sample_friend" in its place; the name caption at (740, 20), 200 x 20, the name in dark
// letters on the character's colour; the heading at the top left of every background.
constexpr Rgb kNormalFace{120, 60, 60}, kSmile{200, 80, 80}, kFirstBody{240, 200, 180}, kFriendBody{180, 205, 240};
constexpr Rgb kFirstBackground{30, 60, 30}, kSecondBackground{30, 30, 60}, kFriendBackground{60, 30, 30};
constexpr Rgb kFirstName{220, 200, 60}, kFriendName{60, 200, 220}, kNameInk{20, 20, 40}, kVoiceRoomHeading{240, 230, 255};
constexpr Rgb kVoiceButton{70, 70, 160}, kSlot{90, 60, 30}, kSlotPlaying{200, 150, 70};
constexpr Input::Point kFace{48, 48}, kBody{48, 150}, kBackground{400, 400}, kVoiceCaption{744, 30};
constexpr Input::Point kFriend{660, 76}, kFirstVolume{660, 136}, kSecondVolume{660, 176};
constexpr Input::Point kFirstVoice{890, 260}, kSecondVoice{890, 310}, kFirstSlot{700, 260}, kVoiceBack{918, 516};

class SpecialVoiceSceneEndToEndTest : public ScreensTest::ScreenTest<Scenes::SpecialVoiceScene> {
protected:
  static void SetUpTestSuite() { BuildGame("voice-gallery-game", ScreensTest::kBuildGame); }
  void SetUp() override {
    Open("SpecialVoiceScene");
    MoveTo(300, 500);
  }

  using ScreenTest::At;
  Rgb At(const Input::Point& point) { return ScreenTest::At(point.x, point.y); }
  void Press(const Input::Point& at) {
    ClickAndSettle(at.x, at.y);
    MoveTo(300, 500);
  }
  Controls::Button* Button(const std::string& name) {
    return dynamic_cast<Controls::Button*>(screen->layout.Find(name));
  }
  int NameLetters() { return PixelsOf(kNameInk, 740, 20, 200, 20); }
  static Audio::SoundManager& Sound() { return *Audio::SoundManager::GetInstance(); }
  // A position report of the playing voice, as the sound manager gives it.
  void Report(std::int32_t position) {
    screen->OnGain(100, position);
    Frames(1);
  }
};

TEST_F(SpecialVoiceSceneEndToEndTest, VolumesShowTheirPicturesAndVoicesOpenWithTheirFlags) {
  EXPECT_EQ(At(kBackground), kFirstBackground);
  EXPECT_EQ(At(kVoiceCaption), kFirstName);
  const int firstNameLetters = NameLetters();
  EXPECT_GT(firstNameLetters, 0) << "the caption names the character";
  EXPECT_GT(PixelsOf(kVoiceRoomHeading, 40, 8, 400, 40), 0) << "the room has its heading";
  EXPECT_EQ(At(kFace), kNormalFace);
  EXPECT_EQ(At(kBody), kFirstBody);
  EXPECT_EQ(At(kFirstVoice), kVoiceButton);
  EXPECT_EQ(At(kSecondVoice), kVoiceButton) << "one open voice shows every button of the volume";
  Shoot("voice-room");
  MoveTo(kFirstVolume.x, kFirstVolume.y);
  Shoot("voice-room-pointer-over-volume-1");
  MoveTo(kFirstSlot.x, kFirstSlot.y);
  Shoot("voice-room-pointer-over-voice-1");
  MoveTo(300, 500);

  Press(kSecondVoice);  // its flag is not reached
  EXPECT_EQ(Sound().GetSound("vo_a02"), nullptr);
  EXPECT_EQ(At(kFirstSlot), kSlot);

  Press(kSecondVolume);  // its one voice needs a flag no table defines
  EXPECT_EQ(At(kBackground), kSecondBackground);
  EXPECT_EQ(At(kFirstVoice), kSecondBackground);

  Press(kFriend);
  EXPECT_EQ(screen->selectedVolume, 0);
  EXPECT_EQ(At(kVoiceCaption), kFriendName);
  EXPECT_GT(NameLetters(), 0);
  EXPECT_NE(NameLetters(), firstNameLetters) << "the friend's caption shows a name of its own";
  EXPECT_EQ(At(kBody), kFriendBody) << "the friend stands in a figure of her own";
  EXPECT_EQ(At(kBackground), kFriendBackground);
  Shoot("voice-room-friend");
  EXPECT_EQ(At(kFirstVoice), kFriendBackground);
  Press(kSecondVolume);  // the friend has one volume: the picture stays
  EXPECT_EQ(At(kBackground), kFriendBackground);
}

TEST_F(SpecialVoiceSceneEndToEndTest, HoveringAVolumeShowsItsInformation) {
  MoveTo(kSecondVolume.x, kSecondVolume.y);
  Frames(1);
  EXPECT_EQ(screen->information.text, "第二巻の声");
  int ink = 0;
  for (int x = 600; x < 760; x += 2) ink += At({x, 432}) == kFirstBackground ? 0 : 1;
  EXPECT_GT(ink, 0);
  MoveTo(kFirstVolume.x, kFirstVolume.y);
  Frames(1);
  EXPECT_EQ(screen->information.text, "第一巻の声");
  MoveTo(300, 500);
  Frames(1);
  EXPECT_EQ(screen->information.text, "");
}

// The reports are given by hand: the voice is taken away at once, so that its own
// reports, which follow the sound device's clock, do not come in between.
TEST_F(SpecialVoiceSceneEndToEndTest, TheTimelineChangesTheFaceAtItsTimes) {
  screen->PlayVoice(Button("sp_voice_a01"));
  Sound().UnloadChannel(Audio::Voice);
  EXPECT_EQ(screen->GetVoiceName(), "vo_a01");
  Frames(1);
  EXPECT_EQ(At(kFace), kSmile) << "the event at 0 runs before the voice starts";
  EXPECT_EQ(At(kFirstSlot), kSlotPlaying);
  Shoot("voice-room-voice-1-playing");

  Report(299);
  EXPECT_EQ(At(kFace), kSmile);
  Report(300);
  EXPECT_EQ(At(kFace), kNormalFace);
  Report(600);  // the character loaded again smiling, then normal: table order
  EXPECT_EQ(At(kFace), kNormalFace);
  EXPECT_EQ(screen->timeline.size(), 1u);
  Report(-1);  // the end notice: every remaining event is due
  EXPECT_EQ(At(kFace), kSmile);
  EXPECT_TRUE(screen->timeline.empty());

  Press(kFirstVolume);
  EXPECT_EQ(At(kFirstSlot), kSlot) << "choosing a volume clears the playing slot";
}

// The end notice comes from the sound timer thread; the run under ThreadSanitizer checks
// that it only hands the position over.
TEST_F(SpecialVoiceSceneEndToEndTest, APlayedVoiceRunsItsWholeTimelineByItsEnd) {
  screen->PlayVoice(Button("sp_voice_a01"));
  ASSERT_NE(Sound().GetSound("vo_a01"), nullptr);
  // A second long: its end is noticed at the next tick, and acted on at the next frame.
  Frames((1000 + Audio::SoundManager::kTimerPeriod + 16) / 17 + 1);
  EXPECT_TRUE(screen->timeline.empty());
  EXPECT_EQ(At(kFace), kSmile);
}

TEST_F(SpecialVoiceSceneEndToEndTest, FileNamesLeavingTheirFoldersAreRefusedWithALogLine) {
  Press(kVoiceBack);
  ASSERT_TRUE(Manager().currentScene == scene);
  EditGameData(
      "update special_voice_vol set background = '../Background/sp_voice_bg02' where character_id = 0 and vol_id = 0;"
      "update special_voice_menu set voice_name = '../Voice/vo_a01' where voice_name = 'vo_a01';");
  testing::internal::CaptureStderr();
  Push("SpecialVoiceScene");
  MoveTo(300, 500);
  EXPECT_NE(At(kBackground), kSecondBackground) << "no picture from outside its folder";
  Press(kFirstVoice);
  EXPECT_EQ(Sound().GetSound("../Voice/vo_a01"), nullptr);
  EXPECT_EQ(Sound().GetSound("vo_a01"), nullptr) << "the button plays nothing";
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("special_voice_vol: refused file name (../Background/sp_voice_bg02)"), std::string::npos) << log;
  EXPECT_NE(log.find("special_voice_menu: refused file name (../Voice/vo_a01)"), std::string::npos) << log;
}

// The first character and her first volume are chosen; the second of each under the
// pointer looks neither chosen nor at rest.
TEST_F(SpecialVoiceSceneEndToEndTest, ACharacterOrVolumeUnderThePointerLooksApartFromTheChosenOne) {
  ExpectPointerLookOfItsOwn({600, 20, 120, 32}, {600, 60, 120, 32}, {300, 500});
  ExpectPointerLookOfItsOwn({600, 120, 120, 32}, {600, 160, 120, 32}, {300, 500});
}

}  // namespace
