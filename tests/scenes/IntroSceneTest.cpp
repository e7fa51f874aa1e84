/*
 * Drives the intro's scenes (the fiction card, the logo and the movie screen) on a bare scene
 * manager with a fake clock that starts at 5000 ms. Each test makes scenes with CreateScene and
 * PushScene, then steps them with manager.Update and with key or button releases sent straight to
 * the scene. It checks the card's opacity per update, its phase and which scene is current. Stderr
 * is captured around updates where a movie would start, because no movie can be played here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "input/KeyCode.h"
#include "platform/system/Clock.h"
#include "scenes/FictionScene.h"
#include "scenes/LogoScene.h"
#include "scenes/MovieScene.h"
#include "scenes/SceneManager.h"
#include "scenes/SceneProbes.h"
#include "settings/SettingManager.h"

namespace {

using Scenes::FictionScene;

// The intro's scenes on a scene manager that was never started: no movie can be played
// and no picture read, so only their timing and their order are seen.
class IntroSceneTest : public testing::Test {
protected:
  // The card hands over to a movie of this name, which the first test checks on the MovieScene it
  // finds.
  IntroSceneTest() { settings.system.openingMovieName = "opening"; }
  // Finalize runs in the body, so the scenes go while the clock and settings members still exist.
  ~IntroSceneTest() override {
    manager.Finalize();
    SceneProbes::Take();
  }

  template <class SceneClass>
  SceneClass* Open(const char* sceneName) {
    auto* scene = dynamic_cast<SceneClass*>(manager.CreateScene(sceneName));
    manager.PushScene(scene, nullptr);
    return scene;
  }
  // The card's opacity after each of `count` updates.
  std::vector<int> Opacities(FictionScene& card, int count) {
    std::vector<int> seen;
    for (int i = 0; i < count; ++i) {
      manager.Update();
      seen.push_back(card.alpha);
    }
    return seen;
  }

  // The fake clock does not move during the fade-in updates, so the hold starts at exactly 5000.
  Platform::FakeClock clock{5000};
  Setting::SettingManager settings;
  Scenes::SceneManager manager;
};

// The start value is left out: Steps(255, -10, 3) gives {245, 235, 225}.
std::vector<int> Steps(int from, int step, int count) {
  std::vector<int> values;
  for (int i = 1; i <= count; ++i) values.push_back(from + step * i);
  return values;
}

}  // namespace

TEST_F(IntroSceneTest, TheCardFadesInHoldsTwoSecondsFadesOutAndHandsOverToTheOpeningMovie) {
  auto* card = Open<FictionScene>("FictionScene");
  ASSERT_NE(card, nullptr);
  // The card gains 10 an update, and the 26th update is capped at 255: 10, 20, …, 250, 255.
  std::vector<int> fadeIn = Steps(0, 10, 25);
  fadeIn.push_back(255);
  EXPECT_EQ(Opacities(*card, 26), fadeIn);
  EXPECT_EQ(card->phase, FictionScene::Hold);
  EXPECT_EQ(card->holdStart, 5000u);

  // Exactly 2000 ms after holdStart the card still holds; it fades out only at 2001 ms.
  clock.Advance(2000);
  manager.Update();
  EXPECT_EQ(card->phase, FictionScene::Hold);
  clock.Advance(1);
  manager.Update();
  EXPECT_EQ(card->phase, FictionScene::FadeOut);
  // It drops 10 an update from 255, so 25 updates end at 5 while the card is still current.
  EXPECT_EQ(Opacities(*card, 25), Steps(255, -10, 25));
  EXPECT_EQ(manager.currentScene, card);

  testing::internal::CaptureStderr();
  manager.Update();
  testing::internal::GetCapturedStderr();
  auto* movie = dynamic_cast<Scenes::MovieScene*>(manager.currentScene);
  ASSERT_NE(movie, nullptr);
  EXPECT_EQ(movie->movieName, "opening");
  EXPECT_EQ(movie->nextSceneName, "TitleScene");
  // The card left right after the update in which it was replaced.
  EXPECT_TRUE(std::none_of(manager.scenes.begin(), manager.scenes.end(),
                           [card](const std::unique_ptr<Scenes::Scene>& held) { return held.get() == card; }));
}

TEST_F(IntroSceneTest, AReleaseOnTheCardStartsTheFadeOutFromWhereItIs) {
  auto* card = Open<FictionScene>("FictionScene");
  // After three updates the opacity is 30, so the fade-out goes 20, 10, 0 from there.
  Opacities(*card, 3);
  card->OnLButtonUp({0, 0});
  EXPECT_EQ(Opacities(*card, 3), (std::vector<int>{20, 10, 0}));

  auto* held = Open<FictionScene>("FictionScene");
  Opacities(*held, 26);
  // Key code 30 is not a skip key, so the card stays in Hold.
  held->OnKeyUp(30);
  manager.Update();
  EXPECT_EQ(held->phase, FictionScene::Hold);
  held->OnKeyUp(Input::kKeyPadEnter);
  // The fade-out begins at once from 255, so one update gives 245.
  EXPECT_EQ(Opacities(*held, 1), (std::vector<int>{245}));
}

TEST_F(IntroSceneTest, TheLogoMakesWayForTheCardOnEnterOrAClick) {
  // The unary plus turns each capture-less lambda into a function pointer, so both skip actions
  // share one element type.
  for (auto skip : {+[](Scenes::Scene& s) { s.OnKeyUp(Input::kKeyEnter); },
                    +[](Scenes::Scene& s) { s.OnLButtonUp({1, 1}); }}) {
    testing::internal::CaptureStderr();
    auto* logo = Open<Scenes::LogoScene>("LogoScene");
    manager.Update();
    testing::internal::GetCapturedStderr();
    // A logo that could not be played waits; other keys do nothing.
    logo->OnKeyUp(1);
    manager.Update();
    EXPECT_EQ(manager.currentScene, logo);
    skip(*logo);
    EXPECT_NE(dynamic_cast<FictionScene*>(manager.currentScene), nullptr);
    // The skipped logo is queued for deletion rather than freed during the call.
    EXPECT_EQ(manager.deletionQueue.back(), logo);
  }
}

TEST_F(IntroSceneTest, AMovieGoesBackToItsParentOrOnToItsNextScene) {
  Scenes::Scene* parent = manager.RegisterScene(std::make_unique<SceneProbes::ProbeScene>("play"));
  manager.PushScene(parent, nullptr);
  auto* movie = dynamic_cast<Scenes::MovieScene*>(manager.CreateScene("MovieScene"));
  // A movie pushed over a parent with no next scene goes back to that parent when it is skipped.
  manager.PushScene(movie, parent);
  movie->OnKeyUp(Input::kKeyPadEnter);
  EXPECT_EQ(manager.currentScene, parent);

  auto* next = dynamic_cast<Scenes::MovieScene*>(manager.CreateScene("MovieScene"));
  next->nextSceneName = "FictionScene";
  manager.PushScene(next, parent);
  next->OnLButtonUp({0, 0});
  EXPECT_NE(dynamic_cast<FictionScene*>(manager.currentScene), nullptr);
  // The next scene replaces the movie and its parent, so it has no parent of its own.
  EXPECT_EQ(manager.currentScene->parent, nullptr);

  // A next scene that is not registered leaves the movie screen in place.
  auto* stays = Open<Scenes::MovieScene>("MovieScene");
  stays->nextSceneName = "NoSuchScene";
  testing::internal::CaptureStderr();
  stays->OnLButtonUp({0, 0});
  EXPECT_NE(testing::internal::GetCapturedStderr().find("scene is not registered(NoSuchScene)"), std::string::npos);
  EXPECT_EQ(manager.currentScene, stays);
}
