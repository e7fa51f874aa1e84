// The play screen's menu on the sample game, headless with real clicks and pixels: the
// screens its buttons open over it and back, the quick save, and the play modes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/Button.h"
#include "graphics/DirectXGraphics.h"
#include "harness/PlayScreenGame.h"
#include "io/DataBaseManager.h"
#include "io/FileManager.h"
#include "io/SaveManager.h"
#include "io/ThumbnailImage.h"
#include "objects/ColorBoard.h"
#include "platform/window/EventPump.h"
#include "platform/gl/ImageCodec.h"
#include "scenario/AlreadyReadTextManager.h"
#include "scenes/ScenarioScene.h"
#include "scenes/SceneManager.h"
#include "support/ScreenPixels.h"
#include "util/TextUtility.h"
#include "variables/PlayData.h"
#include "variables/Preference.h"

namespace {

using Scenario::PlayMode;
using Scenario::StateId;
using TestSupport::Rgb;

const Rgb kFrame{30, 30, 70};
// The sample game's button colours: normal, and hover, which is also the selected look.
const Rgb kButton{90, 90, 150};
const Rgb kButtonSelected{96, 96, 170};
const Rgb kButtonDisabled{56, 56, 60};
const Rgb kBlackScreen{0, 0, 0};

// The sample game's menu row: its buttons, 64 x 20, from (184, 550) every 70 pixels.
const std::vector<std::string> kMenu = {"tbD_SAVE",  "tbD_LOAD",  "tbD_WORDS", "tbD_HISTORY",
                                        "tbD_STATUS", "tbD_CONFIG", "tbU_QSAVE", "tbU_QLOAD",
                                        "tbU_AUTO",   "tbU_SKIP",  "tbU_JUMP",  "tbU_x"};
int MenuLeft(const std::string& button) {
  for (std::size_t i = 0; i < kMenu.size(); ++i)
    if (kMenu[i] == button) return 184 + 70 * static_cast<int>(i);
  ADD_FAILURE() << button;
  return 0;
}

constexpr int kPages = 40;
// The script: many pages of a speaker, each its own text line for the read marks, then
// one with an event picture on screen.
std::vector<std::string> Script() {
  std::vector<std::string> lines;
  for (int page = 1; page <= kPages; ++page) {
    lines.push_back("＠案内人");
    lines.push_back("ページ" + std::to_string(page) + "<pb>");
  }
  lines.push_back("<eventgraphic name=\"ev01\">");
  lines.push_back("絵のページ<pb>");
  return lines;
}
const int kEventGraphicLine = 2 * kPages;

// Pages of a speaker, a save point, a page that names no speaker, a speaker's page, and
// after the window is cleared a page that names no speaker; the same with the script
// hiding the window after the save point.
const std::vector<std::string> kSavePointScript = {
    "＠案内人", "跳ぶ前のページ<pb>",     "＠案内人", "跳ばされるページ<pb>", "<asksave>",
    "<save>",   "セーブの後のページ<pb>", "＠案内人", "話し手のページ<pb>",   "<clear target=\"textbox\">",
    "話し手のいないページ<pb>"};
const std::vector<std::string> kHiddenAfterSavePointScript = {
    "＠案内人", "跳ぶ前のページ<pb>", "<asksave>", "<textbox visible=\"off\">", "セーブの後のページ<pb>"};
// A speaker's page, then the script hides the window, and a speaker opens it again.
const std::vector<std::string> kHeldWindowScript = {"＠案内人", "セーブするページ<pb>", "<textbox visible=\"off\">",
                                                    "＠案内人", "話し手が開いたページ<pb>"};
const int kHeldWindowSpeakerLine = 3;
// The milliseconds of a harness frame.
constexpr std::uint32_t kFrameTime = 17;
// The sample script's scenery (tools/orvtools/samplescenery.py): its first line, the page on
// which the camera moves to the right-hand screen, and the page after it, before whose words
// the camera zooms and comes back.
constexpr int kSceneryLine = 22;
constexpr const char* kCameraPage = "カメラが右の画面へ動きます。";
constexpr const char* kZoomPage = "寄ってから戻ります。";
// The sample game's first save panel and its dialog's yes button
// (tools/orvtools/sampletitle.py, sampledialog.py).
constexpr int kFirstPanelX = 332, kFirstPanelY = 100;
constexpr int kYesX = 412, kYesY = 354, kNoX = 612, kNoY = 354;
// The options screen's back and title buttons (tools/orvtools/samplescreens.py).
constexpr int kBackX = 698, kBackY = 516, kTitleX = 808, kTitleY = 516;
constexpr int kReturn = 28;

class ScenarioSceneMenuEndToEndTest : public PlayScreenGame {
protected:
  static void SetUpTestSuite() {
    BuildSuiteGame("menu-game", {{"menu.qz", Script()}, {"savepoint.qz", kSavePointScript},
                                 {"hiddensavepoint.qz", kHiddenAfterSavePointScript},
                                 {"heldwindow.qz", kHeldWindowScript}});
  }

