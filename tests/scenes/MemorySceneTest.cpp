// The scene recollection: the play screen with the recollection's message windows under
// the ordinary names, and its way back.
#include "scenes/MemoryScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenes/SceneManager.h"
#include "settings/SettingManager.h"
#include "support/GameFolder.h"
#include "variables/PlayData.h"
#include "variables/Preference.h"

namespace {

Setting::TextBoxSetting::TextBox Style(const std::string& type, int slide) {
  Setting::TextBoxSetting::TextBox style;
  style.type = type;
  style.isSlide = slide;
  return style;
}

// Each test uses a MemoryScene registered with a manager that is never started, with the folder,
// preference and play data built before it.
class MemorySceneTest : public testing::Test {
protected:
  // Each box becomes "name:slideStyle", in the map's order, so the test can tell which setting a
  // box was built from.
  std::vector<std::string> BoxNames() const {
    std::vector<std::string> names;
    for (const auto& [name, box] : memory->textBoxes) names.push_back(name + ":" + std::to_string(box->slideStyle));
    return names;
  }

  TestSupport::GameFolder folder;
  Variable::Preference preference;
  Variable::PlayData playData;
  Scenes::SceneManager manager;
  // This works only because the manager is declared above this member and is therefore built
  // first.
  Scenes::MemoryScene* memory = static_cast<Scenes::MemoryScene*>(manager.RegisterScene(Scenes::MemoryScene::Create()));
};

// The slide style tells which setting a box was made from.
TEST_F(MemorySceneTest, TheRecollectionsWindowsTakeTheStorysNamesAndEveryOtherTypeKeepsItsOwn) {
  // Both memory_dialogue settings map to the name "dialogue", and the expected result keeps the
  // first one (slide 1). memory_monologue (slide 2) replaces monologue. xmemory_dialogue keeps its
  // own name. The plain dialogue and monologue boxes, both slide 0, do not appear.
  folder.settingManager->textBox.textBox = {Style("dialogue", 0), Style("memory_dialogue", 1),
                                            Style("monologue", 0), Style("memory_monologue", 2),
                                            Style("history", 3),  Style("mobilephone", 4),
                                            Style("xmemory_dialogue", 5), Style("memory_dialogue", 6)};
  memory->CreateTextBoxes();
  EXPECT_EQ(BoxNames(), (std::vector<std::string>{"dialogue:1", "history:3", "mobilephone:4", "monologue:2",
                                                  "xmemory_dialogue:5"}));
  EXPECT_EQ(memory->textBoxes["dialogue"]->name, "dialogue");
}

TEST_F(MemorySceneTest, WithoutTheRecollectionsDialogueThereIsNoCurrentBox) {
  folder.settingManager->textBox.textBox = {Style("dialogue", 0), Style("memory_monologue", 0)};
  memory->Initialize();
  EXPECT_EQ(memory->GetCurrentTextBox(), nullptr);
  // Update has to run even when there is no current box.
  memory->Update();
}

TEST_F(MemorySceneTest, LeavingReturnsToTheOpenerAndFreesTheJumpButton) {
  Scenes::Scene* list = manager.RegisterScene(std::make_unique<Scenes::Scene>());
  manager.currentScene = list;
  manager.PushScene(memory, list);
  // The lock is set before leaving, so its reset to 0 shows it was released along with the
  // recollection.
  playData.jumpLocked = 1;
  memory->LeaveScenario();
  EXPECT_EQ(manager.currentScene, list);
  EXPECT_EQ(list->parent, nullptr);
  // The recollection is freed only on this update, which leaves the list as the one scene held.
  manager.Update();
  EXPECT_EQ(playData.jumpLocked, 0) << "released with the recollection";
  EXPECT_EQ(manager.scenes.size(), 1u);
}

TEST_F(MemorySceneTest, WithoutAnOpenerLeavingOpensANewRecollectionList) {
  // The recollection has no parent, so leaving creates a new list scene in its place.
  manager.currentScene = memory;
  memory->LeaveScenario();
  ASSERT_NE(manager.currentScene, memory);
  EXPECT_EQ(manager.currentScene->name, "SpecialSubScenarioScene");
  EXPECT_EQ(manager.currentScene->parent, nullptr);
}

}  // namespace
