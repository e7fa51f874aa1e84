/*
 * End-to-end tests for the extras' photo and information pages, run on a sample game built once
 * for each suite. On the photo page, clicks at layout spots or direct OpenBlog calls with a named
 * button should open a character's blog scene over the page in extras mode, and Back should bring
 * the page back. On the information page, each banner click should record an address in the
 * harness's browser while the page stays current.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/Button.h"
#include "game/scenes/BlogScene.h"
#include "game/scenes/GameScreensTest.h"
#include "game/scenes/SpecialBlogScene.h"
#include "game/scenes/SpecialInformationScene.h"

namespace {

using namespace GameScreensTest;

// tools/orvtools/sampleblog.py: the buttons of "SP_Photo" and "SP_Information".
Spot PhotoButton(int n) { return {242 + 270 * (n - 1), 280}; }
// Banner 1 sits at (512, 126) and banner 5 at (512, 446), one every 80 pixels; PhotoButton spaces
// its buttons 270 apart, so button 3 is at x 782.
Spot Banner(int n) { return {512, 126 + 80 * (n - 1)}; }

class SpecialBlogSceneEndToEndTest : public GameScreenTest<Scenes::SpecialBlogScene> {
protected:
  static void SetUpTestSuite() { BuildGame("photo-page-game", kGame); }
  // Null whenever the current scene is not a blog, so callers assert on it before reading fields.
  Scenes::BlogScene* Blog() const { return dynamic_cast<Scenes::BlogScene*>(Manager().currentScene); }
  // The page's handler given a button of that name, as a click on it gives it.
  void OpenBlogFrom(const std::string& name) {
    Controls::Button button;
    button.name = name;
    screen->OpenBlog(&button);
    // Twenty frames let the scene change finish before the caller checks which scene is current.
    Frames(20);
  }
};

TEST_F(SpecialBlogSceneEndToEndTest, EachButtonOpensItsCharactersBlogInTheExtrasAndBackReturnsHere) {
  Open(Scenes::SpecialBlogScene::kSceneName);
  Shoot("photo-page");
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    ClickSpot(PhotoButton(n));
    Frames(20);  // past the screen-change fade
    Scenes::BlogScene* blog = Blog();
    ASSERT_NE(blog, nullptr);
    // Button n opens character n - 1, so button 1 gives index 0.
    EXPECT_EQ(blog->characterIndex, n - 1);
    EXPECT_EQ(blog->extrasMode, 1);
    // The blog keeps the photo page as its parent, which is what lets Back return here.
    EXPECT_EQ(blog->parent, screen);
    if (n == 1) Shoot("photo-blog");
    // After each blog the page must be current again before the next button is clicked.
    Back();
    ASSERT_TRUE(Current());
  }
  Back();
  EXPECT_EQ(Manager().currentScene, scene);
}

TEST_F(SpecialBlogSceneEndToEndTest, NumbersOutsideTheCharactersAreClampedAndOtherNamesOpenNothing) {
  Open(Scenes::SpecialBlogScene::kSceneName);
  struct Case {
    const char* name;
    int character;  // -1: no blog
  };
  // Expected reading: "chara2" gives 1, the too-large 7 gives the last index 2, and both 0 and -4
  // give 0; a non-number or an unrelated name gives -1.
  const Case cases[] = {{"sp_photo_chara2", 1}, {"sp_photo_chara7", 2}, {"sp_photo_chara0", 0},
                        {"sp_photo_chara-4", 0}, {"sp_photo_charaX", -1}, {"!_back", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenBlogFrom(c.name);
    // With no blog opened, the photo page must still be the current scene.
    if (c.character < 0) {
      EXPECT_TRUE(Current());
      continue;
    }
    ASSERT_NE(Blog(), nullptr);
    EXPECT_EQ(Blog()->characterIndex, c.character);
    Back();
    ASSERT_TRUE(Current());
  }
}

class SpecialInformationSceneEndToEndTest : public GameScreenTest<Scenes::SpecialInformationScene> {
protected:
  static void SetUpTestSuite() { BuildGame("information-game", kGame); }
};

// The banners open their fixed addresses in the browser (recorded here), and the page stays.
TEST_F(SpecialInformationSceneEndToEndTest, EachBannerOpensItsAddressAndThePageStays) {
  Open(Scenes::SpecialInformationScene::kSceneName);
  Shoot("information-page");
  // Five links match the five banners clicked below.
  EXPECT_EQ(screen->links.size(), 5u);
  for (int n = 1; n <= 5; ++n) ClickSpot(Banner(n));
  EXPECT_TRUE(Current());
  const std::vector<std::string> opened = {"https://www.example.com/sibling/", "https://www.example.com/",
                                           "https://www.example.com/another/", "https://www.example.org/",
                                           "https://www.example.com/third/"};
  // The recorded order follows the clicks, banner 1 first.
  EXPECT_EQ(harness->browser.Opened(), opened);
}

TEST_F(SpecialInformationSceneEndToEndTest, OtherButtonsOpenNoAddress) {
  Open(Scenes::SpecialInformationScene::kSceneName);
  Controls::Button stranger;
  stranger.name = "sp_information_closed";
  // A name that matches no link, then a click above the first banner, must each leave the browser
  // untouched.
  screen->OpenLink(&stranger);
  ClickSpot({512, 40});
  Back();
  EXPECT_EQ(Manager().currentScene, scene);
  EXPECT_TRUE(harness->browser.Opened().empty());
}

}  // namespace