  void SetUp() override {
    StartPlayScreen();
    Options().messagespeed = 2;
    StartAt(0);
  }

  static Scenes::SceneManager& Manager() { return *Scenes::SceneManager::GetInstance(); }
  static Variable::Preference& Options() { return *Variable::Preference::GetInstance(); }
  Scenario::ScenarioConductor& Conductor() { return play->conductor; }
  Objects::TextBox& Box() { return *play->GetCurrentTextBox(); }

  // The script from the line on, until its page is shown whole.
  void StartAt(int line, const std::string& script = "menu") {
    Conductor().JumpToLine(script, static_cast<std::uint32_t>(line));
    ASSERT_TRUE(harness->RunUntil([&] {
      return Conductor().stateId == StateId::TextWait && play->GetCurrentTextBox() &&
             Box().state == Objects::Shown && Box().message.IsComplete() == 1;
    }));
    harness->RunFrames(2);
  }
  bool Holds(const char* words) { return Box().message.text.find(words) != std::string::npos; }
  // From the sample script's scenery on, a click a page until the page of the words is whole.
  void PlaySampleTo(const char* words) {
    StartAt(kSceneryLine, "sample");
    while (!Holds(words)) {
      const std::string shown = Box().message.text;
      Press(500, 300);
      ASSERT_TRUE(harness->RunUntil([&] {
        return Box().message.text != shown && Conductor().stateId == StateId::TextWait &&
               Box().message.IsComplete() == 1;
      }));
    }
  }
  void Frames(int count) {
    harness->RunFrames(count);
    screen.pixels.clear();
  }
  void Press(int x, int y, int button = 0) {
    harness->input->MoveCursor(x, y);
    Frames(1);
    harness->input->PressButton(button);
    Frames(1);
    harness->input->ReleaseButton(button);
    Frames(1);
  }
  // A menu button clicks once its zoom has played.
  void ClickMenu(const std::string& button) {
    Press(MenuLeft(button) + 32, 560);
    harness->RunUntil([&] { return play->pendingMenuButton.empty(); }, 60);
    // Away, so that no button shows the pointer over it.
    harness->input->MoveCursor(500, 300);
    Frames(2);
  }
  bool UntilScreenAt(int x, int y, const Rgb& colour) {
    return harness->RunUntil(
        [&] {
          screen.pixels.clear();
          return At(x, y) == colour;
        },
        30);
  }
  // The mode with the marks and toggle buttons its button would have left.
  void EnterMode(PlayMode mode) {
    Conductor().mode = mode;
    if (mode == PlayMode::Auto) {
      play->SetNormalMarks(0);
      play->SetAutoMarks(1);
      play->SetModeButtons(1, 0);
    } else if (mode == PlayMode::SkipRead || mode == PlayMode::SkipAll) {
      play->SetNormalMarks(0);
      play->SetSkipMarks(1);
      play->SetModeButtons(0, 1);
    }
  }
  Rgb At(int x, int y) {
    if (screen.pixels.empty()) {
      EXPECT_TRUE(harness->ReadScreen(screen.pixels, screen.width, screen.height));
    }
    return screen.At(x, y);
  }
  // The white of the letters on the window's text lines; none where the window is not
  // drawn under them.
  int MessageInk() {
    At(0, 0);
    const auto count = [&](const std::function<bool(const Rgb&)>& test) {
      return screen.Count(180, 466, 900, 530, test);
    };
    const int window = count([](const Rgb& c) { return c == kFrame; });
    const int ink = count([](const Rgb& c) { return c.r > 200 && c.g > 200 && c.b > 200; });
    return window > ink ? ink : 0;
  }
  // The top-left corner of a menu button, outside its word.
  Rgb ButtonLook(const std::string& button) { return At(MenuLeft(button) + 2, 552); }
  // Which of the marks "mode_normal", "mode_skip", "mode_auto" show: "N", "S", "A".
  std::string Marks() {
    std::string shown;
    const char* letters[] = {"N", "S", "A"};
    for (int i = 0; i < 3; ++i)
      if (At(1003, 427 + 12 * i) != kFrame) shown += letters[i];
    return shown;
  }

