#pragma once
#include <memory>

#include "scenes/Scene.h"

namespace Controls {
class Control;
}

namespace Scenes {

// The extras' photo page: one button per route character, each opening that character's
// photo blog with every entry listed, the unseen ones locked.
class SpecialBlogScene : public Scene {
public:
  static constexpr const char* kSceneName = "SpecialBlogScene";
  static constexpr const char* kLayoutName = "SP_Photo";
  // Numbered 1 to 3, without leading zeros.
  static constexpr const char* kPhotoButtonFormat = "sp_photo_chara%d";
  static constexpr int kCharacterCount = 3;

  static std::unique_ptr<Scene> Create();

  void Initialize() override;
  // Every button of the page calls it; a name without a character number does nothing.
  void OpenBlog(Controls::Control* control);
};

}  // namespace Scenes
