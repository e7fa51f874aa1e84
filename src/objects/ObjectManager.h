#pragma once
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "input/IKeyboardListener.h"
#include "input/IMouseListener.h"
#include "objects/Layer.h"
#include "settings/SettingRecords.h"

namespace Objects {

class Object;

// The stage of one scene (and the scene manager's overlay): owns the objects of the 22
// layers, updates them all once a frame, draws the visible ones back to front, finds
// them by name, deletes the ones queued for removal after the update pass, and hands a
// left-button press to the first control under the cursor, front layer first.
class ObjectManager : public Input::IMouseListener, public Input::IKeyboardListener {
public:
  // Registers with the input manager as mouse and keyboard listener.
  ObjectManager();
  virtual ~ObjectManager();
  ObjectManager(const ObjectManager&) = delete;
  ObjectManager& operator=(const ObjectManager&) = delete;

  // Leaves the input manager, releases and deletes every object and drops the layers;
  // every operation does nothing afterwards.
  void Shutdown();

  // Takes the object over at the end of the layer and gives it back as an observer. A
  // refused object (null, an absent layer) is deleted, and null is the answer; so is an
  // object some manager holds already, which stays where it is: an object lives in one
  // layer at a time and moves by RemoveFromLayer, then Add.
  Object* Add(std::unique_ptr<Object> object, int layer);
  // Unlinks the object from the layer without deleting it and hands it to the caller;
  // null when the layer does not hold it.
  std::unique_ptr<Object> RemoveFromLayer(Object* object, int layer);
  // The last object of that name in the layer.
  Object* FindInLayer(int layer, const std::string& name) const;
  // The last object of that name in the lowest layer holding one.
  Object* Find(const std::string& name) const;
  // Appends the layer's objects in order; `into` is not cleared.
  void CollectLayer(int layer, std::list<Object*>& into) const;

  // Queues an object for deletion after the update pass (once).
  void QueueRemove(Object* object);
  // Deletes, without Release, every queued object this manager holds; an object it does
  // not hold (any more) is only dropped from the queue.
  void FlushRemovals();

  // Every object of every layer, visible or not, then the queued removals.
  void UpdateAll();
  // The visible objects, layer 0 first.
  void DrawAll();
  // The same for the layers below the UI layer.
  void DrawBelowUI();
  // Releases and deletes every object; the layers stay, empty.
  void Clear();

  // Registers every gain listener of the named layer for the voice's level.
  void BindVoiceToLayer(const std::string& layerName, const std::string& voiceName);
  // Every character of the layer that is not fading out yet starts fading out by 10 a
  // frame, or, when `immediate` is not 0, leaves the stage before the call returns.
  void FadeOutCharacters(int layer, int immediate);
  // Starts the fade-out of every event picture of the layer.
  void FadeOutEventImages(int layer);

  void OnLButtonDown(const Input::Point& position) override;

  // LayerCount for an empty name or one not in the layer table.
  static int GetLayerIndex(const std::string& name);
  // The default position of a layer from the position settings; (0, 0) for the UI layer
  // and for values outside the layers.
  static Setting::SettingPoint GetLayerPosition(int layer);

  // One list per layer, in the order of addition; the manager owns what they hold.
  std::vector<std::list<std::unique_ptr<Object>>> layers;
  // Observers of objects of the layers, deleted after the update pass.
  std::list<Object*> removalQueue;

private:
  friend class Object;

  bool HasLayer(int layer) const { return layer >= 0 && layer < static_cast<int>(layers.size()); }
  // Takes the object out of the layer; null when the layer does not hold it.
  std::unique_ptr<Object> Take(const Object* object, std::list<std::unique_ptr<Object>>& list);
  // The same from whichever layer holds it.
  std::unique_ptr<Object> TakeFromAnyLayer(const Object* object);
  // An object being deleted elsewhere: its layer lets go of it without deleting it.
  void Forget(Object* object);
  void ReleaseAndDeleteAll();
  void DrawLayers(int end);
};

}  // namespace Objects
