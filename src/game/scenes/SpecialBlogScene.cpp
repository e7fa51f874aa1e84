#include "game/scenes/SpecialBlogScene.h"

#include <algorithm>
#include <cstdio>

#include "controls/Button.h"
#include "game/scenes/BlogScene.h"
#include "scenes/LayoutButtons.h"
#include "scenes/SceneManager.h"
#include "util/Delegate.h"

namespace Scenes {
namespace {

ORVANE_REGISTER(SceneRegistrar, SpecialBlogScene::kSceneName, &SpecialBlogScene::Create);

}  // namespace

std::unique_ptr<Scene> SpecialBlogScene::Create() { return std::make_unique<SpecialBlogScene>(); }

void SpecialBlogScene::Initialize() {
  SetupCamera();
  LoadShownLayout(layout, kLayoutName);
  BindStandardButtons();
  for (auto& child : layout.children) {
    auto* button = dynamic_cast<Controls::Button*>(child.get());
    if (!button) continue;
    button->clickEffect = Controls::Button::kZoomEffect;
    button->AddHandler(Controls::Click,
                       new Utility::Delegate<SpecialBlogScene, Controls::Control>(this, &SpecialBlogScene::OpenBlog));
  }
}

// A number past the last character opens the last one's blog, one below the first the
// first one's.
void SpecialBlogScene::OpenBlog(Controls::Control* control) {
  int number = 0;
  if (!control || std::sscanf(control->name.c_str(), kPhotoButtonFormat, &number) != 1) return;
  auto* manager = SceneManager::GetInstance();
  if (!manager || !SceneRegistry::Find(BlogScene::kSceneName)) return;
  auto* blog = dynamic_cast<BlogScene*>(manager->CreateScene(BlogScene::kSceneName));
  if (!blog) return;
  blog->characterIndex = std::clamp(number - 1, 0, kCharacterCount - 1);
  blog->extrasMode = 1;
  manager->PushScene(blog, this);
}

}  // namespace Scenes
