#include "game/commands/ClearCommand.h"

#include <list>
#include <memory>

#include "audio/SoundManager.h"
#include "controls/Accessory.h"
#include "debug/DebugManager.h"
#include "effects/EffectManager.h"
#include "effects/EffectSupport.h"
#include "game/scenes/VSScene.h"
#include "graphics/TextureBoard.h"
#include "objects/Background.h"
#include "objects/Character.h"
#include "objects/EventImage.h"
#include "objects/ObjectManager.h"
#include "scenario/CommandRegistrar.h"
#include "scenario/HistoryManager.h"
#include "scenes/ScenarioScene.h"

namespace Scenario {
namespace {

ORVANE_REGISTER(CommandRegistrar, "clear", &MakeCommand<ClearCommand>);

constexpr int kVoiceFadeMilliseconds = 100;

// The modes that take things off at once rather than fading them.
bool Hurrying(PlayMode mode) {
  return mode == PlayMode::SkipRead || mode == PlayMode::SkipAll || mode == PlayMode::Jump;
}

// The fade step of an alpha over the frames: `fallback` for no frames or a quotient of 255,
// at least 1, so that every fade ends.
int FadeStep(int alpha, int frames, int fallback) {
  if (frames < 1) return fallback;
  const int step = alpha / frames;
  if (step == 255) return fallback;
  return std::max(step, 1);
}

bool IsCharacterLayer(int layer) {
  return (layer >= Objects::CharacterLeftOut && layer <= Objects::Character04) || layer == Objects::FaceLower ||
         layer == Objects::FaceUpper;
}

void FadeOutBackground(Objects::Background& background, int frames, PlayMode mode) {
  background.fadeState = Objects::Background::FadingOut;
  if (Hurrying(mode)) {
    background.alpha = 0;
    background.Update();
    return;
  }
  background.fadeStep = frames < 1 ? 255 : std::max(background.alpha / frames, 1);
}

void FadeOutCharacter(Objects::Character& character, int frames, PlayMode mode) {
  if (Hurrying(mode)) {
    character.FadeOut(0, 0);
    if (character.alpha != 0) {  // already fading out: it leaves now all the same
      character.alpha = 0;
      character.Update();
    }
    return;
  }
  const int step = FadeStep(character.alpha, frames, 10);
  character.FadeOut(1, step);
  character.fadeStep = step;
}

void FadeOutEventImage(Objects::EventImage& picture, int frames, PlayMode mode) {
  picture.fadeState = Objects::EventImage::FadingOut;
  if (!picture.board || !picture.board->vertex) return;
  if (Hurrying(mode)) {
    picture.board->vertex->alpha = 0;
    picture.fadeStep = 255;
    return;
  }
  picture.fadeStep = FadeStep(picture.board->vertex->alpha, frames, 16);
}

std::list<Objects::Object*> LayerObjects(const Objects::ObjectManager& stage, int layer) {
  std::list<Objects::Object*> objects;
  stage.CollectLayer(layer, objects);
  return objects;
}

}  // namespace

StateId ClearCommand::Execute(Scenes::Scene* scene, const Element& element) {
  Scenes::ScenarioScene* screen = PlayScreen(scene);
  if (!screen || !PassesSelectItemGate(*screen)) return StateId::Playing;
  const std::string target = element.GetAttribute("target");
  if (target.empty()) {
    Debug::DebugManager::Log("<clear>：targetの指定が必要です。");
    return StateId::Playing;
  }
  const std::string argument = element.GetAttribute("argument");
  const int fadeTime = Effects::ParseSaturatingInt(element.GetAttribute("fadetime"));
  const int frames = FadeFrames(fadeTime);
  const PlayMode mode = screen->conductor.mode;
  Objects::ObjectManager& stage = screen->objectManager;
  Objects::TextBox* box = screen->GetCurrentTextBox();
  auto* battle = dynamic_cast<Scenes::VSScene*>(screen);
  if (target == "all") {
    // The gauge belongs to the battle screen: it leaves the UI layer, never the screen.
    if (battle) stage.RemoveFromLayer(&battle->vsBar, Objects::UI).release();
    ClearAll(stage);
    if (box) box->HideNow();
  } else if (target == "object") {
    FadeOutObjects(stage, argument, frames, mode);
  } else if (target == "accessory") {
    FadeOutAccessories(stage, argument, frames, mode);
  } else if (target == "animation") {
    StopAnimations(stage, argument);
  } else if (target == "bgm" || target == "se") {
    ClearSound(target, argument, std::max(fadeTime, 0), mode);
  } else if (target == "textbox") {
    if (box) {
      box->HideNow();
      box->closing = 1;
      box->visible = 1;
    }
  } else if (target == "effect") {
    ClearEffects(stage, argument);
  } else if (target == "history") {
    if (auto* history = HistoryManager::GetInstance()) history->Clear();
  } else if (target == "vsbar") {
    if (battle) battle->vsBar.visible = 0;
  } else {
    Debug::DebugManager::Log("<clear>：無効なtargetが指定されました。(" + target + ")");
    return StateId::Playing;
  }
  stage.FlushRemovals();
  return StateId::Playing;
}

int ClearCommand::FadeFrames(int fadeTime) { return std::max(fadeTime, 0) / Effects::GameFps(); }

std::vector<int> ClearCommand::CollectLayers(const std::string& name) {
  std::vector<int> layers;
  if (name == "all") {
    for (int layer = 0; layer < Objects::LayerCount; ++layer) layers.push_back(layer);
    return layers;
  }
  const int layer = Objects::ObjectManager::GetLayerIndex(name);
  if (layer >= 0 && layer < Objects::LayerCount)
    layers.push_back(layer);
  else
    Debug::DebugManager::Log("<clear>：無効なpositionです。(" + name + ")");
  return layers;
}

void ClearCommand::FadeOutObjects(Objects::ObjectManager& stage, const std::string& layerName, int frames,
                                  PlayMode mode) {
  for (int layer : CollectLayers(layerName))
    for (Objects::Object* object : LayerObjects(stage, layer)) {
      if (layer <= Objects::BackgroundUpper) {
        if (auto* background = dynamic_cast<Objects::Background*>(object)) FadeOutBackground(*background, frames, mode);
      } else if (IsCharacterLayer(layer)) {
        if (auto* character = dynamic_cast<Objects::Character*>(object)) FadeOutCharacter(*character, frames, mode);
      } else if (layer == Objects::EventLower || layer == Objects::EventUpper) {
        if (auto* picture = dynamic_cast<Objects::EventImage*>(object)) FadeOutEventImage(*picture, frames, mode);
      }
    }
}

void ClearCommand::FadeOutAccessories(Objects::ObjectManager& stage, const std::string& layerName, int frames,
                                      PlayMode mode) {
  for (int layer : CollectLayers(layerName))
    for (Objects::Object* object : LayerObjects(stage, layer)) {
      auto* accessory = dynamic_cast<Controls::Accessory*>(object);
      if (!accessory) continue;
      if (Hurrying(mode)) {
        accessory->fadeStep = 255;
        accessory->alpha = 0;
      } else {
        accessory->fadeStep = FadeStep(accessory->alpha, frames, 16);
      }
      accessory->fadeState = Controls::Accessory::FadingOut;
    }
}

void ClearCommand::StopAnimations(Objects::ObjectManager& stage, const std::string& layerName) {
  for (int layer : CollectLayers(layerName))
    for (Objects::Object* object : LayerObjects(stage, layer)) {
      if (auto* character = dynamic_cast<Objects::Character*>(object)) character->StopAnimations();
      if (auto* accessory = dynamic_cast<Controls::Accessory*>(object))
        for (const auto& animation : accessory->children) {
          animation->playMode = Objects::AnimationPlayMode::Stopped;
          animation->visible = 0;
        }
    }
}

void ClearCommand::ClearAll(Objects::ObjectManager& stage) {
  if (auto* sounds = Audio::SoundManager::GetInstance()) sounds->FadeOutChannel(Audio::Voice, kVoiceFadeMilliseconds);
  auto* effects = Effects::EffectManager::GetInstance();
  for (int layer = 0; layer < Objects::Mostfront && layer < static_cast<int>(stage.layers.size()); ++layer)
    for (Objects::Object* object : LayerObjects(stage, layer)) {
      if (auto* effect = dynamic_cast<Effects::Effect*>(object); effect && effects) {
        effects->RemoveEffect(effect);
        continue;
      }
      if (std::unique_ptr<Objects::Object> owned = stage.RemoveFromLayer(object, layer)) owned->Release();
    }
}

void ClearCommand::ClearSound(const std::string& target, const std::string& argument, int fadeTime, PlayMode mode) {
  auto* sounds = Audio::SoundManager::GetInstance();
  if (!sounds) return;
  const bool skipping = mode == PlayMode::SkipRead || mode == PlayMode::SkipAll;
  if (target == "bgm") {
    if (skipping)
      sounds->UnloadChannel(Audio::Bgm);
    else
      sounds->FadeOutChannel(Audio::Bgm, fadeTime);
    return;
  }
  if (skipping) {
    if (argument.empty())
      sounds->UnloadChannel(Audio::Se);
    else
      sounds->Unload(argument);
  } else if (argument.empty()) {
    sounds->FadeOutChannel(Audio::Se, fadeTime);
  } else {
    sounds->FadeOut(argument, fadeTime);
  }
}

void ClearCommand::ClearEffects(Objects::ObjectManager& stage, const std::string& argument) {
  auto* effects = Effects::EffectManager::GetInstance();
  if (!effects) return;
  if (argument.empty()) {
    effects->RemoveAllEffects(stage);
    return;
  }
  if (auto* effect = dynamic_cast<Effects::Effect*>(stage.Find(argument))) effects->RemoveEffect(effect);
}

}  // namespace Scenario
