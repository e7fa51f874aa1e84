// The product's play screen on its own: the boxes it makes of the settings, its menu
// buttons with the glossary tip open and shut, and the route screen it opens.
#include "game/WVTScenarioScene.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "game/IBlogScreen.h"
#include "game/objects/MobilePhoneTextBox.h"
#include "input/InputManager.h"
#include "scenes/MemoryScene.h"
#include "scenes/SceneManager.h"
#include "settings/SettingManager.h"
#include "support/GameFolder.h"
#include "variables/PlayData.h"
#include "variables/Preference.h"
#include "variables/VariableManager.h"

namespace {

using Scenario::PlayMode;

constexpr const char* kRouteProbe = "WVTRouteScreenProbe";

// Stands in for the blog: a registered screen that learns its character.
class RouteScreenProbe : public Scenes::Scene, public Scenes::IBlogScreen {
public:
  static std::unique_ptr<Scenes::Scene> Create() { return std::make_unique<RouteScreenProbe>(); }
  void SetCharacterIndex(int index) override { characterIndex = index; }
  int characterIndex = -1;
};
ORVANE_REGISTER(Scenes::SceneRegistrar, kRouteProbe, &RouteScreenProbe::Create);

// Opens the probe the way the blog button opens the blog.
class ProductPlayScreen : public Scenes::WVTScenarioScene {
public:
  using WVTScenarioScene::OpenRouteScreen;
};

Setting::TextBoxSetting::TextBox Style(const std::string& type, int slide = 0) {
  Setting::TextBoxSetting::TextBox style;
  style.type = type;
  style.isSlide = slide;
  return style;
}

bool IsPhone(const Objects::TextBox* box) { return dynamic_cast<const Objects::MobilePhoneTextBox*>(box); }

class WVTScenarioSceneTest : public testing::Test {
protected:
  WVTScenarioSceneTest() {
    folder.settingManager->system.routeFlagName = "ルート";
    variables.Add("ルート");
    manager.currentScene = play;
  }

  // Each box as "name:slide", and whether it is the phone box.
  static std::vector<std::string> Boxes(const Scenes::ScenarioScene& scene) {
    std::vector<std::string> names;
    for (const auto& [name, box] : scene.textBoxes)
      names.push_back(name + ":" + std::to_string(box->slideStyle) + (IsPhone(box.get()) ? ":phone" : ""));
    return names;
  }

  TestSupport::GameFolder folder;
  Variable::Preference preference;
  Variable::PlayData playData;
  Variable::VariableManager variables;
  Input::InputManager input;
  Scenes::SceneManager manager;
  ProductPlayScreen* play = static_cast<ProductPlayScreen*>(manager.RegisterScene(std::make_unique<ProductPlayScreen>()));
};

// The slide style tells which setting a box was made from; only a type that begins with
// a left-out prefix is left out.
TEST_F(WVTScenarioSceneTest, TheBoxesOfTheRecollectionTheBattleAndTheBacklogAreLeftOut) {
  folder.settingManager->textBox.textBox = {
      Style("dialogue", 1),        Style("monologue", 2),    Style("mobilephone", 3), Style("history", 4),
      Style("memory_dialogue", 5), Style("vs_dialogue", 6),  Style("xmemory_a", 7),   Style("avs_b", 8),
      Style("dialogue", 9),        Style("memory_", 10),     Style("mobilephonex", 11)};
  testing::internal::CaptureStderr();
  play->CreateTextBoxes();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(Boxes(*play), (std::vector<std::string>{"avs_b:8", "dialogue:1", "mobilephone:3:phone", "mobilephonex:11",
                                                     "monologue:2", "xmemory_a:7"}));
  for (const auto& [name, box] : play->textBoxes) {
    EXPECT_EQ(box->name, name);
    EXPECT_EQ(box->conductor, &play->conductor.TextBoxView()) << name;
  }
}

TEST_F(WVTScenarioSceneTest, TheRecollectionShowsMailsInThePhoneBoxToo) {
  folder.settingManager->textBox.textBox = {Style("memory_dialogue", 1), Style("mobilephone", 3)};
  auto* memory = static_cast<Scenes::MemoryScene*>(manager.RegisterScene(Scenes::MemoryScene::Create()));
  testing::internal::CaptureStderr();
  memory->CreateTextBoxes();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(Boxes(*memory), (std::vector<std::string>{"dialogue:1", "mobilephone:3:phone"}));
}

struct MenuCase {
  const char* button;
  int jumpmode;
  PlayMode mode;
};

// Whatever the button did, its click is spent and the pending button emptied; the jump
// button does nothing while the option is off.
TEST_F(WVTScenarioSceneTest, EveryButtonSpendsTheClickAndTheModeButtonsSwitchTheMode) {
  const MenuCase cases[] = {{"tbU_AUTO", 1, PlayMode::Auto},  {"tbU_SKIP", 1, PlayMode::SkipAll},
                            {"tbU_JUMP", 0, PlayMode::Normal}, {"tbU_JUMP", 1, PlayMode::Jump},
                            {"ADV_blog", 1, PlayMode::Normal}, {"unknown", 1, PlayMode::Normal},
                            {"tbd_save", 1, PlayMode::Normal}};
  preference.skipmode = 1;
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.button);
    play->conductor.mode = PlayMode::Normal;
    preference.jumpmode = c.jumpmode;
    input.inputEnabled = 1;
    play->pendingMenuButton = c.button;
    play->OnMenuButton(c.button);
    EXPECT_EQ(play->conductor.mode, c.mode);
    EXPECT_EQ(input.inputEnabled, 0);
    EXPECT_TRUE(play->pendingMenuButton.empty());
    EXPECT_EQ(manager.currentScene, play);
  }
}

