#include "effects/EffectSupport.h"

#include <list>

#include "effects/EffectManager.h"
#include "graphics/TextureBoard.h"
#include "objects/Character.h"
#include "objects/ObjectManager.h"

namespace Effects {

// --- Stage effects: shakes, flashes, lamps, stars, background fade, tears, sparkles ---

bool OnCurrentStage(const Objects::Object* object) {
  const Objects::ObjectManager* stage = EffectManager::CurrentStage();
  return object && stage && object->GetManager() == stage;
}

Objects::Object* FirstInLayer(const std::string& layerName, const std::function<bool(Objects::Object&)>& accept) {
  const Objects::ObjectManager* stage = EffectManager::CurrentStage();
  if (!stage) return nullptr;
  std::list<Objects::Object*> objects;
  stage->CollectLayer(Objects::ObjectManager::GetLayerIndex(layerName), objects);
  for (Objects::Object* object : objects)
    if (accept(*object)) return object;
  return nullptr;
}

Objects::Character* FindCharacter(const std::string& name) {
  const Objects::ObjectManager* stage = EffectManager::CurrentStage();
  return stage ? dynamic_cast<Objects::Character*>(stage->Find(name)) : nullptr;
}

bool IsLeaving(const Objects::Character& character) { return character.state == Objects::CharacterState::FadingOut; }

void SetCornerColours(Drawing::TextureBoard* board, std::uint32_t colour) {
  if (!board || !board->vertex) return;
  Drawing::Vertex& vertex = *board->vertex;
  vertex.colorLeftTop = vertex.colorLeftBottom = vertex.colorRightTop = vertex.colorRightBottom = colour;
}

}  // namespace Effects
