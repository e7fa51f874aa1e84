/*
 * Tests the message box over the fixture window and wait marker, with styles set per box type in
 * the settings. Initialize applies a style and hides the box. SetState and Update step the slide
 * or fade opening and closing, enable the buttons and fade the faces on the stage. The tests also
 * cover the name plate, the backlog hand-off at the page end, the wait marker, the voice end
 * handed over from another thread, deferred button clicks and glossary link hit testing. The fakes
 * record what the box asks of its conductor and of the current scene.
 */
#include "objects/TextBox.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "controls/Accessory.h"
#include "controls/Button.h"
#include "graphics/GraphicsTestBase.h"
#include "input/MouseDecorater.h"
#include "io/FakePlayScreen.h"
#include "io/SaveManager.h"
#include "objects/Character.h"
#include "objects/ICurrentScene.h"
#include "objects/ITextBoxConductor.h"
#include "objects/Layer.h"
#include "platform/system/Clock.h"
#include "scenario/HistoryManager.h"
#include "settings/SettingManager.h"
#include "support/ContentFixtures.h"
#include "variables/PlayData.h"
#include "variables/Preference.h"

namespace {

using Objects::TextBox;

// The box's y after each of the 16 updates of a slide-style opening, from 250 down to 0; kSlideOut
// is the same for closing, in reverse.
constexpr int kSlideIn[16] = {250, 217, 187, 160, 134, 111, 90, 71, 54, 40, 27, 17, 10, 4, 1, 0};
constexpr int kSlideOut[16] = {0, 1, 4, 10, 17, 27, 40, 54, 71, 90, 111, 134, 160, 187, 217, 250};

class FakeConductor : public Objects::ITextBoxConductor {
public:
  // Modes 2 and 3 make opening and closing happen at once in the tests below; 0 animates.
  int GetPlayMode() const override { return mode; }
  // Each handed-over voice end time is kept, so the tests can check it was handed over only once.
  void SetVoiceEndTime(std::uint32_t time) override { voiceEndTimes.push_back(time); }
  IO::IPlayScreen* GetPlayScreen() override { return &screen; }

  int mode = 0;
  std::vector<std::uint32_t> voiceEndTimes;
  FakePlayScreen screen;
};

// The current scene as a play screen with a stage of its own.
class FakeCurrentScene : public Objects::ICurrentScene {
public:
  Objects::ObjectManager* GetObjectManager() override { return &stage; }
  // Null while the scene is not a play screen; a deferred button click then goes nowhere.
  std::string* GetPendingMenuButton() override { return playScreen ? &pending : nullptr; }

  Objects::ObjectManager stage;
  std::string pending;
  bool playScreen = true;
};

// Boxes over the window "textbox" and the wait marker "waiticon" of the content fixtures,
// styled by the settings' styles of the four names the engine knows.
class TextBoxTest : public GraphicsTestBase {
protected:
  void SetUp() override {
    Start(320, 240);
    TestSupport::InstallContentFixtures();
    // The four types a box's name can select; any other name is logged as unstyled.
    Setting::SettingManager::GetInstance()->textBox.textBox = {Style("dialogue", 1), Style("monologue", 0),
                                                              Style("call", 0), Style("mobilephone", 0)};
    // With jumpmode 1 and no lock, the jump button stays enabled even while the other buttons are
    // disabled.
    Variable::Preference::GetInstance()->jumpmode = 1;
    // Speed 0 reveals a message whole on its first Update, as the wait-marker test counts.
    Variable::Preference::GetInstance()->messagespeed = 0;
    scene = std::make_unique<FakeCurrentScene>();
    ClearLog();
  }
  void TearDown() override {
    // Boxes are destroyed while the scene and the graphics base still exist.
    boxes.clear();
    scene.reset();
    GraphicsTestBase::TearDown();
  }

