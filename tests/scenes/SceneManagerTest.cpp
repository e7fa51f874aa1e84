#include <gtest/gtest.h>

#include <algorithm>

#include "scenes/SceneManager.h"
#include "scenes/SceneProbes.h"

namespace {

using SceneProbes::FakeDialog;
using SceneProbes::Log;
using SceneProbes::ProbeScene;
using SceneProbes::Take;

ORVANE_REGISTER(Scenes::SceneRegistrar, "ProbeTitleScene", []() -> std::unique_ptr<Scenes::Scene> {
  return std::make_unique<ProbeScene>("");
});

// A scene manager that was never started: scene bookkeeping, switching, the dialog and
// the routing of events work without the engine's managers.
class SceneManagerTest : public testing::Test {
protected:
  SceneManagerTest() {
    Take();
    manager.dialogFactory = &FakeDialog::Create;
  }
  ~SceneManagerTest() override {
    manager.Finalize();
    Take();
  }

  ProbeScene* Make(const std::string& name) {
    return static_cast<ProbeScene*>(manager.RegisterScene(std::make_unique<ProbeScene>(name)));
  }
  // The scenes the manager owns, in order.
  std::list<Scenes::Scene*> Held() const {
    std::list<Scenes::Scene*> held;
    for (const auto& scene : manager.scenes) held.push_back(scene.get());
    return held;
  }
  // The next frame's update.
  Log Frame() {
    manager.Update();
    return Take();
  }

  Scenes::SceneManager manager;
};

}  // namespace

TEST_F(SceneManagerTest, PushReplaceAndBackKeepTheCurrentSceneAndItsParents) {
  ProbeScene* a = Make("a");
  manager.PushScene(a, nullptr);
  EXPECT_EQ(Frame(), (Log{"activate a", "init a", "update a"}));

  ProbeScene* b = Make("b");
  manager.PushScene(b, a);
  EXPECT_EQ(manager.currentScene, b);
  EXPECT_EQ(b->parent, a);
  EXPECT_EQ(Frame(), (Log{"deactivate a", "activate b", "init b", "update b"}));

  // Nothing returns to the replaced scene or to the one under it: both go after the
  // frame's update, once.
  ProbeScene* c = Make("c");
  manager.ReplaceScene(c, b);
  EXPECT_EQ(manager.currentScene, c);
  EXPECT_EQ(c->parent, nullptr);
  EXPECT_EQ(manager.scenes.size(), 3u);
  EXPECT_EQ(Frame(), (Log{"deactivate b", "activate c", "init c", "update c", "release b", "delete b", "release a",
                          "delete a"}));
  EXPECT_EQ(Frame(), (Log{"update c"}));
  EXPECT_EQ(Held(), (std::list<Scenes::Scene*>{c}));

  ProbeScene* d = Make("d");
  manager.PushScene(d, c);
  Frame();
  manager.BackScene(d);
  EXPECT_EQ(manager.currentScene, c);
  EXPECT_EQ(Frame(), (Log{"deactivate d", "activate c", "update c", "release d", "delete d"}));

  // Without a parent there is nowhere to go back to; a null next scene changes nothing.
  manager.BackScene(c);
  manager.PushScene(nullptr, c);
  manager.ReplaceScene(nullptr, c);
  EXPECT_EQ(manager.currentScene, c);
  EXPECT_EQ(Frame(), (Log{"update c"}));
}

TEST_F(SceneManagerTest, AnUnregisteredNameLogsAndLeavesTheCurrentScene) {
  ProbeScene* a = Make("a");
  manager.PushScene(a, nullptr);
  testing::internal::CaptureStderr();
  manager.ReplaceScene(manager.CreateScene("NoSuchScene"), a);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("scene is not registered(NoSuchScene)"), std::string::npos);
  EXPECT_EQ(manager.currentScene, a);
  Scenes::Scene* title = manager.CreateScene("ProbeTitleScene");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->name, "ProbeTitleScene");
  EXPECT_EQ(manager.scenes.back().get(), title);
  EXPECT_EQ(manager.currentScene, a);
}