  TestSupport::ScreenPixels screen;
};

struct OpenCase {
  const char* button;
  const char* scene;
};

// A screen that is registered opens over the play screen and a right click takes it back;
// one that is not says so in the log, and the next click passes the page.
TEST_F(ScenarioSceneMenuEndToEndTest, EachMenuButtonOpensItsScreenOverThePlayScreenWhichComesBack) {
  const OpenCase cases[] = {{"tbD_SAVE", "SaveLoadScene"},  {"tbD_LOAD", "SaveLoadScene"},
                            {"tbD_WORDS", "WordScene"},     {"tbD_HISTORY", "HistoryScene"},
                            {"tbD_STATUS", "StatusScene"},  {"tbD_CONFIG", "ConfigScene"},
                            {"tbU_QLOAD", "QuickLoadScene"}};
  int opened = 0;
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(c.button);
    const bool registered = Scenes::SceneRegistry::Find(c.scene) != nullptr;
    const std::vector<std::uint8_t> playScreen = Screen().pixels;
    testing::internal::CaptureStderr();
    ClickMenu(c.button);
    Frames(20);  // past the screen-change fade
    const std::string log = testing::internal::GetCapturedStderr();
    Scenes::Scene* current = Manager().currentScene;
    EXPECT_TRUE(play->pendingMenuButton.empty());
    if (!registered) {
      EXPECT_NE(log.find(std::string("scene is not registered(") + c.scene + ")"), std::string::npos) << log;
      ASSERT_EQ(current, play);
      const int line = Box().sourceLine;
      Press(500, 470);
      ASSERT_TRUE(harness->RunUntil([&] { return Box().sourceLine > line && Box().message.IsComplete() == 1; }));
      continue;
    }
    ++opened;
    ASSERT_NE(current, play);
    EXPECT_EQ(current->name, c.scene);
    EXPECT_EQ(current->parent, play);
    EXPECT_NE(Screen().pixels, playScreen) << "the screen shows over the play screen";
    Press(500, 300, 1);
    Frames(20);
    ASSERT_EQ(Manager().currentScene, play) << "back over the play screen";
    EXPECT_EQ(At(500, 430), kFrame);
    EXPECT_EQ(Box().state, Objects::Shown);
  }
  EXPECT_GE(opened, 2) << "the option and glossary screens are registered";
}

TEST_F(ScenarioSceneMenuEndToEndTest, TheCgClickLayoutOpensTheViewerOnThePictureOfThePlay) {
  // Without a picture on screen the layout is hidden and its name does nothing.
  Press(964, 30);
  Frames(20);
  EXPECT_EQ(Manager().currentScene, play);
  play->pendingMenuButton = "tb_CGClick";
  Frames(2);
  EXPECT_EQ(Manager().currentScene, play);
  EXPECT_TRUE(play->pendingMenuButton.empty());

  StartAt(kEventGraphicLine);
  ASSERT_EQ(Variable::PlayData::GetInstance()->eventGraphicName, "ev01");
  ASSERT_EQ(play->cgClickLayout.visible, 1);
  Press(964, 30);
  ASSERT_TRUE(harness->RunUntil([&] { return Manager().currentScene != play; }, 60));
  EXPECT_EQ(Manager().currentScene->name, "EventGraphicScene");
  EXPECT_EQ(Manager().currentScene->parent, play);
}