  static Setting::TextBoxSetting::TextBox Style(const std::string& type, int slide) {
    Setting::TextBoxSetting::TextBox style;
    style.type = type;
    // Face, size, then the fore, shadow and line colours, then the shadow and line flags, as the
    // initialize test reads them back.
    style.font = {"メイリオ", 22, 0xFFFFFFFFu, 0xFF000000u, 0xFF202020u, 1, 0};
    style.textPosition = {40, 150};
    style.object = "textbox";
    style.isSlide = slide;
    style.iconFile = "waiticon";
    style.namePosition = {30, 120};
    // Only the face, size and fore colour are taken for the name plate; its outline colours and
    // flags come from the message font.
    style.nameFont = {"メイリオ", 20, 0xFFFFE0A0u, 0xFF0000FFu, 0xFF00FF00u, 0, 0};
    return style;
  }
  // Boxes are held by unique_ptr, so a returned reference stays valid as more boxes are made.
  TextBox& MakeBox(const std::string& type, int slide) {
    auto box = std::make_unique<TextBox>();
    box->name = type;
    box->slideStyle = slide;
    box->conductor = &conductor;
    box->Initialize("textbox", "waiticon");
    boxes.push_back(std::move(box));
    return *boxes.back();
  }
  // Children 1 to 5 of the window layout are buttons; dynamic_cast to a reference throws
  // std::bad_cast if a child is not one.
  static Controls::Button& ButtonAt(TextBox& box, std::size_t index) {
    return dynamic_cast<Controls::Button&>(*box.windowLayout.children[index]);
  }
  // The second flag is the jump button, gated also by the jump option and the lock; the others
  // follow SetButtonsEnabled and the box's state.
  static std::vector<int> Enabled(TextBox& box) {
    std::vector<int> enabled;
    for (std::size_t i = 1; i <= 5; ++i) enabled.push_back(ButtonAt(box, i).enabled);
    return enabled;
  }
  Objects::Character& AddFace(int layer, Objects::CharacterState state) {
    auto character = std::make_unique<Objects::Character>();
    character->state = state;
    // The face goes into the fake scene's stage on the given layer, where the box looks for faces.
    return static_cast<Objects::Character&>(*scene->stage.Add(std::move(character), layer));
  }
  // Pixels drawn over the cleared target in the 25 x 25 square at (left, top).
  int Ink(const std::vector<std::uint8_t>& pixels, int left, int top) const {
    return CountPixels(pixels, left, top, 25, 25, [](const Rgba& pixel) { return !IsClear(pixel); });
  }
  // A letter with a blank board of the given size at the pen, as if rendered.
  void AddBoardLetter(Objects::Text& text, int x, int y, int width, int height) {
    auto letter = std::make_unique<Objects::TextLetter>();
    // The letter owns a blank board, so link tests can place letter rectangles without rendering
    // text.
    letter->board = Boards().CreateBlankBoard(width, height, 1);
    letter->x = x;
    letter->y = y;
    text.letters.push_back(std::move(letter));
  }

