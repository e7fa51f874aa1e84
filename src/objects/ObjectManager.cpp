#include "objects/ObjectManager.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "controls/Control.h"
#include "debug/DebugManager.h"
#include "input/InputManager.h"
#include "objects/EventImage.h"
#include "objects/Object.h"
#include "settings/SettingManager.h"

namespace Objects {

ObjectManager::ObjectManager() : layers(LayerCount) {
  if (auto* input = Input::InputManager::GetInstance()) {
    input->AddMouseListener(this);
    input->AddKeyboardListener(this);
  }
}

ObjectManager::~ObjectManager() { Shutdown(); }

void ObjectManager::Shutdown() {
  if (auto* input = Input::InputManager::GetInstance()) {
    input->RemoveMouseListener(this);
    input->RemoveKeyboardListener(this);
  }
  ReleaseAndDeleteAll();
  layers.clear();
}

void ObjectManager::Add(Object* object, int layer) {
  if (!object || !HasLayer(layer)) return;
  if (object->manager && object->manager != this) {
    Debug::DebugManager::Log("ObjectManager: " + object->name + " belongs to another stage.");
    return;
  }
  auto& list = layers[static_cast<std::size_t>(layer)];
  if (std::find(list.begin(), list.end(), object) != list.end()) return;
  list.push_back(object);
  object->layer = layer;
  object->manager = this;
}

void ObjectManager::RemoveFromLayer(Object* object, int layer) {
  if (!object || !HasLayer(layer)) return;
  layers[static_cast<std::size_t>(layer)].remove(object);
  if (object->manager == this && !Holds(object)) {
    object->manager = nullptr;
    removalQueue.remove(object);
  }
}

Object* ObjectManager::FindInLayer(int layer, const std::string& name) const {
  if (!HasLayer(layer)) return nullptr;
  const auto& list = layers[static_cast<std::size_t>(layer)];
  auto found = std::find_if(list.rbegin(), list.rend(), [&name](const Object* o) { return o->name == name; });
  return found == list.rend() ? nullptr : *found;
}

Object* ObjectManager::Find(const std::string& name) const {
  for (int layer = 0; layer < static_cast<int>(layers.size()); ++layer)
    if (Object* found = FindInLayer(layer, name)) return found;
  return nullptr;
}

void ObjectManager::CollectLayer(int layer, std::list<Object*>& into) const {
  if (!HasLayer(layer)) return;
  const auto& list = layers[static_cast<std::size_t>(layer)];
  into.insert(into.end(), list.begin(), list.end());
}

void ObjectManager::QueueRemove(Object* object) {
  if (!object || std::find(removalQueue.begin(), removalQueue.end(), object) != removalQueue.end()) return;
  removalQueue.push_back(object);
}

void ObjectManager::FlushRemovals() {
  std::list<Object*> queued;
  queued.swap(removalQueue);
  for (Object* object : queued) {
    // Compared, never touched, until it is known to be one of ours and alive.
    if (!Unlink(object)) continue;
    object->manager = nullptr;
    delete object;
  }
}

void ObjectManager::UpdateAll() {
  for (std::size_t layer = 0; layer < layers.size(); ++layer)
    for (Object* object : layers[layer]) object->Update();
  FlushRemovals();
}

void ObjectManager::DrawLayers(int end) {
  for (int layer = 0; layer < end && HasLayer(layer); ++layer)
    for (Object* object : layers[static_cast<std::size_t>(layer)])
      if (object->visible == 1) object->Draw();
}

void ObjectManager::DrawAll() { DrawLayers(LayerCount); }

void ObjectManager::DrawBelowUI() { DrawLayers(UI); }

void ObjectManager::Clear() { ReleaseAndDeleteAll(); }

void ObjectManager::BindVoiceToLayer(const std::string& layerName, const std::string& voiceName) {
  const int layer = GetLayerIndex(layerName);
  auto* sounds = Audio::SoundManager::GetInstance();
  if (!HasLayer(layer) || !sounds) return;
  for (Object* object : layers[static_cast<std::size_t>(layer)])
    if (auto* listener = dynamic_cast<Audio::SoundManager::IGainListener*>(object))
      sounds->AddGainListener(voiceName, listener);
}

void ObjectManager::FadeOutEventImages(int layer) {
  if (!HasLayer(layer)) return;
  for (Object* object : layers[static_cast<std::size_t>(layer)])
    if (auto* picture = dynamic_cast<EventImage*>(object)) {
      picture->fadeStep = 16;
      picture->fadeState = EventImage::FadingOut;
    }
}

// Every control is tested so that the first one hit, front layer first and within a
// layer in the order of addition, gets the press; it gets it after the walk, so that
// what it does cannot disturb the walk.
void ObjectManager::OnLButtonDown(const Input::Point& position) {
  Controls::Control* hit = nullptr;
  for (int layer = static_cast<int>(layers.size()) - 1; layer >= 0 && !hit; --layer) {
    for (Object* object : layers[static_cast<std::size_t>(layer)]) {
      auto* control = dynamic_cast<Controls::Control*>(object);
      if (!control) continue;
      const int left = static_cast<int>(control->x + control->offsetX);
      const int top = static_cast<int>(control->y + control->offsetY);
      if (position.x >= left && position.x < left + control->GetWidth() && position.y >= top &&
          position.y < top + control->GetHeight()) {
        hit = control;
        break;
      }
    }
  }
  if (hit) hit->OnLButtonDown(position);
}

int ObjectManager::GetLayerIndex(const std::string& name) {
  if (name.empty()) return LayerCount;
  for (int layer = 0; layer < LayerCount; ++layer)
    if (name == kLayerTable[layer]) return layer;
  return LayerCount;
}

Setting::SettingPoint ObjectManager::GetLayerPosition(int layer) {
  using Setting::PositionSetting;
  static constexpr Setting::SettingPoint PositionSetting::*kPositions[LayerCount] = {
      &PositionSetting::backgroundLower,     &PositionSetting::backgroundUpper,
      &PositionSetting::effectLower,         &PositionSetting::characterLeftOut,
      &PositionSetting::characterRightOut,   &PositionSetting::characterLeft,
      &PositionSetting::characterRight,      &PositionSetting::characterCenterLeft,
      &PositionSetting::characterCenterRight, &PositionSetting::characterCenter,
      &PositionSetting::character01,         &PositionSetting::character02,
      &PositionSetting::character03,         &PositionSetting::character04,
      &PositionSetting::eventLower,          &PositionSetting::eventUpper,
      &PositionSetting::effectUpper,         &PositionSetting::faceLower,
      &PositionSetting::faceUpper,           &PositionSetting::effectFace,
      nullptr,                               &PositionSetting::mostfront,
  };
  const auto* settings = Setting::SettingManager::GetInstance();
  if (!settings || layer < 0 || layer >= LayerCount || !kPositions[layer]) return {};
  return settings->position.*kPositions[layer];
}

bool ObjectManager::Holds(const Object* object) const {
  return std::any_of(layers.begin(), layers.end(), [object](const std::list<Object*>& list) {
    return std::find(list.begin(), list.end(), object) != list.end();
  });
}

bool ObjectManager::Unlink(Object* object) {
  bool found = false;
  for (auto& list : layers) {
    const auto before = list.size();
    list.remove(object);
    found = found || list.size() != before;
  }
  return found;
}

void ObjectManager::Forget(Object* object) {
  Unlink(object);
  removalQueue.remove(object);
}

// One object at a time, so that whatever an object's release or destructor takes from
// the layers is never visited again.
void ObjectManager::ReleaseAndDeleteAll() {
  for (auto& list : layers) {
    while (!list.empty()) {
      Object* object = list.front();
      Forget(object);
      object->manager = nullptr;
      object->Release();
      delete object;
    }
  }
}

}  // namespace Objects
