#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <utility>

#include "audio/SoundManager.h"
#include "io/DataBaseManager.h"
#include "scenes/ConfigScene.h"
#include "sqlite/Connection.h"
#include "harness/ScreenGameTest.h"
#include "support/FaultyDisk.h"
#include "support/SaveDatabase.h"
#include "variables/Preference.h"

namespace {

using TestSupport::Rgb;

// tools/orvtools/samplescreens.py: the layout "Config", its button places and colours.
constexpr Rgb kOptionNormal{60, 60, 90}, kOptionSelected{220, 180, 60};
constexpr Rgb kStepNormal{40, 90, 40}, kStepSelected{120, 220, 120};
// The letters of a chosen option, dark on its light ground.
constexpr Rgb kChosenInk{36, 24, 16};
constexpr Rgb kHelpBase{20, 20, 30};
// Points near the buttons' top left corners, clear of their words.
constexpr int kBgmRow = 193, kVoiceRow = 253;

int OptionRow(int option) { return 43 + 30 * option; }
int ChoiceColumn(int position) { return 203 + 50 * position; }
int StepColumn(int level) { return 563 + 30 * level; }
constexpr int kMessageSpeed = 0, kCursorAutoMove = 7;
constexpr Input::Point kBack{698, 516}, kTitle{808, 516}, kReset{608, 316}, kNowhere{900, 300};

class ConfigSceneEndToEndTest : public ScreensTest::ScreenTest<Scenes::ConfigScene> {
protected:
  static void SetUpTestSuite() { BuildGame("config-game", ScreensTest::kBuildGame); }

  static int Saved(const std::string& column) {
    return TestSupport::SaveDatabase::Number(IO::DataBaseManager::GetInstance()->saveData,
                                             "select " + column + " from systemdata");
  }
  static Variable::Preference& Options() { return *Variable::Preference::GetInstance(); }
  void Away() { MoveTo(kNowhere.x, kNowhere.y); }
  void Back() { ClickAndSettle(kBack.x, kBack.y); }
  static std::string SaveDataFile() { return IO::DataBaseManager::GetInstance()->saveData.FileName(); }
  int LinesHolding(const std::string& text) const {
    const std::vector<std::string> lines = harness->log.Lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&text](const std::string& line) {
      return line.find(text) != std::string::npos;
    }));
  }
  // The engine started and stopped, the path of its save database kept; with `anew` the save
  // folder goes with it, so that the next start makes the database anew.
  std::string StartedAndStopped(bool anew) {
    StartEngine(2);
    const std::string path = Utility::ToUtf8(IO::DataBaseManager::GetInstance()->GetSaveDataPath());
    if (anew)
      TearDown();  // and the save database with it
    else
      harness.reset();
    return path;
  }
  // Another program that holds the save database with a lock (the sqlite3 shell in BEGIN
  // EXCLUSIVE): from now on, or from the moment a start makes it anew under its own name.
  struct OtherProgram {
    explicit OtherProgram(std::string path) : path(std::move(path)) {}
    void Hold() {
      ASSERT_TRUE(connection.Open(path.c_str(), SQLite::Connection::kReadWrite));
      ASSERT_TRUE(connection.Execute("BEGIN EXCLUSIVE"));
    }
    void HoldOnceMade(TestSupport::FaultyDisk& disk) {
      disk.OnOpen([this](const std::string& name) {
        if (name == path && !std::exchange(taken, true)) Hold();
      });
    }
    const std::string path;
    SQLite::Connection connection;
    bool taken = false;
  };
  // Pixels of the help line's board that the line covers.
  int HelpInk() {
    int ink = 0;
    for (int y = 422; y < 478; y += 2)
      for (int x = 42; x < 400; x += 2) ink += At(x, y) == kHelpBase ? 0 : 1;
    return ink;
  }
};