  FakeConductor conductor;
  std::unique_ptr<FakeCurrentScene> scene;
  std::vector<std::unique_ptr<TextBox>> boxes;
};

TEST_F(TextBoxTest, InitializeStylesTheBoxHidesItAndTheSkipAndAutoMarks) {
  TextBox& box = MakeBox("dialogue", 1);
  // A freshly initialized box is invisible, Hidden and parked 250 below its place, where a slide
  // opening starts.
  EXPECT_EQ(box.visible, 0);
  EXPECT_EQ(box.state, Objects::Hidden);
  EXPECT_EQ(box.y, 250.0f);
  EXPECT_EQ(box.message.x, 40.0f);
  EXPECT_EQ(box.message.y, 150.0f);
  EXPECT_EQ(box.message.fontKey, Platform::FontKey("メイリオ", 22));
  EXPECT_EQ(box.message.colourStack.back(), 0xFFFFFFFFu);
  EXPECT_EQ(box.message.lineColour, 0xFF202020u);
  EXPECT_EQ(box.withLine, 0);
  EXPECT_EQ(box.nameText.x, 30.0f);
  EXPECT_EQ(box.nameFontKey, Platform::FontKey("メイリオ", 20));
  EXPECT_EQ(box.nameColour, 0xFFFFE0A0u);
  // The name plate is outlined with the message font's colours and flags.
  EXPECT_EQ(box.nameText.shadowColour, 0xFF000000u);
  EXPECT_EQ(box.nameText.withShadow, 1);
  EXPECT_EQ(box.nameText.withLine, 0);
  for (std::size_t i = 1; i <= 5; ++i) EXPECT_EQ(ButtonAt(box, i).clickEffect, "拡大");
  // After Initialize only the normal mark, the auto-on mark and "auto" are visible.
  const std::vector<std::pair<std::string, int>> marks = {
      {"mark_normal", 1}, {"mark_skip", 0}, {"mark_auto", 0}, {"mark_auto_on", 1}, {"auto", 1}};
  for (const auto& [markName, shown] : marks) EXPECT_EQ(box.windowLayout.Find(markName)->visible, shown) << markName;
  EXPECT_EQ(Log(), "");
}

TEST_F(TextBoxTest, ABoxWithoutAStyleIsLoggedAndLeftUnstyledAndShown) {
  TextBox& box = MakeBox("nostyle", 1);
  EXPECT_NE(Log().find("nostyle textbox initialize error(textbox)"), std::string::npos);
  EXPECT_EQ(box.state, Objects::Shown);
  // Without a style the layout is still loaded whole (12 children), but the box is Shown and no
  // click effect is set.
  EXPECT_EQ(box.windowLayout.children.size(), 12u);
  EXPECT_TRUE(ButtonAt(box, 1).clickEffect.empty());
  // Marks keep their layout visibility when no style applies.
  EXPECT_EQ(box.windowLayout.Find("mark_skip")->visible, 1);
}

TEST_F(TextBoxTest, ASlideStyleBoxOpensOverSixteenUpdatesDrawingItsWindowButNotItsMessage) {
  TextBox& box = MakeBox("dialogue", 1);
  box.message.SetText("あ", {.font = box.message.fontKey, .foreColour = 0xFFFFFFFFu});
  box.SetState(Objects::Opening);
  EXPECT_EQ(box.visible, 1);
  EXPECT_EQ(box.alpha, 255);
  for (int update = 0; update < 16; ++update) {
    ASSERT_EQ(box.state, Objects::Opening) << update;
    // While opening, only the jump button is enabled, kept on by jumpmode 1.
    EXPECT_EQ(Enabled(box), (std::vector<int>{0, 1, 0, 0, 0})) << update;
    box.Update();
    EXPECT_EQ(box.y, static_cast<float>(kSlideIn[update])) << update;
    EXPECT_EQ(box.x, 0.0f);
    // After the ninth update y = kSlideIn[8] = 54, so the frame is drawn 54 lower and the letters
    // are not drawn at all.
    if (update == 8) {
      const auto pixels = Drawn([&] { box.Draw(); });
      EXPECT_EQ(TargetAt(pixels, 10, 60 + 54 + 5).b, 77);  // the frame, 54 down
      EXPECT_TRUE(IsClear(TargetAt(pixels, 10, 60 + 5)));     // not where it ends
      EXPECT_EQ(Ink(pixels, 40, 150 + 54), 0);              // no letter yet
    }
  }
  EXPECT_EQ(box.state, Objects::Shown);
  // Reaching Shown resets the slide step and enables all five buttons.
  EXPECT_EQ(box.slideStep, 0);
  EXPECT_EQ(Enabled(box), (std::vector<int>{1, 1, 1, 1, 1}));
  const auto pixels = Drawn([&] { box.Draw(); });
  EXPECT_EQ(TargetAt(pixels, 10, 60 + 5).b, 77);
  EXPECT_GT(Ink(pixels, 40, 150), 20);
}

TEST_F(TextBoxTest, ASlideStyleBoxClosesOverSixteenUpdatesAndAClosingBegunMidOpeningContinuesItsStep) {
  TextBox& box = MakeBox("dialogue", 1);
  box.ShowNow();
  box.SetState(Objects::Closing);
  // Closing disables the buttons at once, except jump.
  EXPECT_EQ(Enabled(box), (std::vector<int>{0, 1, 0, 0, 0}));
  for (int update = 0; update < 16; ++update) {
    ASSERT_EQ(box.state, Objects::Closing);
    box.Update();
    EXPECT_EQ(box.y, static_cast<float>(kSlideOut[update])) << update;
  }
  EXPECT_EQ(box.state, Objects::Hidden);
  // A closed slide box ends Hidden but stays visible, parked at y = 250.
  EXPECT_EQ(box.visible, 1);

  box.SetState(Objects::Opening);
  for (int update = 0; update < 7; ++update) box.Update();
  // Seven opening updates leave y at kSlideIn[6] = 90 and step 7.
  ASSERT_EQ(box.slideStep, 7);
  box.SetState(Objects::Closing);
  box.Update();
  // Closing from step 7 takes kSlideOut[7] = 54 and then kSlideOut[8] = 71, instead of starting
  // over at 0.
  EXPECT_EQ(box.y, 54.0f);
  box.Update();
  EXPECT_EQ(box.y, 71.0f);
}

TEST_F(TextBoxTest, AFadeStyleBoxFadesBySixteenAndNeverMoves) {
  TextBox& box = MakeBox("monologue", 0);
  box.x = 5.0f;
  box.SetState(Objects::Opening);
  for (int update = 1; update <= 16; ++update) {
    box.Update();
    // Alpha grows by 16 per update and is capped at 255: the 16th update gives 256, then 255, and
    // the box becomes Shown.
    EXPECT_EQ(box.alpha, std::min(16 * update, 255)) << update;
    EXPECT_EQ(box.state, update < 16 ? Objects::Opening : Objects::Shown) << update;
  }
  EXPECT_EQ(Enabled(box), (std::vector<int>{1, 1, 1, 1, 1}));
  box.SetState(Objects::Closing);
  for (int update = 1; update <= 16; ++update) {
    box.Update();
    // Closing takes 16 off per update and floors at 0: the 16th gives -1, then 0.
    EXPECT_EQ(box.alpha, std::max(255 - 16 * update, 0)) << update;
  }
  EXPECT_EQ(box.state, Objects::Hidden);
  EXPECT_EQ(box.x, 5.0f);
  EXPECT_EQ(box.y, 0.0f);
}

TEST_F(TextBoxTest, InTheSkipModesOpeningAndClosingHappenAtOnce) {
  for (int mode : {2, 3}) {
    conductor.mode = mode;
    TextBox& slide = MakeBox("dialogue", 1);
    TextBox& fade = MakeBox("monologue", 0);
    for (TextBox* box : {&slide, &fade}) {
      box->SetState(Objects::Opening);
      // In a skip mode, Opening goes straight to Shown, fully opaque with every button enabled.
      EXPECT_EQ(box->state, Objects::Shown);
      EXPECT_EQ(box->visible, 1);
      EXPECT_EQ(box->alpha, 255);
      EXPECT_EQ(Enabled(*box), (std::vector<int>{1, 1, 1, 1, 1}));
      box->SetState(Objects::Closing);
      EXPECT_EQ(box->state, Objects::Hidden);
    }
    // The slide box ends parked at 250 but still opaque, while the fade box ends at alpha 0.
    EXPECT_EQ(slide.y, 250.0f);
    EXPECT_EQ(slide.alpha, 255);
    EXPECT_EQ(fade.alpha, 0);
  }
}

TEST_F(TextBoxTest, HidingAtOnceKeepsTheAlphaAndShownPutsTheBoxBackWithItsButtonsStillDisabled) {
  TextBox& box = MakeBox("dialogue", 1);
  box.ShowNow();
  box.alpha = 200;
  box.HideSlideStyleNow();
  EXPECT_EQ(box.y, 250.0f);
  // HideSlideStyleNow moves the box off without touching alpha.
  EXPECT_EQ(box.alpha, 200);
  box.SetState(Objects::Shown);
  EXPECT_EQ(box.x, 0.0f);
  EXPECT_EQ(box.y, 0.0f);
  EXPECT_EQ(box.alpha, 255);
  // Setting Shown directly restores the place and opacity but leaves the buttons as they were.
  EXPECT_EQ(Enabled(box), (std::vector<int>{0, 1, 0, 0, 0}));
  box.SetState(7);
  // A state value outside the named ones is stored as given.
  EXPECT_EQ(box.state, 7);
}

TEST_F(TextBoxTest, TheFacesFollowTheBoxButACharacterLeavingTheStageAndAccessoriesOnClosingAreLeftAlone) {
  TextBox& box = MakeBox("dialogue", 1);
  Objects::Character& lower = AddFace(Objects::FaceLower, Objects::CharacterState::Hiding);
  Objects::Character& upper = AddFace(Objects::FaceUpper, Objects::CharacterState::Shown);
  Objects::Character& leaving = AddFace(Objects::FaceUpper, Objects::CharacterState::FadingOut);
  Objects::Character& elsewhere = AddFace(Objects::CharacterCenter, Objects::CharacterState::Hiding);
  auto* accessory =
      static_cast<Controls::Accessory*>(scene->stage.Add(std::make_unique<Controls::Accessory>(), Objects::FaceLower));

  box.SetState(Objects::Opening);
  for (auto* face : {&lower, &upper}) {
    // Opening starts a fade-in at step 34 on the faces of both face layers, whether Hiding or
    // Shown.
    EXPECT_EQ(face->state, Objects::CharacterState::FadingIn);
    EXPECT_EQ(face->fadeStep, 34);
  }
  // A face already fading out and a face on another layer are left alone.
  EXPECT_EQ(leaving.state, Objects::CharacterState::FadingOut);
  EXPECT_EQ(elsewhere.state, Objects::CharacterState::Hiding);
  // An accessory on a face layer fades in with the faces.
  EXPECT_EQ(accessory->fadeState, Controls::Accessory::FadingIn);
  EXPECT_EQ(accessory->fadeStep, 34);

  accessory->fadeState = Controls::Accessory::Steady;
  box.SetState(Objects::Closing);
  for (auto* face : {&lower, &upper}) {
    EXPECT_EQ(face->state, Objects::CharacterState::Hiding);
    // Closing hides the faces at step 10, while the accessory keeps its steady state.
    EXPECT_EQ(face->fadeStep, 10);
  }
  EXPECT_EQ(accessory->fadeState, Controls::Accessory::Steady);

  box.ShowNow();
  EXPECT_EQ(upper.state, Objects::CharacterState::Shown);
  EXPECT_EQ(upper.alpha, 255);
  box.HideNow();
  EXPECT_EQ(upper.state, Objects::CharacterState::Hiding);
  // HideNow and ShowNow set the faces' state and alpha at once, still skipping the one fading out.
  EXPECT_EQ(upper.alpha, 0);
  EXPECT_EQ(leaving.state, Objects::CharacterState::FadingOut);
}

TEST_F(TextBoxTest, TheNamePlateShowsTheNameUpToAPercentThatIsNotItsFirstCharacter) {
  TextBox& box = MakeBox("dialogue", 1);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"ミナ", "ミナ"}, {"ミナ%name%", "ミナ"}, {"%name%", "%name%"}, {"ab%c%d", "ab"}};
  for (const auto& [given, shown] : cases) {
    box.Clear();
    box.SetSpeakerName(given);
    EXPECT_EQ(box.speakerName, given);
    EXPECT_EQ(box.nameText.text, shown) << given;
    ASSERT_FALSE(box.nameText.letters.empty());
    // The plate's letters are opaque at once, not revealed over time.
    EXPECT_EQ(box.nameText.letters[0]->GetAlpha(), 255);
  }
}

