/*
 * Tests a scene's standard buttons against a scene manager that was never started, using the fake
 * dialog factory. The fixture registers a plain parent scene and a ButtonScene, pushes both so the
 * button scene is current over the parent, and binds the standard buttons. Each test then fires
 * clicks or right-button releases and checks which dialog opened, what its message says, and which
 * scene is current.
 */
#include <gtest/gtest.h>

#include <memory>

#include "controls/Button.h"
#include "scenes/SceneManager.h"
#include "scenes/SceneProbes.h"
#include "settings/SettingManager.h"

namespace {

using SceneProbes::FakeDialog;

// A screen whose layout holds the three standard buttons and one of its own, and which
// counts the back requests reaching it.
class ButtonScene : public Scenes::Scene {
public:
  // Inserts three '!_' children and one plain child, so the tests can check that binding touches
  // only the prefixed ones.
  ButtonScene() {
    for (const char* childName : {"!_title", "other", "!_quit", "!_back"})
      layout.Insert(childName, std::make_unique<Controls::Button>(), "");
  }
  // Counts first, then calls the base so the real back navigation still happens.
  void OnBackButton(Controls::Control* control) override {
    ++backs;
    Scene::OnBackButton(control);
  }
  // Precondition: the name must be a child that was inserted as a Button.
  Controls::Button& Child(const char* childName) { return *dynamic_cast<Controls::Button*>(layout.Find(childName)); }
  int backs = 0;
};

class SceneTest : public testing::Test {
protected:
  SceneTest() {
    // The end message holds a literal backslash-n, which the test expects to appear as <br> in the
    // dialog text.
    settings.dialog.messages.title = "タイトルに戻りますか？";
    settings.dialog.messages.end = "終了しますか？\\n本当に？";
    manager.dialogFactory = &FakeDialog::Create;
    manager.PushScene(parent, nullptr);
    manager.PushScene(scene, parent);
    scene->BindStandardButtons();
  }
  ~SceneTest() override {
    manager.Finalize();
    SceneProbes::Take();
  }

  Setting::SettingManager settings;
  Scenes::SceneManager manager;
  // Members initialise in declaration order, so settings and manager exist before these scenes are
  // registered, and both scenes exist before the constructor body pushes them.
  Scenes::Scene* parent = manager.RegisterScene(std::make_unique<Scenes::Scene>());
  ButtonScene* scene = static_cast<ButtonScene*>(manager.RegisterScene(std::make_unique<ButtonScene>()));
};

}  // namespace

TEST_F(SceneTest, TheStandardButtonsZoomAndAskOrGoBack) {
  for (const char* childName : {"!_title", "!_quit", "!_back"}) EXPECT_EQ(scene->Child(childName).clickEffect, "拡大");
  EXPECT_EQ(scene->Child("other").clickEffect, "");
  EXPECT_TRUE(scene->Child("other").handlers.empty());

  scene->Child("!_title").FireEvent(Controls::Click);
  ASSERT_NE(manager.dialog, nullptr);
  EXPECT_EQ(manager.dialog->GetName(), "Title");
  EXPECT_EQ(FakeDialog::last->message, "タイトルに戻りますか？");
  scene->Child("!_quit").FireEvent(Controls::Click);
  EXPECT_EQ(manager.dialog->GetName(), "GameEnd");
  EXPECT_EQ(FakeDialog::last->message, "終了しますか？<br>本当に？");
  // Answered no: every scene stays as it was.
  FakeDialog::last->result = Scenes::kDialogNo;
  manager.Update();
  EXPECT_EQ(manager.dialog, nullptr);
  EXPECT_EQ(manager.currentScene, scene);

  scene->Child("!_back").FireEvent(Controls::Click);
  EXPECT_EQ(scene->backs, 1);
  EXPECT_EQ(manager.currentScene, parent);
}

TEST_F(SceneTest, TheRightButtonReleaseGoesBackThroughTheBackButtonEnabledOrNot) {
  scene->Child("!_back").enabled = 0;
  scene->Child("!_back").visible = 0;
  scene->OnRButtonUp({1, 1});
  EXPECT_EQ(scene->backs, 1);
  EXPECT_EQ(manager.currentScene, parent);

  // Without a parent the request reaches the scene and goes nowhere; without the button
  // it does not reach the scene.
  scene->parent = nullptr;
  manager.currentScene = scene;
  scene->OnRButtonUp({1, 1});
  EXPECT_EQ(scene->backs, 2);
  EXPECT_EQ(manager.currentScene, scene);
  // Releasing the layout removes the back button, so a right-button release no longer counts as a
  // back request.
  scene->layout.Release();
  scene->OnRButtonUp({1, 1});
  EXPECT_EQ(scene->backs, 2);
}