TEST_F(ScenarioSceneMenuEndToEndTest, QuickSavesGoRoundTheRingWithThePlayAtTheirPage) {
  auto& saves = *IO::SaveManager::GetInstance();
  auto& saveData = IO::DataBaseManager::GetInstance()->saveData;
  ASSERT_EQ(Options().lastquicksaveid, 0);
  testing::internal::CaptureStderr();
  ClickMenu("tbU_QSAVE");
  EXPECT_TRUE(saves.ValidateSlot(100, saveData));
  EXPECT_EQ(Options().lastquicksaveid, 101);
  EXPECT_EQ(Manager().currentScene, play) << "play goes on";
  const int savedLine = Box().sourceLine;

  Press(500, 470);
  ASSERT_TRUE(harness->RunUntil([&] { return Box().sourceLine > savedLine && Box().message.IsComplete() == 1; }));
  ClickMenu("tbU_QSAVE");
  EXPECT_TRUE(saves.ValidateSlot(101, saveData));
  EXPECT_EQ(Options().lastquicksaveid, 102);
  Options().lastquicksaveid = 200;
  ClickMenu("tbU_QSAVE");
  EXPECT_TRUE(saves.ValidateSlot(200, saveData));
  EXPECT_EQ(Options().lastquicksaveid, 100) << "after 200 the ring starts again";
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(log.find("was not saved"), std::string::npos) << log;

  // The first quick save holds the play at its page.
  ASSERT_TRUE(saves.Load(*play, 100));
  ASSERT_TRUE(harness->RunUntil([&] { return Conductor().stateId == StateId::TextWait; }));
  EXPECT_EQ(Box().sourceLine, savedLine);
}

// The sample game's save pictures: 160 x 90, of which the rows above this one are drawn
// from the screen above the menu row alone.
constexpr int kPictureWidth = 160, kPictureHeight = 90, kPictureRowsAboveMenu = 83;

// A picture file, decoded; empty when there is none.
Platform::Image DecodedPicture(const std::string& path) {
  const std::string bytes = TestSupport::ReadBytes(path);
  Platform::Image picture;
  Platform::ImageInfo info;
  std::string error;
  Platform::DecodeImage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), picture, info, error);
  return picture;
}
Platform::Image SavePicture(int playDataId) {
  return DecodedPicture(Utility::ToUtf8(IO::SaveManager::GetInstance()->GetThumbnailPath(playDataId)));
}

// Pixels of the picture above the menu row that are not those of the screen scaled down.
int PixelsOtherThan(const Platform::Image& picture, const TestSupport::ScreenPixels& screen) {
  const Platform::Image shown =
      IO::ScaleThumbnail({screen.width, screen.height, screen.pixels}, kPictureWidth, kPictureHeight);
  if (picture.width != kPictureWidth || picture.height != kPictureHeight) return kPictureWidth * kPictureHeight;
  int other = 0;
  for (std::size_t i = 0; i < std::size_t{kPictureWidth} * kPictureRowsAboveMenu * 4; i += 4)
    other += !std::equal(picture.pixels.begin() + i, picture.pixels.begin() + i + 4, shown.pixels.begin() + i);
  return other;
}

// A quick save carries the page it was made on as shown, whatever picture the save
// screen took of another page earlier in the run or in an earlier run; a quick save on a
// page that cannot be captured carries none.
TEST_F(ScenarioSceneMenuEndToEndTest, AQuickSaveCarriesThePictureOfItsOwnPageOrNone) {
  const std::string workPicture = Utility::ToUtf8(IO::FileManager::GetInstance()->GetPath(IO::Save)) + "thumbnail.qze";
  const auto openAndLeaveSaveScreen = [&] {
    ClickMenu("tbD_SAVE");
    ASSERT_TRUE(harness->RunUntil([&] { return Manager().currentScene->name == "SaveLoadScene"; }, 60));
    Press(500, 300, 1);
    ASSERT_TRUE(harness->RunUntil([&] { return Manager().currentScene == play; }, 60));
    harness->input->MoveCursor(500, 300);
    Frames(2);
  };
  const auto quickSavePicture = [&](int id) {
    ClickMenu("tbU_QSAVE");
    EXPECT_TRUE(IO::SaveManager::GetInstance()->ValidateSlot(id, IO::DataBaseManager::GetInstance()->saveData));
    return SavePicture(id);
  };
  openAndLeaveSaveScreen();
  ASSERT_EQ(DecodedPicture(workPicture).width, kPictureWidth) << "the save screen took a picture of the first page";

  StartAt(kEventGraphicLine);
  harness->input->MoveCursor(500, 300);
  Frames(2);
  const TestSupport::ScreenPixels eventPage = Screen();
  ASSERT_GT(PixelsOtherThan(DecodedPicture(workPicture), eventPage), 0) << "the first page looks otherwise";
  EXPECT_EQ(PixelsOtherThan(quickSavePicture(100), eventPage), 0) << "the save screen's picture of the first page";

  // The next run, after the save screen took a picture of the event picture's page.
  openAndLeaveSaveScreen();
  harness.reset();
  StartPlayScreen();
  Options().messagespeed = 2;
  StartAt(0);
  harness->input->MoveCursor(500, 300);
  Frames(2);
  const TestSupport::ScreenPixels firstPage = Screen();
  ASSERT_GT(PixelsOtherThan(DecodedPicture(workPicture), firstPage), 0) << "the event picture's page looks otherwise";
  EXPECT_EQ(PixelsOtherThan(quickSavePicture(100), firstPage), 0) << "the earlier run's picture of another page";

  // Without a screen target there is nothing to capture.
  auto& screenTarget = Drawing::DirectXGraphics::GetInstance()->screen->target;
  const auto heldTarget = std::move(screenTarget);
  play->QuickSave();
  screenTarget = heldTarget;
  EXPECT_TRUE(IO::SaveManager::GetInstance()->ValidateSlot(101, IO::DataBaseManager::GetInstance()->saveData));
  EXPECT_EQ(SavePicture(101).width, 0) << "the quick save got the picture of another moment";
}

