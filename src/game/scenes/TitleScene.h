#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "scenes/Scene.h"

namespace Scenes {

// The title menu: it clears what is left of the last play, fades in its logo and then its
// menu, speaks a title call at each activation and another on each menu button, opens
// the name entry, the load screen, the options and the extras over itself, asks before
// quitting, and after two idle minutes shows the opening movie and starts again.
class TitleScene : public Scene {
public:
  static constexpr const char* kLayoutName = "Title";
  static constexpr const char* kLogo = "title";
  static constexpr const char* kQuitButton = "title_GameEnd";
  static constexpr int kActivationVoiceGroup = 1;
  static constexpr int kFadeStep = 5;
  static constexpr std::uint32_t kIdleMilliseconds = 120000;
  static constexpr int kIdleMusicFade = 2000;

  struct MenuEntry {
    std::string sceneName;
    int voiceGroup = 0;
  };

  static std::unique_ptr<Scene> Create();

  void Initialize() override;
  void Release() override;
  void Update() override;
  void Render() override;
  void Activate() override;

  void LoadSystemVoices();
  // Nothing for a group without voices.
  void PlayTitleVoice(int group);
  void SetChildrenAlpha(const std::vector<std::string>& names, int alpha);
  void OnMenuItemClick(Controls::Control* sender);

  std::map<std::string, std::unique_ptr<MenuEntry>> menuEntries;
  std::multimap<int, std::string> systemVoices;
  // 0 idle, 1 the logo fading in, 2 the menu fading in.
  int fadePhase = 0;
  int fadeAlpha = 0;
  std::uint32_t activatedAt = 0;

private:
  void ClearLastPlay();
  void SaveSystemVariables();
  void BindMenu();
  void StartFade();
  void StepFade(const std::vector<std::string>& names, int nextPhase);
  void ShowIdleMovie();
};

}  // namespace Scenes
