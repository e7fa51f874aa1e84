/*
 * Keeps a stage's objects in one list per layer and owns them. Add sets an object's manager and
 * layer, and Take hands ownership back while clearing that link. Updates and draws walk the layers
 * from back to front. Removals requested during an update are queued and carried out after the
 * pass. The manager listens for mouse and keyboard input from construction until Shutdown, which
 * also releases and deletes every object. It also maps layer names to indices and to position
 * settings, and runs fades over a whole layer.
 */
#include "objects/ObjectManager.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "controls/Control.h"
#include "debug/DebugManager.h"
#include "input/InputManager.h"
#include "objects/Character.h"
#include "objects/EventImage.h"
#include "objects/Object.h"
#include "settings/SettingManager.h"

namespace Objects {
namespace {

// The step passed to each character's FadeOut.
constexpr int kCharacterFadeStep = 10;

}  // namespace

// One list for every Layer value, so indices 0 to 21 are usable.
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
  // The destructor calls Shutdown again, so an earlier call leaves it only empty work to redo.
  layers.clear();
}

Object* ObjectManager::Add(std::unique_ptr<Object> object, int layer) {
  // A refused object is deleted along with the parameter when the call returns.
  if (!object || !HasLayer(layer)) return nullptr;
  if (object->manager) {
    if (object->manager != this)
      Debug::DebugManager::Log("ObjectManager: " + object->name + " belongs to another stage.");
    // The layer holding it owns it; this second handle must not delete it.
    static_cast<void>(object.release());
    // Null even when this very manager already holds the object.
    return nullptr;
  }
  object->layer = layer;
  // The object manager link is set before the move, so `added` stays valid after ownership passes
  // to the layer.
  object->manager = this;
  Object* added = object.get();
  layers[static_cast<std::size_t>(layer)].push_back(std::move(object));
  return added;
}

std::unique_ptr<Object> ObjectManager::RemoveFromLayer(Object* object, int layer) {
  if (!object || !HasLayer(layer)) return nullptr;
  // Null when the object is not in that layer; otherwise the caller owns it and its manager link
  // is cleared.
  return Take(object, layers[static_cast<std::size_t>(layer)]);
}

Object* ObjectManager::FindInLayer(int layer, const std::string& name) const {
  if (!HasLayer(layer)) return nullptr;
  const auto& list = layers[static_cast<std::size_t>(layer)];
  // Searched from the back, so with two objects named "bg" in one layer the later-added one is
  // returned.
  auto found = std::find_if(list.rbegin(), list.rend(),
                            [&name](const std::unique_ptr<Object>& o) { return o->name == name; });
  return found == list.rend() ? nullptr : found->get();
}

Object* ObjectManager::Find(const std::string& name) const {
  // Layers are searched from the back forward, so a match in a lower layer wins over one in a
  // front layer.
  for (int layer = 0; layer < static_cast<int>(layers.size()); ++layer)
    if (Object* found = FindInLayer(layer, name)) return found;
  return nullptr;
}

void ObjectManager::CollectLayer(int layer, std::list<Object*>& into) const {
  if (!HasLayer(layer)) return;
  for (const auto& object : layers[static_cast<std::size_t>(layer)]) into.push_back(object.get());
}

void ObjectManager::QueueRemove(Object* object) {
  // An object already queued is not queued twice.
  if (!object || std::find(removalQueue.begin(), removalQueue.end(), object) != removalQueue.end()) return;
  removalQueue.push_back(object);
}

void ObjectManager::FlushRemovals() {
  std::list<Object*> queued;
  // Swapped out first, so objects queued while these are deleted wait for the next flush.
  queued.swap(removalQueue);
  // Compared, never touched, until it is known to be one of ours and alive; deleted as
  // it leaves its layer.
  for (Object* object : queued) TakeFromAnyLayer(object);
}

void ObjectManager::UpdateAll() {
  for (std::size_t layer = 0; layer < layers.size(); ++layer)
    for (const auto& object : layers[layer]) object->Update();
  // Runs only after every layer has updated, so an object that queued its own removal stays in its
  // list for the rest of the pass.
  FlushRemovals();
}

void ObjectManager::DrawLayers(int end) {
  // `end` is exclusive: DrawBelowUI passes UI, so the UI and Mostfront layers are skipped.
  for (int layer = 0; layer < end && HasLayer(layer); ++layer)
    for (const auto& object : layers[static_cast<std::size_t>(layer)])
      if (object->visible == 1) object->Draw();
}

