#pragma once
#include <gtest/gtest.h>

#include <filesystem>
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

  Screen* screen = nullptr;
};

}  // namespace ScreensTest