// Quick clicks on the quick save, held down one to five frames, some pressed while its
// click plays or its save is due and let go after: each click is the button's, none turns
// the page.
TEST_F(ScenarioSceneMenuEndToEndTest, QuickClicksOnAWindowButtonLeaveThePageWhereItWas) {
  const int line = Box().sourceLine;
  harness->input->MoveCursor(MenuLeft("tbU_QSAVE") + 32, 560);
  Frames(1);
  for (int held = 1; held <= 5; ++held) {
    SCOPED_TRACE("held " + std::to_string(held) + " frames");
    for (int click = 0; click < 8; ++click) {
      harness->input->PressButton(0);
      Frames(held);
      harness->input->ReleaseButton(0);
      Frames(2);
    }
    ASSERT_TRUE(harness->RunUntil([&] { return play->pendingMenuButton.empty(); }, 60));
    Frames(10);
    EXPECT_EQ(Conductor().stateId, StateId::TextWait);
    EXPECT_EQ(Box().sourceLine, line) << "the page is where it was";
  }
  EXPECT_GT(Options().lastquicksaveid, 105) << "the clicks saved";
}

struct QuestionCase {
  const char* question;
  // Opens the question, over the play screen or over a screen over it.
  std::function<void()> open;
};

// A key pressed while a question is open is the question's, which takes no keys: the play
// screen under it does not hear of it, nor of its release once the question has closed.
// Keys pressed after that reach it again.
TEST_F(ScenarioSceneMenuEndToEndTest, ReturnPressedUnderAQuestionLeavesThePageWhereItWas) {
  const QuestionCase cases[] = {
      {"Title",
       [&] {
         ClickMenu("tbD_CONFIG");
         Frames(20);  // past the screen-change fade
         Press(kTitleX, kTitleY);
       }},
      // The window's close button.
      {"GameEnd", [] { Platform::EventPump::Post(Platform::Message{Platform::kWmClose, 0, 0}); }},
  };
  for (const QuestionCase& c : cases) {
    SCOPED_TRACE(c.question);
    const int line = Box().sourceLine;
    c.open();
    ASSERT_TRUE(harness->RunUntil([&] { return Manager().dialog != nullptr; }, 60));
    ASSERT_EQ(Manager().dialog->GetName(), c.question);
    Frames(10);
    Key(kReturn);
    harness->input->PressKey(kReturn);
    Press(kNoX, kNoY);
    ASSERT_TRUE(harness->RunUntil([&] { return Manager().dialog == nullptr; }, 60));
    harness->input->ReleaseKey(kReturn);
    if (Manager().currentScene != play) Press(kBackX, kBackY);
    ASSERT_TRUE(harness->RunUntil([&] { return Manager().currentScene == play; }, 60));
    Frames(20);
    EXPECT_EQ(Conductor().stateId, StateId::TextWait);
    EXPECT_EQ(Box().sourceLine, line) << "the page is where it was";

    Key(kReturn);
    EXPECT_TRUE(harness->RunUntil([&] { return Box().sourceLine > line && Box().message.IsComplete() == 1; }))
        << "Return turns the page again";
  }
}

