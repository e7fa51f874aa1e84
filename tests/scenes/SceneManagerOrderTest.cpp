#include <gtest/gtest.h>

#include <algorithm>
#include <string>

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
#include "scenario/CommandManager.h"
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

const Scenes::SceneRegistrar registrar("OrderScene", []() -> Scenes::Scene* { return new OrderScene; });

constexpr const char* kEveryManager =
    "commands databases saves options play sound boards system variables debug marks backlog cursor tips "
    "eventgraphics";

}  // namespace

TEST(SceneManagerOrder, TheStartSceneComesAfterEveryManagerAndLeavesBeforeAny) {
  TestSupport::GameFolder folder;
  ASSERT_TRUE(folder.WriteSaveTemplate("savedata.qzed", false));
  ASSERT_TRUE(folder.WriteGameDatabase("gamedata.qzed", false));
  folder.settingManager->system.startSceneName = "OrderScene";
  Input::InputManager input;
  SceneProbes::Take();
  {
    Scenes::SceneManager scenes;
    scenes.dialogFactory = &SceneProbes::FakeDialog::Create;
    scenes.Initialize();
    // Made, but neither activated nor initialized before the first frame.
    EXPECT_EQ(SceneProbes::Take(), (SceneProbes::Log{std::string("made with ") + kEveryManager}));
    ASSERT_NE(scenes.currentScene, nullptr);
    EXPECT_EQ(scenes.deviceReady, 0);
    EXPECT_EQ(input.mouseListeners.back(), &scenes);
    EXPECT_EQ(input.keyboardListeners.back(), &scenes);

    Variable::Preference::GetInstance()->lastquicksaveid = 150;
    scenes.ShowDialog("Ask", "");
    scenes.Finalize();
    EXPECT_EQ(SceneProbes::Take(),
              (SceneProbes::Log{"show dialog Ask", "release dialog Ask 0", "delete dialog Ask", "deactivate OrderScene",
                                std::string("released with ") + kEveryManager + ", last quick save 0",
                                "release OrderScene", "delete OrderScene"}));
    EXPECT_EQ(AliveManagers(), "");
    EXPECT_EQ(std::count(input.mouseListeners.begin(), input.mouseListeners.end(), &scenes), 0);
  }
}