TEST_F(ConfigSceneEndToEndTest, ShowsThePreferencesAndLeavesWithoutAskingWhenNothingChanged) {
  Open("ConfigScene");
  Away();
  EXPECT_EQ(At(ChoiceColumn(2), OptionRow(kMessageSpeed)), kOptionSelected);  // speed 2: "normal"
  EXPECT_EQ(At(ChoiceColumn(1), OptionRow(kMessageSpeed)), kOptionNormal);
  EXPECT_EQ(At(ChoiceColumn(1), OptionRow(kCursorAutoMove)), kOptionSelected);  // off
  for (int level = 0; level < 7; ++level)
    EXPECT_EQ(At(StepColumn(level), kBgmRow), level <= 3 ? kStepSelected : kStepNormal) << level;
  // Every option's label and choices carry their words, white or light yellow, or dark on the
  // chosen choice.
  const auto ink = [](const Rgb& c) { return (c.r == 255 && c.g == 255 && c.b >= 160) || c == kChosenInk; };
  for (int option = 0; option < 10; ++option) {
    const int top = OptionRow(option) - 3;
    EXPECT_GT(Shown().Count(40, top, 190, top + 20, ink), 10) << option;
    EXPECT_GT(Shown().Count(200, top, 240, top + 20, ink), 5) << option;
  }
  std::filesystem::create_directories(ORVANE_TEST_OUTPUT "/screens");
  EXPECT_TRUE(harness->SaveScreenPng(ORVANE_TEST_OUTPUT "/screens/config.png"));

  Back();
  EXPECT_EQ(DialogName(), "");
  EXPECT_TRUE(Manager().currentScene == scene);
  EXPECT_EQ(Saved("messagespeed"), 2);
}

// FAST under the pointer beside the chosen NORM, OFF beside the chosen voice switch ON, the
// fifth music step beside the fourth, each under the pointer and not.
TEST_F(ConfigSceneEndToEndTest, AChoiceUnderThePointerLooksApartFromTheChosenOne) {
  Open("ConfigScene");
  const Place fast{250, 40, 40, 20}, normal{300, 40, 40, 20};
  const Place voiceOn{650, 70, 40, 20}, voiceOff{700, 70, 40, 20};
  const Place fourthStep{650, 190, 24, 20}, fifthStep{680, 190, 24, 20};
  const std::pair<Place, Place> choices[] = {{normal, fast}, {voiceOn, voiceOff}, {fourthStep, fifthStep}};
  for (const auto& [chosen, other] : choices) {
    SCOPED_TRACE(testing::Message() << "beside the choice at " << chosen.x << ", " << chosen.y);
    ExpectPointerLookOfItsOwn(chosen, other, kNowhere);
  }
  Point(fast);
  Shoot("config-pointer-over-fast-norm-chosen");
  Point(normal);
  Shoot("config-pointer-over-chosen-norm");
}

TEST_F(ConfigSceneEndToEndTest, TheMusicSliderIsWrittenAndHeardAtOnceTheVoiceSliderOnlyWhenSaved) {
  Open("ConfigScene");
  ClickAt(StepColumn(1), kBgmRow);
  Away();
  EXPECT_EQ(At(StepColumn(1), kBgmRow), kStepSelected);
  EXPECT_EQ(At(StepColumn(2), kBgmRow), kStepNormal);
  EXPECT_EQ(Options().bgmvolume, 1);
  EXPECT_EQ(Saved("bgmvolume"), 1);
  EXPECT_DOUBLE_EQ(Audio::SoundManager::GetInstance()->GetVolume(Audio::Bgm), Variable::Preference::VolumeGain(1));

  const double voiceGain = Audio::SoundManager::GetInstance()->GetVolume(Audio::Voice);
  ClickAt(StepColumn(6), kVoiceRow);
  Away();
  EXPECT_EQ(At(StepColumn(6), kVoiceRow), kStepSelected);
  EXPECT_EQ(Saved("voicevolume"), 3);
  EXPECT_DOUBLE_EQ(Audio::SoundManager::GetInstance()->GetVolume(Audio::Voice), voiceGain);
}

TEST_F(ConfigSceneEndToEndTest, AnOptionIsWrittenOnLeavingAfterTheQuestion) {
  for (const bool keep : {true, false}) {
    SCOPED_TRACE(keep);
    Open("ConfigScene");
    ClickAt(ChoiceColumn(1), OptionRow(kMessageSpeed));
    EXPECT_EQ(Saved("messagespeed"), 2) << "written only when the screen is left";
    Back();
    ASSERT_EQ(DialogName(), "AskSaveDialog");
    EXPECT_EQ(At(300, 190), (Rgb{40, 40, 90}));  // the dialog's base over the screen
    Answer(keep);
    EXPECT_TRUE(Manager().currentScene == scene);
    EXPECT_EQ(Saved("messagespeed"), keep ? 1 : 2);
    EXPECT_EQ(Options().messagespeed, keep ? 1 : 2);
    TearDown();
  }
}