// Quick clicks on the window's hide button, the later ones pressed while the window closes
// and its buttons take no click, or once it is hidden: they are the button's, as the first
// was, and do nothing. The window hides as at a single click, and the page stays: the next
// click brings the window back on it, and the one after turns it.
TEST_F(ScenarioSceneMenuEndToEndTest, QuickClicksOnTheHideButtonHideTheWindowAndTurnNoPage) {
  const struct {
    std::vector<std::uint32_t> later;  // the later presses, in milliseconds from the first
    int windowAtLast;                  // the window's state when the last is pressed
  } cases[] = {{{300}, Objects::Closing},
               {{350}, Objects::Closing},
               {{400}, Objects::Closing},
               {{400, 700}, Objects::Hidden}};
  const auto zoomedWithin = [&](int frames) {
    bool zoomed = false;
    for (int frame = 0; frame < frames; ++frame) {
      Frames(1);
      zoomed = zoomed || play->movableCamera.zoom != 1.0f;
    }
    return zoomed;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.later) + " ms after the first press");
    ASSERT_NO_FATAL_FAILURE(PlaySampleTo(kCameraPage));
    harness->input->MoveCursor(MenuLeft("tbU_x") + 32, 560);
    Frames(1);
    harness->input->PressButton(0);
    Frames(1);
    const std::uint32_t first = harness->clock.Now();
    int windowAtPress = -1;
    for (const std::uint32_t later : c.later) {
      harness->input->ReleaseButton(0);
      Frames(1);
      while (harness->clock.Now() + kFrameTime < first + later) Frames(1);
      windowAtPress = Box().state;
      harness->input->PressButton(0);
      harness->RunFrames(1, first + later - harness->clock.Now());
    }
    harness->input->ReleaseButton(0);
    ASSERT_EQ(windowAtPress, c.windowAtLast) << "the window when the last click was pressed";

    EXPECT_FALSE(zoomedWithin(90)) << "the next page's stage commands ran";
    EXPECT_EQ(Box().state, Objects::Hidden);
    EXPECT_EQ(MessageInk(), 0) << "the window is hidden";
    EXPECT_EQ(Conductor().stateId, StateId::TextWait);
    EXPECT_TRUE(Holds(kCameraPage)) << "the page is where it was";

    Press(500, 300);
    ASSERT_TRUE(harness->RunUntil([&] { return Box().state == Objects::Shown; }, 60));
    EXPECT_TRUE(Holds(kCameraPage)) << "the window comes back on its page";
    Press(500, 300);
    EXPECT_TRUE(zoomedWithin(90)) << "the page after it zooms";
    EXPECT_TRUE(Holds(kZoomPage));
  }
}

enum class Event { AutoButton, SkipButton, JumpButton, Pending, LeftPress, RightPress };

struct ModeCase {
  const char* name;
  PlayMode from;
  Event event;
  const char* pending;  // the name dispatched for Event::Pending
  int skipmode;
  int jumpmode;
  bool lineRead;
  PlayMode to;
  const char* marks;  // shown after two frames; null where the box does not show
  Rgb autoLook, skipLook;
};

