/*
 * Builds a sample game once with a Python script, then starts the engine on a scene holding a
 * choice list, a name field, and optionally a dialog and a looping movie. The harness drives it
 * with keys, mouse and input-method events. Tests check screen pixels and the scene's fields.
 * While a dialog exists it alone receives mouse events; once it has a result, that result is
 * logged as "name result" and the dialog is dropped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "controls/TextEdit.h"
#include "harness/SceneGameTest.h"
#include "input/KeyCode.h"
#include "io/FileManager.h"
#include "objects/Dialog.h"
#include "objects/MovieBoard.h"
#include "objects/SelectObject.h"
#include "platform/window/EventPump.h"
#include "scenes/Scene.h"
#include "support/MovieFixtures.h"
#include "variables/Preference.h"

namespace {

// The sample game's settings with the content fixtures (the choice lists, "Dialog" and the
// name field's "UI/textedit.png") and the test pattern as the movie "pattern".
const char* const kBuildGame = R"(
import os, sys
sys.path.insert(0, sys.argv[1])
import make_content_fixtures as content
from orvtools import movies, samplegame
samplegame.build_for_scene(sys.argv[2], "ChoiceTestScene")
resource = os.path.join(sys.argv[2], "Resource")
content.main_into(resource)
os.makedirs(os.path.join(resource, "Movie"), exist_ok=True)
movies.pattern(os.path.join(resource, "Movie", "pattern.dat"))
)";

// A screen as the play screen and the name entry build theirs: a movie in the background,
// a choice list, a name field and a dialog that takes the mouse while it is open. The
// dialog is answered the way the scene manager will hand the answer over: polled after
// its update and closed once answered.
class ChoiceTestScene : public Scenes::Scene {
public:
  void Initialize() override {
    Scene::Initialize();
    list.Initialize();
    // The field sits at (300, 480), which is why InkInField scans rows 482 to 517 from x 300.
    field.x = 300;
    field.y = 480;
    field.Initialize();
  }
  void Release() override {
    field.Release();
    Scene::Release();
  }
  void Update() override {
    if (movie) movie->Update();
    list.Update();
    field.Update();
    // Order matters: the movie, list and field update before the dialog. The answer is read only
    // after the dialog's own update of this frame.
    if (!dialog) return;
    dialog->Update();
    if (dialog->result == Objects::Dialog::kDialogNone) return;
    answers.push_back(dialog->name + " " + std::to_string(dialog->result));
    // Dropping the dialog here means the next mouse event goes to the list and field again.
    dialog.reset();
  }
  void Render() override {
    if (movie) movie->Draw();
    list.Draw();
    field.Draw();
    if (dialog) dialog->Draw();
  }
  void OnKeyDown(std::int32_t key) override { list.OnKeyDown(key); }
  void OnLButtonDown(const Input::Point& at) override {
    // The early return gives the event to the dialog alone; the list and field see no clicks while
    // it is open.
    if (dialog) return dialog->OnLButtonDown(at);
    list.OnLButtonDown(at);
    field.OnLButtonDown(at);
  }
  void OnLButtonUp(const Input::Point& at) override {
    if (dialog) return dialog->OnLButtonUp(at);
    list.OnLButtonUp(at);
  }
  void OnMouseMove(const Input::Point& at) override {
    if (dialog) return dialog->OnMouseMove(at);
    list.OnMouseMove(at);
  }

  void OpenDialog(const std::string& name, const std::string& message) {
    dialog = std::make_unique<Objects::Dialog>();
    dialog->Show(name, message);
  }
  void PlayMovie(const std::string& name) {
    movie = std::make_unique<Objects::MovieBoard>();
    movie->Open(IO::FileManager::GetInstance()->GetPath(IO::Movie) + name);
    movie->loop = 1;
    // Run is reached only when Open produced a board; the movie test asserts that board is
    // non-null.
    if (movie->board) movie->renderer.mediaControl->Run();
  }

  Objects::SelectObject list;
  Controls::TextEdit field;
  std::unique_ptr<Objects::Dialog> dialog;
  std::unique_ptr<Objects::MovieBoard> movie;
  std::vector<std::string> answers;
};

// Registered under the same name that the build script passes to build_for_scene.
ORVANE_REGISTER(Scenes::SceneRegistrar, "ChoiceTestScene", &Scenes::MakeScene<ChoiceTestScene>);

using TestSupport::Rgb;

// These are the colours of a choice box's left edge at x 110; kChoiceHover appears only under the
// mouse pointer.
constexpr Rgb kChoiceNormal{40, 40, 120}, kChoiceHover{80, 160, 80};
constexpr Rgb kFieldBase{250, 250, 235};
// These key codes are queued alongside the text each key types.
constexpr int kKeyA = 0x1E, kKeyB = 0x30, kKeyC = 0x2E, kKeySlash = 0x35;

class ChoiceDialogEndToEndTest : public SceneGameTest<ChoiceTestScene> {
protected:
  static void SetUpTestSuite() { BuildGame("choice-game", kBuildGame); }
  // The engine starts anew for each test; the game files are built once for the suite.
  void SetUp() override { StartEngine(2); }

  // Press and release fall in separate frames, so each is seen as its own event.
  void Key(int code) {
    harness->input->PressKey(code);
    Frames(1);
    harness->input->ReleaseKey(code);
    Frames(1);
  }
  // The brightest red of the glyphs over choice box `box` (from 0).
  int ChoiceTextBrightness(int box) {
    int brightest = 0;
    // Box b covers rows 104+60b to 135+60b, so box 1 spans rows 164 to 195 and columns 120 to 289.
    for (int y = 104 + 60 * box; y < 136 + 60 * box; ++y)
      for (int x = 120; x < 290; ++x) brightest = std::max(brightest, At(x, y).r);
    return brightest;
  }
  int HighlightedChoice() {
    int highlighted = -1;
    for (int box = 0; box < 3; ++box)
      if (ChoiceTextBrightness(box) > 230) highlighted = highlighted == -1 ? box : -2;
    return highlighted;
  }
  // Pixels of the name field's area that are not its background.
  int InkInField(int left, int right) {
    int ink = 0;
    for (int y = 482; y < 518; ++y)
      for (int x = left; x < right; ++x) ink += At(x, y) == kFieldBase ? 0 : 1;
    return ink;
  }
  static void TypeKey(int keyCode, const char* text) {
    Platform::EventPump::QueueKeyDown(keyCode);
    Platform::EventPump::QueueText(text);
  }
  // Input-method text is UTF-8, whatever the literals of the engine are.
  static const char* Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }
  // The length is in characters, 3 for やまだ, not in UTF-8 bytes.
  static void Editing(const char* utf8, int length) { Platform::EventPump::QueueComposition(utf8, 0, length); }
  static void Committed(const char* utf8) { Platform::EventPump::QueueText(utf8); }

};

}  // namespace

TEST_F(ChoiceDialogEndToEndTest, AThreeChoiceListIsAnsweredByKeys) {
  scene->list.SetChoices({"はい", "いいえ", "たぶん"});
  // The list is still fading in, so this press changes nothing; 26 frames later it is Waiting.
  Key(Input::kKeyDown);  // still fading in: ignored
  Frames(26);
  ASSERT_EQ(scene->list.state, Objects::SelectObject::Waiting);
  // Every box edge keeps the normal colour; the keyboard highlight shows only as brighter text.
  for (int box = 0; box < 3; ++box) EXPECT_EQ(At(110, 115 + 60 * box), kChoiceNormal) << box;
  EXPECT_EQ(HighlightedChoice(), 0);

  Key(Input::kKeyDown);
  EXPECT_EQ(HighlightedChoice(), 1);
  Key(Input::kKeyDown);
  Key(Input::kKeyDown);  // past the last: the first
  EXPECT_EQ(HighlightedChoice(), 0);
  Key(Input::kKeyUp);  // before the first: the last
  EXPECT_EQ(HighlightedChoice(), 2);
  Key(Input::kKeyEnter);
  Frames(30);
  EXPECT_EQ(scene->list.state, Objects::SelectObject::Finished);
  EXPECT_EQ(scene->list.chosenIndex, 2);
  // After the choice the first box's edge no longer has the normal colour.
  EXPECT_NE(At(110, 115), kChoiceNormal);
}

TEST_F(ChoiceDialogEndToEndTest, AThreeChoiceListIsAnsweredByTheMouse) {
  scene->list.SetChoices({"はい", "いいえ", "たぶん"});
  Frames(30);
  // y 175 lies in box 1, rows 164 to 195; the click at y 235 lies in box 2.
  harness->input->MoveCursor(150, 175);
  Frames(2);
  EXPECT_EQ(At(110, 175), kChoiceHover);
  EXPECT_EQ(At(110, 115), kChoiceNormal);
  EXPECT_EQ(HighlightedChoice(), 1);
  ClickAt(150, 235);
  Frames(30);
  EXPECT_EQ(scene->list.state, Objects::SelectObject::Finished);
  EXPECT_EQ(scene->list.chosenIndex, 2);
}

TEST_F(ChoiceDialogEndToEndTest, ADialogIsAnsweredWithTheCursorMovedOntoYes) {
  // With this setting, opening the dialog moves the cursor to (460, 320), so a click there without
  // moving answers it.
  Variable::Preference::GetInstance()->cursorautomode = 1;
  const Rgb before = At(900, 40);
  scene->OpenDialog("Title", "タイトルに戻りますか？");
  EXPECT_EQ(harness->input->cursorX, 460);
  EXPECT_EQ(harness->input->cursorY, 320);
  Frames(2);
  const Rgb veiled = At(900, 40);
  // The veil halves the background's brightness, within 2.
  EXPECT_NEAR(veiled.r, before.r / 2, 2);
  EXPECT_NEAR(veiled.g, before.g / 2, 2);
  EXPECT_EQ(At(405, 305), (Rgb{200, 120, 40}));  // "adv_yes" over the veil

  // Pressed and released where the cursor was put.
  harness->input->PressButton(0);
  Frames(1);
  harness->input->ReleaseButton(0);
  // After 15 frames the dialog has no answer yet, and after 2 more it has answered 2. Its veil is
  // gone again.
  Frames(14);
  EXPECT_TRUE(scene->answers.empty());
  Frames(2);
  EXPECT_EQ(scene->answers, std::vector<std::string>{"Title 2"});
  EXPECT_EQ(At(900, 40), before);
}

// A tap or a click quicker than a frame, pressed and released between two frames, counts as
// a slower one does.
TEST_F(ChoiceDialogEndToEndTest, QuickTapsAndClicksAreNotLost) {
  scene->list.SetChoices({"はい", "いいえ", "たぶん"});
  Frames(26);
  ASSERT_EQ(scene->list.state, Objects::SelectObject::Waiting);
  // Press and release land between the same two frames, yet the move still counts.
  harness->input->PressKey(Input::kKeyDown);
  harness->input->ReleaseKey(Input::kKeyDown);
  Frames(2);
  EXPECT_EQ(HighlightedChoice(), 1);
  harness->input->PressKey(Input::kKeyEnter);
  harness->input->ReleaseKey(Input::kKeyEnter);
  Frames(30);
  EXPECT_EQ(scene->list.state, Objects::SelectObject::Finished);
  EXPECT_EQ(scene->list.chosenIndex, 1);

  Variable::Preference::GetInstance()->cursorautomode = 1;
  scene->OpenDialog("Title", "タイトルに戻りますか？");
  Frames(2);
  harness->input->PressButton(0);
  harness->input->ReleaseButton(0);
  Frames(16);
  EXPECT_EQ(scene->answers, std::vector<std::string>{"Title 2"});
}

TEST_F(ChoiceDialogEndToEndTest, ANameIsTypedWithTheInputMethodsComposition) {
  const int emptyField = InkInField(300, 700);
  TypeKey(kKeyA, "A");
  Frames(1);
  EXPECT_EQ(scene->field.content.text, "A");
  const int oneLetter = InkInField(300, 700);
  EXPECT_GT(oneLetter, emptyField + 20);

  Editing(Utf8(u8"やまだ"), 3);
  Frames(1);
  EXPECT_EQ(scene->field.composing, 1);
  // The composition is drawn before it is committed, adding over 60 ink pixels.
  EXPECT_GT(InkInField(300, 700), oneLetter + 60);  // the composition drawn in place
  Editing(Utf8(u8"山田"), 2);
  Committed(Utf8(u8"山田"));
  Frames(1);
  EXPECT_EQ(scene->field.composing, 0);
  EXPECT_EQ(scene->field.content.text, "A山田");
  EXPECT_GT(InkInField(300, 700), oneLetter + 60);

  TypeKey(kKeySlash, "/");
  TypeKey(kKeyB, "b");
  TypeKey(kKeyC, "c");
  Frames(1);
  // The expected text shows the slash stored as "・".
  EXPECT_EQ(scene->field.content.text, "A山田・b");
}

TEST_F(ChoiceDialogEndToEndTest, AMovieBoardLoopsBehindTheStage) {
  scene->PlayMovie("pattern");
  ASSERT_NE(scene->movie->board, nullptr);
  auto near = [&](int x, int y, int r, int g, int b) {
    const Rgb c = At(x, y);
    return TestSupport::NearRgb(c.r, c.g, c.b, r, g, b);
  };
  auto quadrants = [&] {
    Frames(1);
    // Each quadrant of the 1024×576 pattern is probed for its colour, within NearRgb's tolerance.
    for (const auto& q : TestSupport::PatternQuadrants(1024, 576))
      if (!near(q.x, q.y, q.red, q.green, q.blue)) return false;
    return true;
  };
  auto black = [&] {
    Frames(1);
    return near(256, 144, 0, 0, 0) && near(768, 432, 0, 0, 0);
  };
  // Pattern, then black, then the pattern again shows the movie restarting after its end.
  ASSERT_TRUE(TestSupport::WaitUntil(quadrants));
  ASSERT_TRUE(TestSupport::WaitUntil(black));
  EXPECT_TRUE(TestSupport::WaitUntil(quadrants));
}