// The button waits, pending, until the tip has closed; then it runs once.
TEST_F(WVTScenarioSceneTest, WhileTheGlossaryTipIsOpenEveryButtonWaits) {
  for (const char* button : {"tbU_AUTO", "ADV_blog"}) {
    SCOPED_TRACE(button);
    play->tipsBox.state = Objects::TipsBox::Open;
    input.inputEnabled = 1;
    play->pendingMenuButton = button;
    play->OnMenuButton(button);
    EXPECT_EQ(play->pendingMenuButton, button);
    EXPECT_EQ(input.inputEnabled, 1);
    EXPECT_EQ(play->conductor.mode, PlayMode::Normal);
    play->tipsBox.state = Objects::TipsBox::Closed;
    play->OnMenuButton(button);
    EXPECT_TRUE(play->pendingMenuButton.empty());
    EXPECT_EQ(input.inputEnabled, 0);
    play->conductor.mode = PlayMode::Normal;
  }
}

struct RouteCase {
  int route;
  int characterIndex;  // -1: nothing opens and the route message is logged
};

TEST_F(WVTScenarioSceneTest, TheRouteScreenOpensOnTheRoutesCharacterAndAWrongRouteMakesNoScreen) {
  const RouteCase cases[] = {{1, 0}, {2, 1}, {3, 2}, {0, -1}, {4, -1}, {-1, -1}};
  for (const RouteCase& c : cases) {
    SCOPED_TRACE(c.route);
    variables.SetValue("ルート", c.route);
    const std::size_t scenes = manager.scenes.size();
    testing::internal::CaptureStderr();
    play->OpenRouteScreen(kRouteProbe);
    const std::string log = testing::internal::GetCapturedStderr();
    if (c.characterIndex < 0) {
      // The terminal's copy of the log is UTF-8.
      EXPECT_NE(log.find(reinterpret_cast<const char*>(u8"ルートフラグがおかしいです。")), std::string::npos) << log;
      EXPECT_EQ(manager.scenes.size(), scenes) << "no scene is made for a wrong route";
      EXPECT_EQ(manager.currentScene, play);
      continue;
    }
    auto* opened = dynamic_cast<RouteScreenProbe*>(manager.currentScene);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->characterIndex, c.characterIndex);
    EXPECT_EQ(opened->parent, play);
    manager.BackScene(opened);
    manager.Update();
    EXPECT_EQ(manager.currentScene, play);
  }
}

TEST_F(WVTScenarioSceneTest, WithoutARegisteredBlogTheBlogButtonDoesNothing) {
  const Scenes::SceneRegistry::Hidden noBlog(Scenes::WVTScenarioScene::kBlogScene);
  variables.SetValue("ルート", 2);
  const std::size_t scenes = manager.scenes.size();
  testing::internal::CaptureStderr();
  play->OpenBlog();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(manager.scenes.size(), scenes);
  EXPECT_EQ(manager.currentScene, play);
}

}  // namespace
