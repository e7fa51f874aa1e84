#include "effects/EffectSupport.h"

#include <cctype>
#include <climits>
#include <list>

#include "audio/SoundManager.h"
#include "effects/EffectManager.h"
#include "graphics/TextureBoard.h"
#include "graphics/TextureBoardManager.h"
#include "objects/Character.h"
#include "objects/ObjectManager.h"
#include "settings/SettingManager.h"

namespace Effects {

int GameFps() {
  const auto* settings = Setting::SettingManager::GetInstance();
  return settings && settings->system.gameFps > 0 ? settings->system.gameFps : 60;
}

int FramesForSeconds(long long seconds) {
  const long long fps = GameFps();
  if (seconds > INT_MAX / fps) return INT_MAX;
  if (seconds < INT_MIN / fps) return INT_MIN;
  return static_cast<int>(seconds * fps);
}

int ParseSaturatingInt(const std::string& text) {
  std::size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  const bool negative = at < text.size() && text[at] == '-';
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
  long long value = 0;
  for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
    value = value * 10 + (text[at] - '0');
    if (value > INT_MAX) return negative ? INT_MIN : INT_MAX;
  }
  return static_cast<int>(negative ? -value : value);
}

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