TEST_F(ConfigSceneEndToEndTest, CursorMovementIsWrittenAtOnceAndAnsweringNoWritesTheOpeningValue) {
  Open("ConfigScene");
  ClickAt(ChoiceColumn(0), OptionRow(kCursorAutoMove));
  EXPECT_EQ(Saved("cursorautomode"), 1);
  Back();
  ASSERT_EQ(DialogName(), "AskSaveDialog");
  Answer(false);
  EXPECT_EQ(Saved("cursorautomode"), 0);
}

TEST_F(ConfigSceneEndToEndTest, AnOptionTheDiskRefusesIsLoggedAndKeptForThePlay) {
  TestSupport::FaultyDisk disk;  // under the save database from the start
  Open("ConfigScene");
  disk.Inject(TestSupport::FaultyDisk::Fault::IoError);
  testing::internal::CaptureStderr();
  ClickAt(ChoiceColumn(0), OptionRow(kCursorAutoMove));
  const std::string logged = testing::internal::GetCapturedStderr();
  EXPECT_GT(disk.Failures(), 0);
  EXPECT_NE(logged.find("The options were not saved"), std::string::npos) << logged;
  EXPECT_EQ(Options().cursorautomode, 1);
  disk.Clear();
  TearDown();  // the database closes before the disk under it goes
}

// Another program holds the save database (the sqlite3 shell in BEGIN EXCLUSIVE) while the
// options screen is open: the first option written at once waits for the lock and says so in
// one line; the options set after it write nothing and wait no more. What was set is not
// lost: once the other program lets go, leaving the screen writes it.
TEST_F(ConfigSceneEndToEndTest, AnotherProgramsLockCostsTheScreenOneWaitAndLosesNoOption) {
  TestSupport::FaultyDisk disk;  // under the save database from the start
  int waits = 0;
  disk.CountLockWaits(waits);
  Open("ConfigScene");
  SQLite::Connection other;
  ASSERT_TRUE(other.Open(SaveDataFile().c_str(), SQLite::Connection::kReadWrite));
  ASSERT_TRUE(other.Execute("BEGIN EXCLUSIVE"));
  waits = 0;
  harness->log.Clear();
  ClickAt(ChoiceColumn(0), OptionRow(kCursorAutoMove));
  ClickAt(StepColumn(1), kBgmRow);
  ClickAt(ChoiceColumn(1), OptionRow(kMessageSpeed));
  ClickAt(ChoiceColumn(1), OptionRow(kCursorAutoMove));
  ClickAt(ChoiceColumn(0), OptionRow(kCursorAutoMove));
  Away();
  EXPECT_EQ(waits, 1) << "the screen learns once that the file is held";
  EXPECT_EQ(LinesHolding("The options were not saved: database is locked"), 1) << Log();
  EXPECT_EQ(LinesHolding("not saved"), 1) << Log();

  ASSERT_TRUE(other.Execute("ROLLBACK"));
  Back();
  ASSERT_EQ(DialogName(), "AskSaveDialog");
  Answer(true);
  EXPECT_TRUE(Manager().currentScene == scene);
  EXPECT_EQ(Saved("cursorautomode"), 1);
  EXPECT_EQ(Saved("bgmvolume"), 1);
  EXPECT_EQ(Saved("messagespeed"), 1);
  EXPECT_EQ(LinesHolding("not saved"), 1) << Log();
  TearDown();  // the database closes before the disk under it goes
}