TEST_F(TextBoxTest, ThePageEndHandsThePageToTheBacklogAndWritesItsSnapshot) {
  struct Case {
    std::string box;
    int usesPlayerName;
    std::string voice;
    std::string speaker;
  };
  const std::vector<Case> cases = {{"dialogue", 0, "v01", "ミナ"},
                                   {"dialogue", 1, "v01", "__heroine__"},
                                   {"call", 0, "v01", "ミナ"},
                                   {"monologue", 1, "", "__monologue__"},
                                   {"mobilephone", 0, "", "__monologue__"}};
  auto& record = *Scenario::HistoryManager::GetInstance();
  auto& saves = *IO::SaveManager::GetInstance();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    TextBox& box = MakeBox(cases[i].box, 0);
    box.scriptName = "scene01";
    box.sourceLine = 12;
    box.voiceName = "v01";
    box.speakerName = "ミナ";
    box.usesPlayerName = cases[i].usesPlayerName;
    box.message.text = "一行目<br>二行目";
    box.OnMessageDone();
    // OnMessageDone clears the player-name flag after the page is recorded.
    EXPECT_EQ(box.usesPlayerName, 0);
    ASSERT_EQ(record.count, static_cast<int>(i + 1));
    // Each page end also advances the save manager's history counter, from 501.
    EXPECT_EQ(saves.historyCounter, 501 + static_cast<int>(i));
  }
  std::vector<std::unique_ptr<Scenario::HistoryManager::Entry>> entries;
  ASSERT_EQ(record.GetEntries(0, entries), 4);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i]->text, "一行目<br>二行目");
    EXPECT_EQ(entries[i]->voice, cases[i].voice) << i;
    // With usesPlayerName set, a dialogue speaker is recorded as "__heroine__". Monologue and
    // mobile-phone pages are recorded as "__monologue__" with no voice, and a call keeps its
    // speaker and voice.
    EXPECT_EQ(entries[i]->speaker, cases[i].speaker) << i;
    EXPECT_EQ(entries[i]->script, "scene01");
    EXPECT_EQ(entries[i]->line, 12);
  }
}

