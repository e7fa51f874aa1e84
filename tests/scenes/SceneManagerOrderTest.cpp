/*
 * Checks the order in which the scene manager starts and stops the start scene relative to the
 * engine's managers. AliveManagers lists the singletons that exist, in start-up order. OrderScene,
 * registered as the start scene, logs that list when it is made and when it is released. During
 * Initialize, StartUpProbe samples the list from main-thread hooks: clock reads, SQL statements on
 * each newly opened sqlite connection, and the creation of the registered order_probe command. The
 * test expects the samples to grow through prefixes of kEveryManager, the scene to be made only
 * after every manager exists, and Finalize to release the dialog and scene before any manager
 * goes.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "audio/SoundManager.h"
#include "debug/DebugManager.h"
#include "gamedata/EventGraphicManager.h"
#include "gamedata/TipsManager.h"
#include "graphics/TextureBoardManager.h"
#include "input/InputManager.h"
#include "input/MouseDecorater.h"
#include "io/DataBaseManager.h"
#include "io/SaveManager.h"
#include "scenario/AlreadyReadTextManager.h"
#include "platform/system/Clock.h"
#include "scenario/CommandManager.h"
#include "scenario/CommandRegistrar.h"
#include "scenario/HistoryManager.h"
#include "scenes/SceneManager.h"
#include "scenes/SceneProbes.h"
#include "settings/SettingManager.h"
#include "support/GameFolder.h"
#include "variables/PlayData.h"
#include "variables/Preference.h"
#include "variables/SystemVariableManager.h"
#include "variables/VariableManager.h"

namespace {

// The managers alive now, in start-up order.
std::string AliveManagers() {
  // Must stay in the same order as kEveryManager, since the expected samples are built from that
  // string's prefixes.
  const std::pair<const char*, bool> managers[] = {
      {"commands", Scenario::CommandManager::GetInstance() != nullptr},
      {"databases", IO::DataBaseManager::GetInstance() != nullptr},
      {"saves", IO::SaveManager::GetInstance() != nullptr},
      {"options", Variable::Preference::GetInstance() != nullptr},
      {"play", Variable::PlayData::GetInstance() != nullptr},
      {"sound", Audio::SoundManager::GetInstance() != nullptr},
      {"boards", Drawing::TextureBoardManager::GetInstance() != nullptr},
      {"system", Variable::SystemVariableManager::GetInstance() != nullptr},
      {"variables", Variable::VariableManager::GetInstance() != nullptr},
      {"debug", Debug::DebugManager::GetInstance() != nullptr},
      {"marks", Scenario::AlreadyReadTextManager::GetInstance() != nullptr},
      {"backlog", Scenario::HistoryManager::GetInstance() != nullptr},
      {"cursor", Input::MouseDecorater::GetInstance() != nullptr},
      {"tips", GameData::TipsManager::GetInstance() != nullptr},
      {"eventgraphics", GameData::EventGraphicManager::GetInstance() != nullptr},
  };
  std::string alive;
  for (const auto& [name, exists] : managers)
    if (exists) alive += std::string(alive.empty() ? "" : " ") + name;
  return alive;
}

// The start scene: notes which managers exist when it is made and when it is released.
class OrderScene : public SceneProbes::ProbeScene {
public:
  OrderScene() : ProbeScene("start") { SceneProbes::Shared().push_back("made with " + AliveManagers()); }
  void Release() override {
    const auto* options = Variable::Preference::GetInstance();
    SceneProbes::Shared().push_back("released with " + AliveManagers() + ", last quick save " +
                                    std::to_string(options ? options->lastquicksaveid : -1));
    ProbeScene::Release();
  }
};

ORVANE_REGISTER(Scenes::SceneRegistrar, "OrderScene", &Scenes::MakeScene<OrderScene>);

// Notes the managers alive whenever start-up lets it look in on the main thread: as the
// command manager makes its commands, as the engine reads its clock, and as a database
// statement runs. Each change is noted once.
class StartUpProbe {
public:
  // Installs a clock source that samples and then returns a fixed 1000. It also registers an
  // auto-extension, so every sqlite connection opened afterwards gets the statement trace.
  StartUpProbe() {
    active = this;
    Platform::SetClockSource([] {
      Look();
      return 1000u;
    });
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&TraceConnection));
  }
  // Removes both hooks and clears active, after which Look does nothing.
  ~StartUpProbe() {
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&TraceConnection));
    Platform::SetClockSource(nullptr);
    active = nullptr;
  }
  StartUpProbe(const StartUpProbe&) = delete;
  StartUpProbe& operator=(const StartUpProbe&) = delete;

  static void Look() {
    // Samples only on the thread that built the probe, and only while a probe exists.
    if (!active || std::this_thread::get_id() != active->mainThread) return;
    std::string alive = AliveManagers();
    // Appends only when the set differs from the last entry, so repeated looks with no new manager
    // give one entry.
    if (active->seen.empty() || active->seen.back() != alive) active->seen.push_back(alive);
  }

  std::vector<std::string> seen;

private:
  // Runs for each new connection and traces its statements; the trace callback ignores its
  // arguments and returns 0.
  static int TraceConnection(sqlite3* db, char**, const sqlite3_api_routines*) {
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, [](unsigned, void*, void*, void*) {
      Look();
      return 0;
    }, nullptr);
    return SQLITE_OK;
  }

  // Only one probe can be active at a time, which is why copying is deleted.
  inline static StartUpProbe* active = nullptr;
  const std::thread::id mainThread = std::this_thread::get_id();
};

class ProbeCommand : public Scenario::ScriptCommand {
public:
  // Does nothing when run; it exists so its factory below is called when the command manager
  // builds its commands.
  Scenario::StateId Execute(Scenes::Scene*, const Scenario::Element&) override { return Scenario::StateId::Playing; }
};

ORVANE_REGISTER(Scenario::CommandRegistrar, "order_probe", []() -> std::unique_ptr<Scenario::ScriptCommand> {
  StartUpProbe::Look();
  return std::make_unique<ProbeCommand>();
});

constexpr const char* kEveryManager =
    "commands databases saves options play sound boards system variables debug marks backlog cursor tips "
    "eventgraphics";

// The first `count` names of kEveryManager.
std::string FirstManagers(int count) {
  const std::string every = kEveryManager;
  std::size_t end = 0;
  // Finds the count-th space. For count 2, the first search finds 8 and the second finds 18,
  // giving "commands databases". For count 15, the last search returns npos, so the whole string
  // comes back; count 0 gives "".
  for (int i = 0; i < count && end != std::string::npos; ++i) end = every.find(' ', end + (i > 0 ? 1 : 0));
  return every.substr(0, end);
}

}  // namespace

TEST(SceneManagerOrder, TheStartSceneComesAfterEveryManagerAndLeavesBeforeAny) {
  TestSupport::GameFolder folder;
  ASSERT_TRUE(folder.WriteSaveTemplate("savedata.qzed", false));
  ASSERT_TRUE(folder.WriteGameDatabase("gamedata.qzed", false));
  folder.settingManager->system.startSceneName = "OrderScene";
  Input::InputManager input;
  // Empties the shared log, so later Take calls see only this test's entries.
  SceneProbes::Take();
  {
    Scenes::SceneManager scenes;
    // Uses fake dialogs, which write their show, release and delete steps to the shared log.
    scenes.dialogFactory = &SceneProbes::FakeDialog::Create;
    {
      StartUpProbe probe;
      scenes.Initialize();
      // Each look finds the first managers of the start-up order and none of the rest:
      // commands, the databases, the saves, options and play record, the sound, ..., and
      // last the effects' table, read once every other manager is there.
      std::vector<std::string> expected;
      // For example, count 5 gives "commands databases saves options play".
      for (int count : {1, 2, 5, 6, 8, 9, 12, 14, 15}) expected.push_back(FirstManagers(count));
      EXPECT_EQ(probe.seen, expected);
    }
    // Made, but neither activated nor initialized before the first frame.
    EXPECT_EQ(SceneProbes::Take(), (SceneProbes::Log{std::string("made with ") + kEveryManager}));
    ASSERT_NE(scenes.currentScene, nullptr);
    // Zero here means the first frame has not run yet.
    EXPECT_EQ(scenes.deviceReady, 0);
    EXPECT_EQ(input.mouseListeners.back(), &scenes);
    EXPECT_EQ(input.keyboardListeners.back(), &scenes);

    Variable::Preference::GetInstance()->lastquicksaveid = 150;
    scenes.ShowDialog("Ask", "");
    // Finalize must close the open dialog with result 0 and then deactivate and release the scene
    // while every manager still exists. Only after that are the managers torn down, leaving none
    // alive.
    scenes.Finalize();
    EXPECT_EQ(SceneProbes::Take(),
              (SceneProbes::Log{"show dialog Ask", "release dialog Ask 0", "delete dialog Ask", "deactivate OrderScene",
                                std::string("released with ") + kEveryManager + ", last quick save 0",
                                "release OrderScene", "delete OrderScene"}));
    EXPECT_EQ(AliveManagers(), "");
    // Finalize must also remove the scene manager from the mouse listeners.
    EXPECT_EQ(std::count(input.mouseListeners.begin(), input.mouseListeners.end(), &scenes), 0);
  }
}
