#pragma once
#include <string>

namespace Scenes {

// The class-level menu music of the product's play screen, which the product's menus and the
// engine's music room (through "PlayMenuBgm") start again.
class WVTScenarioScene {
public:
  static constexpr const char* kMenuTrack = "BGM01_system";
  static constexpr const char* kEndingTrack = "WVTQD_ED";
  // Above 0 once an ending has been cleared.
  static constexpr const char* kEndingVariable = "WVTED判定";

  // The menu track on the music channel, or the ending's track once an ending has been
  // cleared in this run: the first call of a run forgets the ending of an earlier one.
  static void PlayMenuBgm();

  static inline std::string menuBgmName;
  static inline int endingFlagResetPending = 1;
};

}  // namespace Scenes
