#pragma once
#include <memory>
#include <string>

#include "scenes/ScenarioScene.h"

namespace Scenes {

// The product's play screen: the engine's play screen with the phone box for mails, without
// the boxes of the recollection screen and the points battle, and with the blog button. The
// class also keeps the menu music, which the product's menus and the engine's music room
// (through "PlayMenuBgm") start again.
class WVTScenarioScene : public ScenarioScene {
public:
  static constexpr const char* kSceneName = "WVTScenarioScene";
  static constexpr const char* kMenuTrack = "BGM01_system";
  static constexpr const char* kEndingTrack = "WVTQD_ED";
  // Above 0 once an ending has been cleared.
  static constexpr const char* kEndingVariable = "WVTED判定";
  static constexpr const char* kBlogButton = "ADV_blog";
  static constexpr const char* kBlogScene = "BlogScene";
  static constexpr const char* kRouteMessage = "ルートフラグがおかしいです。";

  static std::unique_ptr<Scene> Create();

  // Every setting's box but the backlog's and those of types beginning "memory_" or "vs_";
  // the "mobilephone" box shows mails.
  void CreateTextBoxes() override;
  // The engine's menu and the blog; the click is spent whichever button it was. While the
  // glossary tip is open the button stays pending.
  void OnMenuButton(const std::string& buttonName) override;
  // The photo blog of the route being played, over the play screen.
  void OpenBlog();

  // The menu track on the music channel, or the ending's track once an ending has been
  // cleared in this run: the first call of a run forgets the ending of an earlier one.
  static void PlayMenuBgm();
  static std::string GetMenuBgmName() { return menuBgmName; }

  static inline std::string menuBgmName;
  static inline int endingFlagResetPending = 1;

protected:
  // A screen of the route being played pushed over the play screen, told the route's
  // character when it is a blog; nothing when the name is not registered.
  void OpenRouteScreen(const std::string& sceneName);
};

}  // namespace Scenes
