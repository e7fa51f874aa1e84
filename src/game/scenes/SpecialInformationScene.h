#pragma once
#include <map>
#include <memory>
#include <string>

#include "scenes/Scene.h"

namespace Controls {
class Control;
}

namespace Scenes {

// The extras' information page: five banners, each opening a fixed web page in the
// player's default browser while the game goes on.
class SpecialInformationScene : public Scene {
public:
  static constexpr const char* kSceneName = "SpecialInformationScene";
  static constexpr const char* kLayoutName = "SP_Information";

  static std::unique_ptr<Scene> Create();

  void Initialize() override;
  void OpenLink(Controls::Control* control);

  // From banner button name to web address; only these addresses are ever opened.
  std::map<std::string, std::string> links;
};

}  // namespace Scenes