TEST_F(TextBoxTest, TheWaitMarkerShowsOnceTheMessageIsWholeAndNeverForAnEmptyPage) {
  TextBox& box = MakeBox("monologue", 0);
  box.ShowNow();
  box.Update();
  // An empty page never shows the wait marker.
  EXPECT_EQ(box.waitMarkerLayout.visible, 0);
  box.message.AddLetter("あ", {.font = box.message.fontKey, .foreColour = 0xFFFFFFFFu});
  box.message.AddLetter("い", {.font = box.message.fontKey, .foreColour = 0xFFFFFFFFu});
  int updates = 0;
  while (box.waitMarkerLayout.visible == 0 && updates < 50) {
    EXPECT_EQ(box.message.IsComplete(), 0);
    box.Update();
    ++updates;
  }
  EXPECT_EQ(box.message.IsComplete(), 1);
  EXPECT_EQ(updates, 12);  // all revealed in the first, opaque after 11 more steps of 24
  const auto shown = Drawn([&] { box.Draw(); });
  EXPECT_EQ(TargetAt(shown, 145, 105).b, 77);
  box.Clear();
  // Clear hides the marker, and the next Update keeps it hidden on the emptied page.
  EXPECT_EQ(box.waitMarkerLayout.visible, 0);
  box.Update();
  EXPECT_EQ(box.waitMarkerLayout.visible, 0);
  const auto cleared = Drawn([&] { box.Draw(); });
  // After Clear the marker is no longer drawn at (145, 105).
  EXPECT_TRUE(IsClear(TargetAt(cleared, 145, 105)));
}

