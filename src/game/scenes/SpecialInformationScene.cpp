#include "game/scenes/SpecialInformationScene.h"

#include "controls/Button.h"
#include "platform/system/WebBrowser.h"
#include "scenes/LayoutButtons.h"
#include "util/Delegate.h"

namespace Scenes {
namespace {

ORVANE_REGISTER(SceneRegistrar, SpecialInformationScene::kSceneName, &SpecialInformationScene::Create);

struct Banner {
  const char* button;
  const char* address;
};
// A sibling title, the game's own site, another title, the associated brand, a third title.
constexpr Banner kBanners[] = {{"sp_information_sibling", "https://www.example.com/sibling/"},
                               {"sp_information_official", "https://www.example.com/"},
                               {"sp_information_another", "https://www.example.com/another/"},
                               {"sp_information_partner", "https://www.example.org/"},
                               {"sp_information_third", "https://www.example.com/third/"}};

}  // namespace

std::unique_ptr<Scene> SpecialInformationScene::Create() { return std::make_unique<SpecialInformationScene>(); }

void SpecialInformationScene::Initialize() {
  SetupCamera();
  LoadShownLayout(layout, kLayoutName);
  BindStandardButtons();
  for (const Banner& banner : kBanners) links.emplace(banner.button, banner.address);
  for (auto& child : layout.children) {
    auto* button = dynamic_cast<Controls::Button*>(child.get());
    if (!button || links.count(button->name) == 0) continue;
    button->clickEffect = Controls::Button::kZoomEffect;
    button->AddHandler(Controls::Click, new Utility::Delegate<SpecialInformationScene, Controls::Control>(
                                            this, &SpecialInformationScene::OpenLink));
  }
}

// The page stays as it is whether or not the browser could be started.
void SpecialInformationScene::OpenLink(Controls::Control* control) {
  if (!control) return;
  const auto link = links.find(control->name);
  if (link != links.end()) Platform::OpenWebAddress(link->second);
}

}  // namespace Scenes