// Another program takes the save database while the options screen is open, and the message
// speed, which is written only when the screen is left, changes: leaving with yes waits for the
// lock once and says in one line that the options were not saved, which the file shows; the
// preferences keep the new speed for the next write.
TEST_F(ConfigSceneEndToEndTest, LeavingWithYesUnderAnotherProgramsLockWaitsOnce) {
  TestSupport::FaultyDisk disk;  // under the save database from the start
  int waits = 0;
  disk.CountLockWaits(waits);
  Open("ConfigScene");
  SQLite::Connection other;
  ASSERT_TRUE(other.Open(SaveDataFile().c_str(), SQLite::Connection::kReadWrite));
  ASSERT_TRUE(other.Execute("BEGIN EXCLUSIVE"));
  waits = 0;
  harness->log.Clear();
  ClickAt(ChoiceColumn(1), OptionRow(kMessageSpeed));
  Away();
  EXPECT_EQ(waits, 0) << "the message speed is written when the screen is left";
  Back();
  ASSERT_EQ(DialogName(), "AskSaveDialog");
  Answer(true);
  EXPECT_FALSE(Current()) << "the screen is left";
  EXPECT_EQ(waits, 1) << "leaving waits once";
  EXPECT_EQ(LinesHolding("The options were not saved: database is locked"), 1) << Log();
  EXPECT_EQ(LinesHolding("database is locked"), 1) << Log();
  ASSERT_TRUE(other.Execute("ROLLBACK"));
  EXPECT_EQ(Saved("messagespeed"), 2);
  EXPECT_EQ(Options().messagespeed, 1);
  TearDown();  // the database closes before the disk under it goes
}

// Another program holds the save database from before the start, or takes the one this start
// made as soon as it has its own name, and holds it while the options screen is open: five
// changes say once that the options were not saved, and only the run whose file was taken
// waits, once, trying it again. Once the other program lets go, leaving the screen writes the
// options into the file this run made; a file the start could not read keeps its own.
TEST_F(ConfigSceneEndToEndTest, AStartThatMetTheLockSaysOnceAVisitThatTheOptionsWereNotSaved) {
  for (const bool madeByThisStart : {false, true}) {
    SCOPED_TRACE(madeByThisStart ? "taken as this start named it" : "held from before the start");
    const std::string path = StartedAndStopped(madeByThisStart);
    TestSupport::FaultyDisk disk;
    OtherProgram other(path);
    if (madeByThisStart) {
      other.HoldOnceMade(disk);
    } else {
      ASSERT_NO_FATAL_FAILURE(other.Hold());
    }
    int waits = 0;
    disk.CountLockWaits(waits);
    Open("ConfigScene");
    ASSERT_TRUE(other.connection.IsOpen());
    harness->log.Clear();
    waits = 0;
    ClickAt(ChoiceColumn(0), OptionRow(kCursorAutoMove));
    ClickAt(StepColumn(1), kBgmRow);
    ClickAt(ChoiceColumn(1), OptionRow(kMessageSpeed));
    ClickAt(ChoiceColumn(1), OptionRow(kCursorAutoMove));
    ClickAt(ChoiceColumn(0), OptionRow(kCursorAutoMove));
    Away();
    EXPECT_EQ(waits, madeByThisStart ? 1 : 0);
    const std::string why = madeByThisStart ? " cannot be read: database is locked"
                                            : " could not be read at the start (database is locked), so its own are kept";
    EXPECT_EQ(LinesHolding("The options were not saved: the save database " + path + why), 1) << Log();
    EXPECT_EQ(LinesHolding("not saved"), 1) << Log();

    other.connection.Close();
    Back();
    ASSERT_EQ(DialogName(), "AskSaveDialog");
    Answer(true);
    EXPECT_TRUE(Manager().currentScene == scene);
    EXPECT_EQ(LinesHolding("not saved"), 1) << "one line a visit\n" << Log();
    SQLite::Connection stored;
    ASSERT_TRUE(stored.Open(path.c_str(), SQLite::Connection::kReadOnly));
    const auto storedOption = [&stored](const std::string& column) {
      return TestSupport::SaveDatabase::Number(stored, "select " + column + " from systemdata");
    };
    EXPECT_EQ(storedOption("cursorautomode"), madeByThisStart ? 1 : 0);
    EXPECT_EQ(storedOption("bgmvolume"), madeByThisStart ? 1 : 3);
    EXPECT_EQ(storedOption("messagespeed"), madeByThisStart ? 1 : 2);
    stored.Close();
    TearDown();  // the database closes before the disk under it goes
  }
}

TEST_F(ConfigSceneEndToEndTest, AResetAsksOnLeavingAndNoRestoresTheValuesAtOpening) {
  StartEngine(2);
  Options().messagespeed = 0;
  Push("ConfigScene");
  ClickAndSettle(kReset.x, kReset.y);
  ASSERT_EQ(DialogName(), "ResetDialog");
  Answer(true);
  Away();
  EXPECT_EQ(At(ChoiceColumn(2), OptionRow(kMessageSpeed)), kOptionSelected);
  EXPECT_EQ(Options().messagespeed, 2);
  Back();
  ASSERT_EQ(DialogName(), "AskSaveDialog");
  Answer(false);
  EXPECT_EQ(Saved("messagespeed"), 0);
}