TEST_F(SceneManagerTest, ADeletedSceneIsNoSceneParentAndANewSceneIsInitializedBeforeItsFirstUpdate) {
  ProbeScene* a = Make("a");
  manager.PushScene(a, nullptr);
  ProbeScene* b = Make("b");
  manager.PushScene(b, a);
  Take();
  // Made and dropped before any update: released and deleted, never initialized.
  Make("lost");
  manager.DropOtherScenes();
  EXPECT_EQ(Take(), (Log{"release a", "delete a", "release lost", "delete lost"}));
  EXPECT_EQ(b->parent, nullptr);
  EXPECT_EQ(Held(), (std::list<Scenes::Scene*>{b}));
  EXPECT_EQ(Frame(), (Log{"init b", "update b"}));
}

TEST_F(SceneManagerTest, TheTitleDialogReplacesEveryScene) {
  ProbeScene* a = Make("a");
  manager.PushScene(a, nullptr);
  ProbeScene* b = Make("b");
  manager.PushScene(b, a);
  Frame();

  // No title screen: every scene stays as it was.
  manager.titleSceneName = "NoTitleScene";
  manager.ShowDialog("Title", "");
  FakeDialog::last->result = Scenes::kDialogYes;
  testing::internal::CaptureStderr();
  Frame();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(manager.currentScene, b);
  EXPECT_EQ(b->parent, a);
  EXPECT_EQ(manager.scenes.size(), 2u);

  manager.titleSceneName = "ProbeTitleScene";
  manager.ShowDialog("Title", "");
  FakeDialog::last->result = Scenes::kDialogYes;
  EXPECT_EQ(Frame(), (Log{"show dialog Title", "update dialog Title", "b answered Title 2", "release a", "delete a",
                          "deactivate b", "activate ProbeTitleScene", "release dialog Title 2", "delete dialog Title"}));
  Scenes::Scene* title = manager.currentScene;
  EXPECT_EQ(title->name, "ProbeTitleScene");
  EXPECT_EQ(title->parent, nullptr);
  EXPECT_EQ(Frame(), (Log{"init ProbeTitleScene", "update ProbeTitleScene", "release b", "delete b"}));
  EXPECT_EQ(Held(), (std::list<Scenes::Scene*>{title}));
}

TEST_F(SceneManagerTest, AnOpenDialogFreezesTheSceneTakesTheMouseAndHandsItsAnswerByName) {
  ProbeScene* a = Make("a");
  manager.PushScene(a, nullptr);
  ProbeScene* b = Make("b");
  manager.ReplaceScene(b, a);
  manager.ShowDialog("Ask", "one\\ntwo\\n");
  ASSERT_NE(FakeDialog::last, nullptr);
  EXPECT_EQ(FakeDialog::last->message, "one<br>two<br>");

  // Frozen: the dialog is updated instead of the scene, and nothing is deleted yet.
  EXPECT_EQ(Frame(), (Log{"activate a", "deactivate a", "activate b", "show dialog Ask", "init a", "init b",
                          "update dialog Ask"}));
  manager.OnLButtonDown({5, 5});
  manager.OnKeyDown(28);
  EXPECT_EQ(Take(), (Log{"press dialog Ask"}));

  FakeDialog::last->result = Scenes::kDialogNo;
  EXPECT_EQ(Frame(), (Log{"update dialog Ask", "b answered Ask 1", "release dialog Ask 1", "delete dialog Ask"}));
  EXPECT_EQ(manager.dialog, nullptr);
  manager.OnLButtonDown({5, 5});
  EXPECT_EQ(Take(), (Log{"press b"}));
  EXPECT_EQ(Frame(), (Log{"update b", "release a", "delete a"}));
}

