#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "harness/SceneGameTest.h"
#include "io/DataBaseManager.h"
#include "io/FileManager.h"
#include "scenes/Scene.h"
#include "scenes/SceneManager.h"
#include "sqlite/Connection.h"
#include "support/ScreenPixels.h"
#include "util/TextUtility.h"

// The fixture of the screens (options, glossary, galleries, the backlog's kind): the
// sample game with its screens, one opened headless over an empty home screen the way a
// menu button pushes it, with the clicks and screen pixels of `SceneGameTest`. Needs
// nothing else linked: the home screen registers when the engine starts.
namespace ScreensTest {

using TestSupport::Rgb;

// The screen these tests start on; the opened screen goes back to it.
class HomeScene : public Scenes::Scene {};
inline constexpr const char* kHomeSceneName = "ScreensHomeScene";

// The sample game's settings, databases (with its voice switches), dialog, stage (whose
// character the voice gallery shows) and screens.
inline const char* const kBuildGame = R"(
import os, sys
sys.path.insert(0, sys.argv[1])
from orvtools import databases, sampledialog, samplegame, samplescreens, samplestage
out = sys.argv[2]
resource = os.path.dirname(samplegame.build_for_scene(out, "ScreensHomeScene"))
program = os.path.join(out, samplegame.PROGRAM)
databases.write_save_template(os.path.join(program, "savedata.qzed"), voices=samplegame.VOICES)
databases.write_game_database(os.path.join(program, "gamedata.qzed"), samplegame.GAME_CONTENT)
sampledialog.write(resource)
samplestage.write(resource)
samplescreens.write(resource)
)";

template <class Screen>
class ScreenTest : public SceneGameTest<HomeScene> {
protected:
  // The engine started on the home screen, on the suite's game unless told another.
  void StartEngine(int frames, const std::string& game = SceneGameTest<HomeScene>::folder) {
    Scenes::SceneRegistry::Register(kHomeSceneName, &Scenes::MakeScene<HomeScene>);
    SceneGameTest<HomeScene>::StartEngine(frames, game);
  }
  // Pushes the screen registered under `name` over the home screen and waits for it.
  void Open(const std::string& name) {
    StartEngine(2);
    Push(name);
  }
  void Push(const std::string& name) {
    auto* manager = Scenes::SceneManager::GetInstance();
    manager->PushScene(manager->CreateScene(name), scene);
    screen = dynamic_cast<Screen*>(manager->currentScene);
    ASSERT_NE(screen, nullptr);
    Frames(20);  // past the screen-change fade
  }
  // Each test starts from the save database's template.
  void TearDown() override {
    const std::string saveFolder =
        harness ? Utility::ToUtf8(IO::FileManager::GetInstance()->GetPath(IO::Save)) : std::string();
    SceneGameTest<HomeScene>::TearDown();
    std::error_code ignored;
    if (!saveFolder.empty()) std::filesystem::remove_all(saveFolder, ignored);
  }
  // From now on the game database is a copy in memory changed by `sql`: rows the sample
  // game does not ship, read by the next screen opened.
  static void EditGameData(const std::string& sql) {
    auto& gameData = IO::DataBaseManager::GetInstance()->gameData;
    SQLite::Connection copy;
    ASSERT_TRUE(copy.Open(":memory:") && copy.CopyFrom(gameData));
    gameData.Close();
    ASSERT_TRUE(gameData.Open(":memory:") && gameData.CopyFrom(copy));
    ASSERT_TRUE(gameData.Execute(sql.c_str())) << gameData.LastError();
  }
  // Buttons with the zoom effect click after it.
  void ClickAndSettle(int x, int y) {
    ClickAt(x, y);
    Frames(20);
  }
  static Scenes::SceneManager& Manager() { return *Scenes::SceneManager::GetInstance(); }
  bool Current() const { return Manager().currentScene == screen; }
  std::string DialogName() const { return Manager().dialog ? Manager().dialog->GetName() : std::string(); }
  // Answers the open dialog with the sample game's "adv_yes" or "adv_no".
  void Answer(bool yes) {
    Frames(10);
    ClickAt(yes ? 412 : 612, 354);
    Frames(20);
  }

  // A button's place on the screen.
  struct Place {
    int x, y, width, height;
  };
  // What a button shows: the colours of its place, whatever its word says.
  std::set<Rgb> Look(const Place& place) {
    std::set<Rgb> colours;
    for (int y = place.y; y < place.y + place.height; ++y)
      for (int x = place.x; x < place.x + place.width; ++x) colours.insert(this->At(x, y));
    return colours;
  }
  void Point(const Place& place) { this->MoveTo(place.x + place.width / 2, place.y + place.height / 2); }
  // The pointer's look stands apart: a button under the pointer looks neither as it does
  // without it nor as the chosen button `chosen` does, and the chosen one under the pointer
  // does not look as it does without it. `away` is a point on no button.
  void ExpectPointerLookOfItsOwn(const Place& chosen, const Place& other, Input::Point away) {
    this->MoveTo(away.x, away.y);
    const std::set<Rgb> chosenLook = Look(chosen), restingLook = Look(other);
    ASSERT_NE(chosenLook, restingLook) << "the chosen button is not shown chosen";
    Point(other);
    const std::set<Rgb> pointedLook = Look(other);
    EXPECT_TRUE(pointedLook != chosenLook) << "the button under the pointer looks chosen";
    EXPECT_TRUE(pointedLook != restingLook) << "the button under the pointer looks as without it";
    Point(chosen);
    EXPECT_TRUE(Look(chosen) != chosenLook) << "the chosen button under the pointer looks as without it";
  }

  Screen* screen = nullptr;
};

}  // namespace ScreensTest
