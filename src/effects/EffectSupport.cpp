/*
 * Two effect helpers: the default x of a named layer, and a sound effect played once.
 */
#include "effects/EffectSupport.h"

#include "audio/SoundManager.h"
#include "objects/ObjectManager.h"

namespace Effects {

// --- Characters on named layers, moving parts ---

int LayerX(const std::string& layerName) {
  const int layer = Objects::ObjectManager::GetLayerIndex(layerName);
  // An index outside 0 to LayerCount - 1 gives 0 instead of a layer position.
  if (layer < 0 || layer >= Objects::LayerCount) return 0;
  return Objects::ObjectManager::GetLayerPosition(layer).x;
}

void PlayEffectSound(const std::string& name) {
  auto* sounds = Audio::SoundManager::GetInstance();
  if (!sounds) return;
  sounds->Load(name, Audio::Se);
  sounds->Play(name, 0);
}

}  // namespace Effects