// Clicks reach the buttons in Normal only: in the other modes the press first ends them.
// The name a button leaves pending is dispatched whatever the mode has become by then.
TEST_F(ScenarioSceneMenuEndToEndTest, TheModeButtonsAndThePressesSwitchThePlayMode) {
  const PlayMode normal = PlayMode::Normal, automatic = PlayMode::Auto;
  const PlayMode read = PlayMode::SkipRead, all = PlayMode::SkipAll;
  const Rgb off = kButton, on = kButtonSelected;
  const ModeCase cases[] = {
      {"auto on", normal, Event::AutoButton, "", 0, 1, false, automatic, "A", on, off},
      {"skip of all", normal, Event::SkipButton, "", 1, 1, false, all, "S", off, on},
      {"skip of read text", normal, Event::SkipButton, "", 0, 1, true, read, "S", off, on},
      {"nothing read to skip", normal, Event::SkipButton, "", 0, 1, false, normal, "N", off, off},
      {"a click on a button ends auto", automatic, Event::AutoButton, "", 0, 1, false, normal, "N", off, off},
      {"and a skip", all, Event::SkipButton, "", 1, 1, false, normal, "N", off, off},
      {"auto off", automatic, Event::Pending, "tbU_AUTO", 0, 1, false, normal, "N", off, off},
      {"auto from a skip", all, Event::Pending, "tbU_AUTO", 1, 1, false, automatic, "SA", on, off},
      {"skip off", read, Event::Pending, "tbU_SKIP", 0, 1, true, normal, "N", off, off},
      {"skip of all off", all, Event::Pending, "tbU_SKIP", 1, 1, false, normal, "N", off, off},
      {"auto to a skip of all", automatic, Event::Pending, "tbU_SKIP", 1, 1, false, all, "SA", off, on},
      {"auto stays on unread text", automatic, Event::Pending, "tbU_SKIP", 0, 1, false, automatic, "SA", on, off},
      {"a press ends auto", automatic, Event::LeftPress, "", 0, 1, false, normal, "N", off, off},
      {"a right press ends a skip, and hides the box", read, Event::RightPress, "", 0, 1, true, normal, nullptr, off, off},
      {"no jump without the option", normal, Event::JumpButton, "", 0, 0, false, normal, "N", off, off},
      {"jump", normal, Event::JumpButton, "", 0, 1, false, PlayMode::Jump, "", off, off},
  };
  auto& marks = *Scenario::AlreadyReadTextManager::GetInstance();
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Options().skipmode = c.skipmode;
    Options().jumpmode = c.jumpmode;
    marks.Clear();
    StartAt(0);
    Box().SetButtonsEnabled(1);  // the jump button as the option now says
    // Read text goes on: a skip of read text stays one for the next pages.
    for (int line = 0; c.lineRead && line < kEventGraphicLine; line += 2) marks.MarkRead("menu", line);
    EnterMode(c.from);
    switch (c.event) {
      case Event::AutoButton: ClickMenu("tbU_AUTO"); break;
      case Event::SkipButton: ClickMenu("tbU_SKIP"); break;
      case Event::JumpButton: ClickMenu("tbU_JUMP"); break;
      case Event::Pending:
        play->pendingMenuButton = c.pending;
        Frames(1);
        break;
      case Event::LeftPress: Press(500, 300); break;
      case Event::RightPress: Press(500, 300, 1); break;
    }
    EXPECT_EQ(Conductor().mode, c.to);
    EXPECT_TRUE(play->pendingMenuButton.empty());
    if (c.to == PlayMode::Jump) {
      EXPECT_TRUE(UntilScreenAt(500, 470, kBlackScreen)) << "the jump board darkens the text box too";
      continue;
    }
    const bool passes = c.to == automatic || c.to == all || c.to == read;
    if (passes) Conductor().stateId = StateId::None;  // the marks as the toggle left them
    Frames(2);
    if (!c.marks) continue;
    EXPECT_EQ(Marks(), c.marks);
    EXPECT_EQ(ButtonLook("tbU_AUTO"), c.autoLook);
    EXPECT_EQ(ButtonLook("tbU_SKIP"), c.skipLook);
    Conductor().mode = normal;
  }
}

TEST_F(ScenarioSceneMenuEndToEndTest, AJumpClearsTheStageUnderABlackBoardThatLightensWhenItEnds) {
  auto probe = std::make_unique<Objects::ColorBoard>();
  probe->name = "probe";
  play->objectManager.Add(std::move(probe), 0);
  ClickMenu("tbU_JUMP");
  ASSERT_EQ(Conductor().mode, PlayMode::Jump);
  std::vector<std::string> stage;
  play->VisitStage([&](Objects::Object& object, int) { stage.push_back(object.name); });
  EXPECT_EQ(stage, std::vector<std::string>{"_jumpboard_"}) << "the stage holds the board alone";
  EXPECT_EQ(Box().closing, 1);
  ASSERT_TRUE(UntilScreenAt(500, 470, kBlackScreen));

  play->EndJump();
  EXPECT_EQ(Variable::PlayData::GetInstance()->jumpLocked, 1);
  EXPECT_EQ(Conductor().inSelectItem, 0);
  EXPECT_EQ(play->currentTextBoxName, "dialogue");
  EXPECT_EQ(Box().state, Objects::Opening);
  EXPECT_EQ(Box().FindButton("tbU_JUMP")->enabled, 0);
  Conductor().mode = PlayMode::Normal;
  ASSERT_TRUE(harness->RunUntil(
      [&] { return play->objectManager.FindInLayer(Objects::Mostfront, "_jumpboard_") == nullptr; }, 30));
  ASSERT_TRUE(harness->RunUntil([&] { return Box().state == Objects::Shown; }, 60));
  Frames(2);
  EXPECT_EQ(Box().closing, 0);
  EXPECT_EQ(At(500, 430), kFrame);
  EXPECT_EQ(ButtonLook("tbU_JUMP"), kButtonDisabled) << "the jump button stays disabled";
  EXPECT_EQ(ButtonLook("tbU_AUTO"), kButton);
}

