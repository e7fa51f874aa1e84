#include "effects/EffectSupport.h"

#include "audio/SoundManager.h"
#include "graphics/TextureBoardManager.h"
#include "objects/ObjectManager.h"

namespace Effects {

// --- Characters on named layers, sounds (the character effects) ---

int LayerX(const std::string& layerName) {
  const int layer = Objects::ObjectManager::GetLayerIndex(layerName);
  if (layer < 0 || layer >= Objects::LayerCount) return 0;
  return Objects::ObjectManager::GetLayerPosition(layer).x;
}

void PlayEffectSound(const std::string& name) {
  auto* sounds = Audio::SoundManager::GetInstance();
  if (!sounds) return;
  sounds->Load(name, Audio::Se);
  sounds->Play(name, 0);
}

void SetCornerColours(Drawing::TextureBoard* board, std::uint32_t colour) {
  if (!board || !board->vertex) return;
  Drawing::Vertex& vertex = *board->vertex;
  vertex.colorLeftTop = vertex.colorLeftBottom = vertex.colorRightTop = vertex.colorRightBottom = colour;
}

void ReturnBoard(Drawing::TextureBoard*& board) {
  if (auto* boards = Drawing::TextureBoardManager::GetInstance()) boards->ReleaseBoard(board);
  board = nullptr;
}

}  // namespace Effects