TEST_F(TextBoxTest, TheVoiceEndIsHandedToTheConductorOnTheMainThreadOnce) {
  Platform::FakeClock clock(7000);
  TextBox& box = MakeBox("dialogue", 1);
  std::thread timer([&] { box.OnGain(0, -1); });
  timer.join();
  // OnGain(0, -1) from another thread only marks the voice as ended; nothing reaches the conductor
  // off the main thread.
  EXPECT_EQ(box.voiceEnded, 1);
  EXPECT_TRUE(conductor.voiceEndTimes.empty());
  clock.Advance(30);
  box.Update();  // also while the box is not shown
  box.Update();
  // Update hands over the time stamped when the notice came, 7000 and not 7030, and only once
  // across two updates.
  EXPECT_EQ(conductor.voiceEndTimes, std::vector<std::uint32_t>{7000});

  box.OnGain(100, 50);
  // Other gain values neither end a voice nor undo an end.
  EXPECT_EQ(box.voiceEnded, 1);  // an ended voice stays ended
  box.Clear();
  EXPECT_EQ(box.voiceEnded, 0);
  box.OnGain(100, 50);
  EXPECT_EQ(box.voiceEnded, 0);
  // The voice tag's failure ends the voice: a later end notice moves nothing.
  box.voiceEnded = 1;
  box.OnGain(0, -1);
  box.Update();
  // With voiceEnded already set by hand, the end notice adds no second hand-over.
  EXPECT_EQ(conductor.voiceEndTimes.size(), 1u);
}

