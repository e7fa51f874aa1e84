#include <gtest/gtest.h>

#include <string>

#include "game/scenes/GameScreensTest.h"
#include "game/scenes/NameEntryScene.h"
#include "game/scenes/ScenarioSelectScene.h"
#include "input/KeyCode.h"
#include "platform/window/MainWindow.h"
#include "platform/window/Window.h"

namespace {

using namespace GameScreensTest;

// tools/orvtools/sampletitle.py: the fields and buttons of the layout "Nameentry".
constexpr Spot kField1{500, 190}, kField2{500, 310}, kOk1{760, 190}, kReset1{840, 190}, kOk2{760, 310},
    kReset2{840, 310}, kDecide{512, 420};
// The fields' tops: each field 28 high, level with its 40-high buttons at y 170 and 290.
constexpr int kField1Top = 176, kField2Top = 296;

enum class Action { ClickField1, ClickField2, Ok1, Ok2, Reset1, Reset2, Enter, Decide };

struct FieldMove {
  const char* what;
  const char* family;
  const char* first;
  int active;  // 1 the family field, 2 the first-name field
  Action action;
  int familyActive, firstActive;
  const char* familyAfter;
  const char* firstAfter;
};

class NameEntrySceneEndToEndTest : public GameScreenTest<Scenes::NameEntryScene> {
protected:
  static void SetUpTestSuite() { BuildGame("name-entry-game", kGame); }
  Controls::TextEdit& Family() { return screen->familyNameEdit; }
  Controls::TextEdit& First() { return screen->firstNameEdit; }
  void Fill(Controls::TextEdit& field, const std::string& text) {
    Controls::TextEdit& other = &field == &Family() ? First() : Family();
    field.focused = 1;
    other.focused = 0;
    field.content.Clear();
    Type(text);
  }
  void Act(Action action) {
    switch (action) {
      case Action::ClickField1: ClickAt(kField1.x, kField1.y); break;
      case Action::ClickField2: ClickAt(kField2.x, kField2.y); break;
      case Action::Ok1: ClickSpot(kOk1); break;
      case Action::Ok2: ClickSpot(kOk2); break;
      case Action::Reset1: ClickSpot(kReset1); break;
      case Action::Reset2: ClickSpot(kReset2); break;
      case Action::Enter:
        harness->input->PressKey(Input::kKeyEnter);
        Frames(1);
        harness->input->ReleaseKey(Input::kKeyEnter);
        Frames(1);
        break;
      case Action::Decide: ClickSpot(kDecide); break;
    }
  }
};

TEST_F(NameEntrySceneEndToEndTest, TheFieldsMoveAsTheButtonsKeysAndClicksSay) {
  const FieldMove moves[] = {
      {"click on field 1", "", "", 2, Action::ClickField1, 1, 0, "", ""},
      {"click on field 2", "", "", 1, Action::ClickField2, 0, 1, "", ""},
      {"ok 1, first name empty", "Ao", "", 1, Action::Ok1, 0, 1, "Ao", ""},
      {"ok 1, first name typed", "Ao", "Mi", 1, Action::Ok1, 0, 0, "Ao", "Mi"},
      {"ok 2", "Ao", "Mi", 2, Action::Ok2, 0, 0, "Ao", "Mi"},
      {"reset 1", "Ao", "Mi", 2, Action::Reset1, 1, 0, "", "Mi"},
      {"reset 2", "Ao", "Mi", 1, Action::Reset2, 0, 1, "Ao", ""},
      {"Enter in a typed family name", "Ao", "", 1, Action::Enter, 0, 1, "Ao", ""},
      {"Enter in an empty family name", "", "", 1, Action::Enter, 1, 0, "", ""},
      {"Enter in a typed first name", "", "Mi", 2, Action::Enter, 0, 0, "", "Mi"},
      {"decide, family name empty", "", "Mi", 2, Action::Decide, 1, 0, "", "Mi"},
      {"decide, first name empty", "Ao", "", 1, Action::Decide, 0, 1, "Ao", ""},
  };
  Open("NameEntryScene");
  EXPECT_EQ(Family().focused, 1);
  EXPECT_EQ(First().focused, 0);
  for (const FieldMove& move : moves) {
    SCOPED_TRACE(move.what);
    Fill(Family(), move.family);
    Fill(First(), move.first);
    Family().focused = move.active == 1 ? 1 : 0;
    First().focused = move.active == 2 ? 1 : 0;
    Act(move.action);
    EXPECT_EQ(Family().focused, move.familyActive);
    EXPECT_EQ(First().focused, move.firstActive);
    EXPECT_EQ(Family().content.text, move.familyAfter);
    EXPECT_EQ(First().content.text, move.firstAfter);
    EXPECT_TRUE(Current());
  }
}

TEST_F(NameEntrySceneEndToEndTest, DecidingWithBothFieldsEmptyOnlyActivatesTheFamilyName) {
  Open("NameEntryScene");
  First().focused = 1;
  Family().focused = 0;
  ClickSpot(kDecide);
  EXPECT_TRUE(Current());
  EXPECT_EQ(Family().focused, 1);
  EXPECT_EQ(First().focused, 0);
  EXPECT_FALSE(Loaded("S_se_decide"));
}

TEST_F(NameEntrySceneEndToEndTest, TheNamesGoIntoThePlayAndStayTypedWhenTheRouteChoiceGoesBack) {
  Open("NameEntryScene");
  Fill(Family(), "Aoi");
  Fill(First(), "Mina");
  Shoot("name-entry");
  ClickAt(kDecide.x, kDecide.y);
  EXPECT_TRUE(WaitFor([] { return Loaded("S_se_decide"); }, 30));
  Frames(20);
  ASSERT_NE(dynamic_cast<Scenes::ScenarioSelectScene*>(Manager().currentScene), nullptr);
  EXPECT_EQ(Play().familyName, "Aoi");
  EXPECT_EQ(Play().firstName, "Mina");
  EXPECT_EQ(System().GetString("lastfamilyname"), "Aoi");
  EXPECT_EQ(System().GetString("lastfirstname"), "Mina");

  Back();
  ASSERT_TRUE(Current());
  EXPECT_EQ(Family().content.text, "Aoi");
  EXPECT_EQ(First().content.text, "Mina");
  Fill(First(), "Rin");
  ClickSpot(kDecide);
  EXPECT_NE(dynamic_cast<Scenes::ScenarioSelectScene*>(Manager().currentScene), nullptr);
  EXPECT_EQ(Play().firstName, "Rin");
  EXPECT_EQ(System().GetString("lastfirstname"), "Rin");
}

TEST_F(NameEntrySceneEndToEndTest, TheInputMethodComposesAtTheActiveField) {
  Open("NameEntryScene");
  Platform::Window& window = Platform::MainWindow()->GetWindow();
  int width = 0, height = 0;
  window.GetClientSize(width, height);
  ASSERT_EQ(width, 1024);
  ASSERT_EQ(height, 576);
  int x = 0, y = 0, w = 0, h = 0;
  window.GetInputMethodRect(x, y, w, h);
  EXPECT_EQ(x, 312);
  EXPECT_EQ(y, kField1Top);
  EXPECT_EQ(w, Family().width);
  EXPECT_EQ(h, Family().height);
  ClickAt(kField2.x, kField2.y);
  window.GetInputMethodRect(x, y, w, h);
  EXPECT_EQ(x, 312);
  EXPECT_EQ(y, kField2Top);
}

}  // namespace