// A jump that ends at a save point hides the message window while the board lightens; the
// page after it names no speaker, and is still shown whole in the window, which the next
// click passes as any page, unless the script itself hides the window there.
TEST_F(ScenarioSceneMenuEndToEndTest, ThePageAfterASavePointThatEndsAJumpIsShownInTheWindow) {
  const struct {
    const char* script;
    bool shown;
  } cases[] = {{"savepoint", true}, {"hiddensavepoint", false}};
  Options().jumpmode = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    StartAt(0, c.script);
    ClickMenu("tbU_JUMP");
    ASSERT_TRUE(harness->RunUntil([&] {
      return Conductor().stateId == StateId::TextWait &&
             Box().message.text.find("セーブの後のページ") != std::string::npos;
    }));
    EXPECT_EQ(Conductor().mode, PlayMode::Normal);
    const bool whole = harness->RunUntil(
        [&] {
          return play->objectManager.FindInLayer(Objects::Mostfront, "_jumpboard_") == nullptr &&
                 Box().state == Objects::Shown && Box().message.IsComplete() == 1;
        },
        120);
    Frames(2);
    EXPECT_EQ(whole, c.shown) << "window state " << Box().state << ", closing " << Box().closing;
    EXPECT_EQ(At(500, 430) == kFrame, c.shown);
    EXPECT_EQ(MessageInk() > 100, c.shown);
    if (!c.shown) continue;

    Press(500, 470);
    EXPECT_TRUE(harness->RunUntil([&] {
      return Box().message.text.find("話し手のページ") != std::string::npos && Box().message.IsComplete() == 1;
    }));

    // The save point opened the window once: cleared some pages on, it stays hidden on a
    // page that names no speaker.
    Press(500, 470);
    ASSERT_TRUE(harness->RunUntil([&] {
      return Conductor().stateId == StateId::TextWait &&
             Box().message.text.find("話し手のいないページ") != std::string::npos;
    }));
    EXPECT_EQ(Box().state, Objects::Hidden);
    Frames(2);
    EXPECT_NE(At(500, 430), kFrame);
  }
}

// The script's hold on a window that a speaker opened again after the script hid it (a
// right press does not toggle it, a click does not show it again) ends with a load from
// the play screen's own menu: on the loaded page a right press hides the window, and a
// click shows it again.
TEST_F(ScenarioSceneMenuEndToEndTest, ALoadFromTheMenuEndsTheScriptsHoldOnTheWindow) {
  StartAt(0, "heldwindow");
  ASSERT_TRUE(IO::SaveManager::GetInstance()->Save(0, *play));
  Press(500, 470);
  ASSERT_TRUE(harness->RunUntil([&] {
    return Box().sourceLine == kHeldWindowSpeakerLine && Box().state == Objects::Shown &&
           Box().message.IsComplete() == 1;
  }));
  ASSERT_EQ(play->scriptTextBoxVisible, 0) << "the script holds the window";

  ClickMenu("tbD_LOAD");
  ASSERT_TRUE(harness->RunUntil([&] { return Manager().currentScene->name == "SaveLoadScene"; }, 60));
  Frames(20);  // past the screen-change fade
  Press(kFirstPanelX, kFirstPanelY);
  ASSERT_TRUE(harness->RunUntil([&] { return Manager().dialog != nullptr; }, 60));
  Frames(10);
  Press(kYesX, kYesY);
  ASSERT_TRUE(harness->RunUntil([&] {
    return Manager().currentScene == play && Conductor().stateId == StateId::TextWait && Box().sourceLine == 0 &&
           Box().state == Objects::Shown && Box().message.IsComplete() == 1;
  }));
  Frames(2);

  harness->input->MoveCursor(500, 300);
  Frames(1);
  harness->input->PressButton(1);
  Frames(1);
  EXPECT_NE(Box().state, Objects::Shown) << "the right press hides the window";
  harness->input->ReleaseButton(1);
  ASSERT_TRUE(harness->RunUntil([&] { return Box().state == Objects::Hidden; }, 60));
  Press(500, 300);
  ASSERT_TRUE(harness->RunUntil([&] { return Box().state == Objects::Shown; }));
  EXPECT_EQ(Box().sourceLine, 0) << "the click shows the window on its page";
}

}  // namespace