// A click belongs to what was shown when it was pressed: a question opened since the last
// frame was not shown yet and takes none of it, and a release goes only where its press
// went, to nothing once that question has closed.
TEST_F(SceneManagerTest, AClickBelongsToWhatWasShownWhenItWasPressed) {
  ProbeScene* a = Make("a");
  manager.PushScene(a, nullptr);
  Frame();
  manager.OnLButtonDown({5, 5});
  manager.ShowDialog("Ask", "");
  manager.OnLButtonUp({5, 5});
  manager.OnLButtonDown({5, 5});
  manager.OnLButtonUp({5, 5});
  EXPECT_EQ(Take(), (Log{"press a", "show dialog Ask"}));

  EXPECT_EQ(Frame(), (Log{"update dialog Ask"}));
  manager.OnLButtonDown({5, 5});
  manager.OnRButtonDown({5, 5});
  FakeDialog::last->result = Scenes::kDialogYes;
  EXPECT_EQ(Frame(), (Log{"press dialog Ask", "update dialog Ask", "a answered Ask 2", "release dialog Ask 2",
                          "delete dialog Ask"}));
  manager.OnLButtonUp({5, 5});
  manager.OnRButtonUp({5, 5});
  EXPECT_EQ(Take(), Log{}) << "the releases of presses on the closed question";
  manager.OnLButtonDown({5, 5});
  manager.OnLButtonUp({5, 5});
  manager.OnRButtonDown({5, 5});
  manager.OnRButtonUp({5, 5});
  EXPECT_EQ(Take(), (Log{"press a", "lift a", "right lift a"}));
}

// A key belongs to what was open when it was pressed: one pressed under a question, which
// takes no keys, reaches no scene, neither its press nor its release, also when it is let go
// after the question has closed; one pressed on the scene before the question opened is let
// go of for nothing. Keys pressed after the question work as before.
TEST_F(SceneManagerTest, AKeyPressedUnderAQuestionReachesNoScene) {
  ProbeScene* a = Make("a");
  manager.PushScene(a, nullptr);
  Frame();
  manager.OnKeyDown(27);
  manager.OnKeyDown(28);
  EXPECT_EQ(Take(), (Log{"key 27 a", "key 28 a"}));

  manager.ShowDialog("Ask", "");
  manager.OnKeyUp(27);
  manager.OnKeyDown(29);
  manager.OnKeyUp(29);
  manager.OnKeyDown(30);
  FakeDialog::last->result = Scenes::kDialogNo;
  EXPECT_EQ(Frame(), (Log{"show dialog Ask", "update dialog Ask", "a answered Ask 1", "release dialog Ask 1",
                          "delete dialog Ask"}));
  manager.OnKeyUp(28);
  manager.OnKeyUp(30);
  EXPECT_EQ(Take(), Log{}) << "the releases of keys held through the question";

  manager.OnKeyDown(30);
  manager.OnKeyUp(30);
  EXPECT_EQ(Take(), (Log{"key 30 a", "key up 30 a"}));
}

TEST_F(SceneManagerTest, ADialogOpenedByTheAnswerStaysUnlessItHasTheAnsweredName) {
  ProbeScene* a = Make("a");
  manager.PushScene(a, nullptr);
  Frame();
  const struct {
    const char* reopen;
    bool staysOpen;
  } cases[] = {{"Other", true}, {"Ask", false}};
  for (const auto& c : cases) {
    a->reopen = c.reopen;
    manager.ShowDialog("Ask", "");
    FakeDialog::last->result = Scenes::kDialogYes;
    Frame();
    a->reopen.clear();
    ASSERT_EQ(manager.dialog != nullptr, c.staysOpen) << c.reopen;
    if (manager.dialog) {
      EXPECT_EQ(manager.dialog->GetName(), "Other");
    }
  }
  // Opening over an open dialog closes it unanswered, without a result for the scene.
  manager.ShowDialog("First", "");
  FakeDialog::last->result = Scenes::kDialogYes;
  Take();
  manager.ShowDialog("Second", "");
  EXPECT_EQ(Take(), (Log{"release dialog First 0", "delete dialog First", "show dialog Second"}));
  EXPECT_EQ(manager.dialog->GetName(), "Second");
}