TEST_F(TextBoxTest, AnEndNoticeNotYetHandedOverIsForgottenWithThePage) {
  TextBox& box = MakeBox("dialogue", 1);
  box.OnGain(0, -1);
  box.Clear();
  box.Update();
  // Clear drops the pending notice, so the conductor never hears of it.
  EXPECT_TRUE(conductor.voiceEndTimes.empty());
  EXPECT_EQ(box.voiceEnded, 0);
}

TEST_F(TextBoxTest, AWindowButtonsClickIsLeftToThePlayScreenAndASecondPressWaitsForTheFirst) {
  TextBox& box = MakeBox("dialogue", 1);
  box.ShowNow();
  box.alpha = 255;
  DrawFrame([&] { box.Draw(); });  // the buttons take the box's opacity
  box.Update();
  Controls::Button& save = ButtonAt(box, 1);
  Controls::Button& autoButton = ButtonAt(box, 3);
  auto click = [&](Controls::Button& button) {
    const Input::Point at{static_cast<int>(button.x) + 2, static_cast<int>(button.y) + 2};
    box.windowLayout.OnMouseMove(at);
    box.windowLayout.OnLButtonDown(at);
    box.windowLayout.OnLButtonUp(at);
  };
  click(save);
  // The first press stores a placeholder at once, so a second press sees a click already in
  // progress.
  EXPECT_EQ(scene->pending, "_diciding_");
  click(autoButton);
  // The auto press during the wait is dropped, and the save press is delivered after the updates.
  EXPECT_EQ(scene->pending, "_diciding_");
  for (int frame = 0; frame < 20; ++frame) box.Update();
  EXPECT_EQ(scene->pending, "tbD_SAVE");

  scene->pending.clear();
  scene->playScreen = false;
  click(save);
  for (int frame = 0; frame < 20; ++frame) box.Update();
  // Without a play screen there is no pending slot, so the click is lost.
  EXPECT_EQ(scene->pending, "");
}

TEST_F(TextBoxTest, ButtonsAreFoundByNameAndTheJumpButtonFollowsTheOptionAndTheLock) {
  TextBox& box = MakeBox("dialogue", 1);
  EXPECT_EQ(box.FindButton("tbD_SAVE"), &ButtonAt(box, 1));
  EXPECT_EQ(box.FindButton("mark_normal"), nullptr);
  // Lookups are case-sensitive and find only buttons, not marks.
  EXPECT_EQ(box.FindButton("tbd_save"), nullptr);
  struct Case {
    int jumpmode, jumpLocked, enabled, jump;
  };
  for (const Case& c : {Case{1, 0, 1, 1}, Case{0, 0, 1, 0}, Case{1, 1, 1, 0}, Case{1, 0, 0, 1}, Case{0, 0, 0, 0}}) {
    Variable::Preference::GetInstance()->jumpmode = c.jumpmode;
    Variable::PlayData::GetInstance()->jumpLocked = c.jumpLocked;
    box.SetButtonsEnabled(c.enabled);
    EXPECT_EQ(Enabled(box), (std::vector<int>{c.enabled, c.jump, c.enabled, c.enabled, c.enabled}))
        << c.jumpmode << c.jumpLocked << c.enabled;
  }
  box.FindButton("tbU_SKIP")->SetSelected(1);
  box.FindButton("tbU_AUTO")->SetSelected(1);
  box.ResetSkipButton();
  // Each reset clears only its own button's selection.
  EXPECT_EQ(box.FindButton("tbU_SKIP")->selected, 0);
  EXPECT_EQ(box.FindButton("tbU_AUTO")->selected, 1);
  box.ResetAutoButton();
  EXPECT_EQ(box.FindButton("tbU_AUTO")->selected, 0);
}

