#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "audio/SoundManager.h"
#include "game/WVTScenarioScene.h"
#include "harness/SampleGame.h"
#include "io/DataBaseManager.h"
#include "platform/window/EventPump.h"
#include "objects/TextBox.h"
#include "scenario/StateId.h"
#include "scenes/ScenarioScene.h"
#include "harness/ScreenGameTest.h"
#include "support/Typing.h"
#include "variables/PlayData.h"
#include "variables/Preference.h"
#include "variables/SystemVariableManager.h"
#include "variables/VariableManager.h"

// The game's own screens (title, name entry, route choice, save and load, quick load,
// status) on the sample game, opened headless over an empty home screen or a play screen
// the way their buttons open them, with clicks, typing and screen pixels.
namespace GameScreensTest {

using ScreensTest::Rgb;

// The sample game, its first scene the home screen.
inline constexpr SampleGameScript kGame{R"(
import os, sys
sys.path.insert(0, sys.argv[1])
from orvtools import samplegame, settingsfile
program = os.path.join(sys.argv[2], samplegame.PROGRAM)
tree = samplegame.settings()
tree["System"]["StartSceneName"] = "ScreensHomeScene"
tree["System"]["CompanyName"] = os.path.basename(sys.argv[2])
settingsfile.write(program, tree)
)"};

// tools/orvtools/sampletitle.py: where the buttons of the screens are.
struct Spot {
  int x, y;
};
inline Spot TitleButton(int row) { return {512, 285 + 54 * row}; }
constexpr int kStart = 0, kLoad = 1, kConfig = 2, kSpecial = 3, kQuit = 4;
// The play screen's menu buttons.
constexpr int kMenuSave = 0, kMenuLoad = 1, kMenuStatus = 4, kMenuQuickSave = 6, kMenuQuickLoad = 7;
inline constexpr Spot kBack{918, 536};
inline Spot RouteButton(int route) { return {512, 178 + 80 * (route - 1)}; }
inline Spot SavePanel(int n) { return {32 + 492 * ((n - 1) % 2) + 300, 60 + 88 * ((n - 1) / 2) + 40}; }
inline Spot PageButton(int n) { return {220 + 44 * (n - 1), 520}; }
inline Spot QuickRow(int n) { return {600, 60 + 52 * (n - 1) + 22}; }

// tools/orvtools/sampletitle.py: the digits of the sheets, and the signs between a date's
// digits, 5 x 7 cells of `scale` pixels each, light on a dark ground in the middle of their
// glyph cells.
inline constexpr const char* kDigits[10][7] = {
    {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."},
    {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."},
    {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"},
    {"####.", "....#", "....#", ".###.", "....#", "....#", "####."},
    {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."},
    {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."},
    {".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."},
    {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."},
    {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."},
    {".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."},
};
struct DateSign {
  char sign;
  const char* rows[7];
};
inline constexpr DateSign kDateSigns[] = {
    {'/', {"....#", "....#", "...#.", "..#..", ".#...", "#....", "#...."}},
    {':', {".....", "..#..", "..#..", ".....", "..#..", "..#..", "....."}},
};

// "YYYY/MM/DD hh:mm" of a save time's twelve digits "YYYYMMDDhhmm", a glyph each.
inline constexpr int kDateGlyphs = 16;
inline std::string ReadableDate(const std::string& digits) {
  return digits.substr(0, 4) + "/" + digits.substr(4, 2) + "/" + digits.substr(6, 2) + " " + digits.substr(8, 2) +
         ":" + digits.substr(10, 2);
}

// Each suite builds its game under a name of its own (`BuildGame(name, kGame)`): the name
// is also the company name under which the game keeps its saves.
template <class Screen>
class GameScreenTest : public ScreensTest::ScreenTest<Screen> {
protected:
  // A new play screen current on the script, its first page shown.
  Scenes::ScenarioScene* StartPlay(const std::string& script = "sample") {
    auto* play = dynamic_cast<Scenes::ScenarioScene*>(MakeSceneCurrent(Scenes::WVTScenarioScene::kSceneName));
    EXPECT_NE(play, nullptr);
    if (!play) return nullptr;
    play->conductor.Start(script);
    EXPECT_TRUE(PageShown(*play));
    return play;
  }
  // Runs until the play screen's page is shown whole.
  bool PageShown(Scenes::ScenarioScene& play) {
    return WaitFor([&play] {
      Objects::TextBox* box = play.GetCurrentTextBox();
      return play.conductor.stateId == Scenario::StateId::TextWait && box && box->state == Objects::Shown &&
             box->message.IsComplete() == 1;
    });
  }
  // A button of the play screen's text box (tools/orvtools/samplemenu.py), once its zoom
  // has played.
  void ClickMenu(Scenes::ScenarioScene& play, int index) {
    this->ClickAt(184 + 70 * index + 32, 560);
    this->harness->RunUntil([&play] { return play.pendingMenuButton.empty(); }, 60);
    this->MoveTo(500, 300);
    this->Frames(20);
  }
  // The current scene becomes the screen under test when it is of its kind.
  bool TakeCurrent() {
    this->screen = dynamic_cast<Screen*>(this->Manager().currentScene);
    return this->screen != nullptr;
  }
  void ClickSpot(Spot spot) { this->ClickAndSettle(spot.x, spot.y); }
  // The screen's back button, then past the screen-change fade to the screen beneath.
  void Back() {
    ClickSpot(kBack);
    this->Frames(20);
  }
  // Letters typed on the keyboard, as the window reports them, a frame each.
  void Type(const std::string& text) {
    for (char c : text) {
      TestSupport::QueueTyped(c);
      this->Frames(1);
    }
  }
  bool WaitFor(const std::function<bool()>& condition, int frames = 600) {
    const bool met = this->harness->RunUntil(condition, frames);
    this->Frames(1);
    return met;
  }
  // The lines of the log that hold `text`.
  int LinesHolding(const std::string& text) const {
    int count = 0;
    for (const std::string& line : this->harness->log.Lines()) count += line.find(text) != std::string::npos;
    return count;
  }
  static Audio::SoundManager& Sounds() { return *Audio::SoundManager::GetInstance(); }
  static bool Loaded(const std::string& sound) { return Sounds().GetSound(sound) != nullptr; }
  static Variable::PlayData& Play() { return *Variable::PlayData::GetInstance(); }
  static Variable::Preference& Options() { return *Variable::Preference::GetInstance(); }
  static Variable::SystemVariableManager& System() { return *Variable::SystemVariableManager::GetInstance(); }
  static Variable::VariableManager& Variables() { return *Variable::VariableManager::GetInstance(); }
  static SQLite::Connection& SaveData() { return IO::DataBaseManager::GetInstance()->saveData; }
  // The digit drawn in the glyph cell at (left, top) of the screen, or -1 for a blank or
  // anything else.
  int DigitAt(int left, int top, int cellWidth, int cellHeight, int scale = 1) {
    const char glyph = GlyphAt(left, top, cellWidth, cellHeight, scale);
    return glyph >= '0' && glyph <= '9' ? glyph - '0' : -1;
  }
  // The digit or date sign drawn in the glyph cell at (left, top) of the screen; ' ' for a
  // cell without a light pixel, '?' for anything else.
  char GlyphAt(int left, int top, int cellWidth, int cellHeight, int scale = 1) {
    const int x0 = left + (cellWidth - 5 * scale) / 2, y0 = top + (cellHeight - 7 * scale) / 2;
    bool inked = false;
    const auto drawn = [&](const char* const(&rows)[7]) {
      bool same = true;
      for (int row = 0; row < 7; ++row)
        for (int column = 0; column < 5; ++column) {
          const Rgb c = this->At(x0 + column * scale + scale / 2, y0 + row * scale + scale / 2);
          inked = inked || c.r + c.g + c.b > 384;
          same = same && (c.r + c.g + c.b > 384) == (rows[row][column] == '#');
        }
      return same;
    };
    for (int digit = 0; digit < 10; ++digit)
      if (drawn(kDigits[digit])) return static_cast<char>('0' + digit);
    for (const DateSign& sign : kDateSigns)
      if (drawn(sign.rows)) return sign.sign;
    return inked ? '?' : ' ';
  }
  // The glyphs of `count` cells side by side from (left, top).
  std::string GlyphsAt(int left, int top, int cellWidth, int cellHeight, int count) {
    std::string shown;
    for (int i = 0; i < count; ++i) shown += GlyphAt(left + cellWidth * i, top, cellWidth, cellHeight);
    return shown;
  }
};

}  // namespace GameScreensTest