void ObjectManager::DrawAll() { DrawLayers(LayerCount); }

void ObjectManager::DrawBelowUI() { DrawLayers(UI); }

// Unlike Shutdown, keeps the input registration and the layer lists.
void ObjectManager::Clear() { ReleaseAndDeleteAll(); }

void ObjectManager::BindVoiceToLayer(const std::string& layerName, const std::string& voiceName) {
  // An unknown or empty name gives LayerCount, which HasLayer rejects.
  const int layer = GetLayerIndex(layerName);
  auto* sounds = Audio::SoundManager::GetInstance();
  if (!HasLayer(layer) || !sounds) return;
  // Only objects implementing IGainListener are tied to the voice.
  for (const auto& object : layers[static_cast<std::size_t>(layer)])
    if (auto* listener = dynamic_cast<Audio::SoundManager::IGainListener*>(object.get()))
      sounds->AddGainListener(voiceName, listener);
}

void ObjectManager::FadeOutCharacters(int layer, int immediate) {
  std::list<Object*> collected;
  // The layer is copied out first so that FadeOut calls cannot disturb the walk; FlushRemovals
  // then deletes whatever the fades queued.
  CollectLayer(layer, collected);
  for (Object* object : collected)
    if (auto* character = dynamic_cast<Character*>(object); character && character->state != CharacterState::FadingOut)
      character->FadeOut(immediate != 0 ? 0 : 1, kCharacterFadeStep);
  FlushRemovals();
}

void ObjectManager::FadeOutEventImages(int layer) {
  if (!HasLayer(layer)) return;
  for (const auto& object : layers[static_cast<std::size_t>(layer)])
    if (auto* picture = dynamic_cast<EventImage*>(object.get())) {
      // Fixed step of 16 per update; the event image carries out the fade itself.
      picture->fadeStep = 16;
      picture->fadeState = EventImage::FadingOut;
    }
}

// Every control is tested so that the first one hit, front layer first and within a
// layer in the order of addition, gets the press; it gets it after the walk, so that
// what it does cannot disturb the walk.
void ObjectManager::OnLButtonDown(const Input::Point& position) {
  Controls::Control* hit = nullptr;
  // Starts at the front layer and stops after the first layer that has a hit.
  for (int layer = static_cast<int>(layers.size()) - 1; layer >= 0 && !hit; --layer) {
    for (const auto& object : layers[static_cast<std::size_t>(layer)]) {
      auto* control = dynamic_cast<Controls::Control*>(object.get());
      if (!control) continue;
      // The hit box is half-open: a control at x 100 with offsetX 10 and width 50 covers x 110 to
      // 159.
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
  // An empty name counts as unknown.
  if (name.empty()) return LayerCount;
  for (int layer = 0; layer < LayerCount; ++layer)
    if (name == kLayerTable[layer]) return layer;
  return LayerCount;
}

Setting::SettingPoint ObjectManager::GetLayerPosition(int layer) {
  using Setting::PositionSetting;
  // The UI layer has no position setting, so its entry is null and it gets a default point.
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

std::unique_ptr<Object> ObjectManager::Take(const Object* object, std::list<std::unique_ptr<Object>>& list) {
  auto found = std::find_if(list.begin(), list.end(),
                            [object](const std::unique_ptr<Object>& held) { return held.get() == object; });
  if (found == list.end()) return nullptr;
  std::unique_ptr<Object> taken = std::move(*found);
  list.erase(found);
  // Also dropped from the queue, so a later flush never deletes an object the caller now owns.
  removalQueue.remove(taken.get());
  taken->manager = nullptr;
  return taken;
}

std::unique_ptr<Object> ObjectManager::TakeFromAnyLayer(const Object* object) {
  for (auto& list : layers)
    if (std::unique_ptr<Object> taken = Take(object, list)) return taken;
  return nullptr;
}

// Called from Object's destructor: the object is already being destroyed, so the returned handle
// is released instead of deleting it.
void ObjectManager::Forget(Object* object) { static_cast<void>(TakeFromAnyLayer(object).release()); }

// One object at a time, so that whatever an object's release or destructor takes from
// the layers is never visited again.
void ObjectManager::ReleaseAndDeleteAll() {
  // front() is read again each round. Take clears the manager link, Release runs, and the object
  // is deleted when the temporary handle ends the statement.
  for (auto& list : layers)
    while (!list.empty()) Take(list.front().get(), list)->Release();
}

}  // namespace Objects