TEST_F(TextBoxTest, MarksAreShownBySuffixAndOnlyTheMonologueBoxHasABackground) {
  TextBox& dialogue = MakeBox("dialogue", 1);
  TextBox& monologue = MakeBox("monologue", 0);
  dialogue.SetVisibleBySuffix("_auto", 1);
  dialogue.SetVisibleBySuffix("_normal", 0);
  // Only names ending in the suffix change: "_auto" reaches mark_auto but not mark_auto_on or
  // "auto".
  EXPECT_EQ(dialogue.windowLayout.Find("mark_auto")->visible, 1);
  EXPECT_EQ(dialogue.windowLayout.Find("mark_normal")->visible, 0);
  dialogue.SetVisibleBySuffix("_auto", 0);
  EXPECT_EQ(dialogue.windowLayout.Find("mark_auto")->visible, 0);
  EXPECT_EQ(dialogue.windowLayout.Find("mark_auto_on")->visible, 1);
  EXPECT_EQ(dialogue.windowLayout.Find("auto")->visible, 1);
  dialogue.SetMonologueBaseVisible(0);
  // The monologue base is hidden only for the monologue box; other boxes ignore the call.
  EXPECT_EQ(dialogue.windowLayout.Find("monologue_base")->visible, 1);
  monologue.SetMonologueBaseVisible(0);
  EXPECT_EQ(monologue.windowLayout.Find("monologue_base")->visible, 0);
}

TEST_F(TextBoxTest, LinksReactOnceTheirLetterIsRevealedAndShowTheHand) {
  TextBox& box = MakeBox("dialogue", 1);
  box.ShowNow();
  box.message.x = 40.0f;
  box.message.y = 420.0f;
  box.AddLinkRect(0, 0, 24, 32, 0);  // no glossary word open: no link
  // Without an open glossary word, no link is made.
  EXPECT_TRUE(box.links.empty());
  box.tipName = "TIPS_青";
  for (int i = 0; i < 13; ++i) AddBoardLetter(box.message, 24 * i, 0, 24, 32);
  for (int position = 10; position <= 12; ++position) box.AddLinkForLetter(position);
  // Position 13 has no letter, so it adds no link.
  box.AddLinkForLetter(13);
  ASSERT_EQ(box.links.size(), 3u);
  const TextBox::Link& first = *box.links.at(10);
  EXPECT_EQ(first.tipName, "TIPS_青");
  // Letter 10 sits at 24 x 10 = 240, plus the message's x of 40, giving 280 to 304; top is the
  // message's y of 420.
  EXPECT_EQ((std::vector<int>{first.left, first.top, first.right, first.bottom}),
            (std::vector<int>{280, 420, 304, 444}));
  box.tipName = "other";
  // A second link for a position already taken is ignored.
  box.AddLinkRect(0, 0, 1, 1, 10);  // the first link of a position stays
  EXPECT_EQ(box.links.at(10)->tipName, "TIPS_青");

  auto& cursor = *Input::MouseDecorater::GetInstance();
  struct Case {
    int revealed, x;
    const char* hit;
  };
  for (const Case& c : {Case{9, 281, nullptr}, Case{10, 281, "10"}, Case{10, 305, nullptr}, Case{12, 305, "11"},
                        Case{12, 303, "10"}, Case{12, 340, "12"}, Case{13, 376, nullptr}}) {
    box.message.revealed = c.revealed;
    cursor.state = Input::Arrow;
    TextBox::Link* hit = box.HitTestLinks({c.x, 430});
    EXPECT_EQ(hit, c.hit ? box.links.at(std::stoi(c.hit)).get() : nullptr) << c.revealed << " " << c.x;
    EXPECT_EQ(cursor.state, c.hit ? Input::Hand : Input::Arrow);
  }
  EXPECT_EQ(box.HitTestLinks({281, 443}), box.links.at(10).get());
  EXPECT_EQ(box.HitTestLinks({281, 444}), nullptr);

  box.state = Objects::Opening;
  cursor.state = Input::Hand;
  EXPECT_EQ(box.HitTestLinks({281, 430}), nullptr);
  // When the box is not Shown, hit testing finds nothing and leaves the cursor as it was.
  EXPECT_EQ(cursor.state, Input::Hand);  // left alone while the box is not shown
  box.Clear();
  EXPECT_TRUE(box.links.empty());
  // Clear drops the links and the open glossary word.
  EXPECT_TRUE(box.tipName.empty());
}

}  // namespace
