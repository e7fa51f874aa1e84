#pragma once
#include "util/FactoryRegistry.h"

namespace Scenes {

// The menu music is the game layer's: it registers its player under "PlayMenuBgm", and the
// engine's screens that stop the menu music start it again through `PlayMenuMusic`.
struct MenuMusic {
  void (*play)() = nullptr;
};

inline constexpr const char* kMenuMusicName = "PlayMenuBgm";

// Nothing plays while no game layer has registered its menu music.
inline void PlayMenuMusic() {
  if (const MenuMusic music = Utility::FactoryRegistry<MenuMusic>::Find(kMenuMusicName); music.play) music.play();
}

}  // namespace Scenes