TEST_F(ConfigSceneEndToEndTest, TheNamePlateFlipsTheVoiceSwitchAndTheLabelsShowTheirHelp) {
  Open("ConfigScene");
  const Rgb firstState = At(653, 103);
  ClickAt(600, 110);
  Away();
  EXPECT_NE(At(653, 103), firstState);
  ClickAt(600, 110);
  Away();
  EXPECT_EQ(At(653, 103), firstState);

  EXPECT_EQ(HelpInk(), 0);
  MoveTo(115, OptionRow(kMessageSpeed));
  Frames(1);
  EXPECT_EQ(screen->helpText.text, "メッセージの表示速度を設定します。");
  const int speedInk = HelpInk();
  EXPECT_GT(speedInk, 0);
  MoveTo(600, 50);  // "config_voicebase"
  Frames(1);
  EXPECT_EQ(screen->helpText.text, "ボイスのＯＮ／ＯＦＦを変更します。");
  EXPECT_GT(HelpInk(), 0);
  Away();
  Frames(1);
  EXPECT_EQ(HelpInk(), 0);
}

// The game closed while the options screen is open, with a change the screen writes only when
// it is left: the close writes what the screen shows, and says once why it could not, having
// waited for another program's lock at most once. The save database was held by another program
// from before the start, or taken by one as the start made it, or during the visit, or the disk
// filled up during it.
TEST_F(ConfigSceneEndToEndTest, TheCloseOverTheScreenSaysOnceWhyItsOptionsWereNotSaved) {
  enum class Cause { HeldFromTheStart, TakenAsTheStartMadeIt, TakenDuringTheVisit, DiskFull };
  struct Case {
    Cause cause;
    const char* name;
    std::string said;
  };
  const Case cases[] = {
      {Cause::HeldFromTheStart, "held from before the start",
       "could not be read at the start (database is locked), so its own are kept"},
      {Cause::TakenAsTheStartMadeIt, "taken as the start made it", "cannot be read: database is locked"},
      {Cause::TakenDuringTheVisit, "taken during the visit", "database is locked"},
      {Cause::DiskFull, "a disk that filled up during the visit",
       "The options were not saved: database or disk is full"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = StartedAndStopped(c.cause == Cause::TakenAsTheStartMadeIt);
    TestSupport::FaultyDisk disk;
    OtherProgram other(path);
    if (c.cause == Cause::HeldFromTheStart) {
      ASSERT_NO_FATAL_FAILURE(other.Hold());
    } else if (c.cause == Cause::TakenAsTheStartMadeIt) {
      other.HoldOnceMade(disk);
    }
    int waits = 0;
    disk.CountLockWaits(waits);
    Open("ConfigScene");
    if (c.cause == Cause::TakenDuringTheVisit) {
      ASSERT_NO_FATAL_FAILURE(other.Hold());
    } else if (c.cause == Cause::DiskFull) {
      disk.Inject(TestSupport::FaultyDisk::Fault::Full);
    }
    ClickAt(ChoiceColumn(1), OptionRow(kMessageSpeed));
    Away();
    harness->log.Clear();
    waits = 0;
    harness->Stop();
    EXPECT_EQ(LinesHolding(c.said), 1) << Log();
    EXPECT_LE(waits, 1) << Log();
    other.connection.Close();
    disk.Clear();
    harness.reset();
    StartEngine(2);
    TearDown();  // the save folder goes, and the database closes before the disk under it goes
  }
}

// A title screen that cannot be made: the screen stays, with the options kept.
TEST_F(ConfigSceneEndToEndTest, TheTitleButtonAsksToSaveFirstAndStaysWithoutATitleScreen) {
  Open("ConfigScene");
  Manager().titleSceneName = "NoTitleScene";
  ClickAt(ChoiceColumn(1), OptionRow(kMessageSpeed));
  ClickAndSettle(kTitle.x, kTitle.y);
  ASSERT_EQ(DialogName(), "Title");
  Answer(true);
  ASSERT_EQ(DialogName(), "AskSaveDialog");
  Answer(true);
  EXPECT_EQ(Saved("messagespeed"), 1);
  EXPECT_TRUE(Current());
}

}  // namespace
