/*
 * Implements the layout container. Load appends a layout file's objects to `children` and
 * initializes them, and the lookups, Insert and ResetAccessories work on that list by name or by
 * type. Update, Draw and the input handlers walk the children by index. Draw places each child
 * under the layout's translation, and each input event goes to the children that implement the
 * matching listener. Release empties the list one child at a time and also runs on destruction.
 */
#include "objects/LayoutObject.h"

#include <algorithm>

#include "controls/Accessory.h"
#include "debug/DebugManager.h"
#include "io/ContentPath.h"
#include "objects/LayoutLoader.h"
#include "util/ContentLookups.h"
#include "util/TextUtility.h"

namespace Objects {

LayoutObject::~LayoutObject() { Release(); }

void LayoutObject::Load(const std::string& layoutName) {
  if (layoutName.empty()) return;
  const std::string path = IO::ContentPath(IO::Layout, layoutName + ".qzlay");
  LayoutLoader loader;
  // A load appends after any existing children, and a failed load appends nothing.
  if (path.empty() || !loader.Load(path, children)) {
    // The log names the bare layout name when no path was resolved, otherwise the resolved path.
    Debug::DebugManager::Log("layout object initialize error(" + (path.empty() ? layoutName : path) + ")");
    return;
  }
  // The size is read on each round, so a child appended while another initializes is initialized
  // in the same loop.
  for (std::size_t i = 0; i < children.size(); ++i) children[i]->Initialize();
}

Object* LayoutObject::Find(const std::string& childName) const {
  Object* found = nullptr;
  for (const auto& child : children)
    if (child->name == childName) {
      found = child.get();
      break;
    }
  // Each lookup is recorded as a hit or a miss under the layout-child kind.
  Utility::RecordContentLookup(Utility::ContentKind::LayoutChild, childName, found != nullptr);
  return found;
}

Object* LayoutObject::FindContaining(const std::string& text) const {
  for (const auto& child : children)
    if (Utility::FindMultiByte(child->name, text) != std::string::npos) return child.get();
  return nullptr;
}

void LayoutObject::Insert(const std::string& childName, std::unique_ptr<Object> object,
                          const std::string& predecessor) {
  // A null object is ignored. The object's name is always overwritten with `childName`.
  if (!object) return;
  object->name = childName;
  auto at = children.end();
  if (!predecessor.empty()) {
    const auto found = std::find_if(children.begin(), children.end(),
                                    [&predecessor](const auto& child) { return child->name == predecessor; });
    // Goes right after the first match: with children A, B, A and predecessor "A", the new object
    // lands at index 1.
    if (found != children.end()) at = found + 1;
  }
  children.insert(at, std::move(object));
}

void LayoutObject::ResetAccessories() {
  for (const auto& child : children) {
    auto* accessory = dynamic_cast<Controls::Accessory*>(child.get());
    if (!accessory) continue;
    // Only an accessory's direct children are reset: tick and frame back to 0, made visible, and
    // set to loop.
    for (const auto& animation : accessory->children) {
      animation->ticks = 0;
      animation->frameIndex = 0;
      animation->visible = 1;
      animation->playMode = Loop;
    }
  }
}

// One child at a time, so that whatever a child's release does to the layout is never
// visited again.
void LayoutObject::Release() {
  while (!children.empty()) {
    std::unique_ptr<Object> child = std::move(children.front());
    children.erase(children.begin());
    // `child` deletes the object at the end of this round, after its Release has run.
    child->Release();
  }
}

void LayoutObject::Update() {
  // The size is read on each round, so a child appended during an update is also updated in this
  // pass.
  for (std::size_t i = 0; i < children.size(); ++i) children[i]->Update();
}

void LayoutObject::Draw(const Platform::Matrix* parent) {
  // Computed once; every child is drawn under the layout's translation.
  const Platform::Matrix matrix = DrawMatrix(parent);
  for (std::size_t i = 0; i < children.size(); ++i) {
    Object& child = *children[i];
    // With a layout alpha of 128, a visible child whose ownAlpha is 0 gets alpha 128. A hidden
    // child gets 0 but is still drawn, and a child with ownAlpha set keeps its own alpha.
    if (child.visible == 0)
      child.alpha = 0;
    else if (child.ownAlpha == 0)
      child.alpha = alpha;
    child.Draw(&matrix);
  }
}

template <class Listener, class Call>
void LayoutObject::Forward(bool firstToLast, Call call) {
  // `count` is fixed at the start. When a handler shrinks the list, later indices past the new end
  // are skipped instead of read out of range.
  const std::size_t count = children.size();
  for (std::size_t step = 0; step < count; ++step) {
    const std::size_t i = firstToLast ? step : count - 1 - step;
    if (i >= children.size()) continue;
    // Only children implementing the listener are called, and each does its own hit test.
    if (auto* listener = dynamic_cast<Listener*>(children[i].get())) call(*listener);
  }
}

void LayoutObject::OnLButtonDown(const Input::Point& position) {
  // Only the left press goes first to last. Every other mouse and key event, including the right
  // press, goes last to first.
  Forward<Input::IMouseListener>(true, [&](Input::IMouseListener& l) { l.OnLButtonDown(position); });
}

void LayoutObject::OnLButtonUp(const Input::Point& position) {
  Forward<Input::IMouseListener>(false, [&](Input::IMouseListener& l) { l.OnLButtonUp(position); });
}

void LayoutObject::OnRButtonDown(const Input::Point& position) {
  Forward<Input::IMouseListener>(false, [&](Input::IMouseListener& l) { l.OnRButtonDown(position); });
}

void LayoutObject::OnRButtonUp(const Input::Point& position) {
  Forward<Input::IMouseListener>(false, [&](Input::IMouseListener& l) { l.OnRButtonUp(position); });
}

void LayoutObject::OnWheel(std::int32_t delta) {
  Forward<Input::IMouseListener>(false, [&](Input::IMouseListener& l) { l.OnWheel(delta); });
}

void LayoutObject::OnMouseMove(const Input::Point& position) {
  Forward<Input::IMouseListener>(false, [&](Input::IMouseListener& l) { l.OnMouseMove(position); });
}

void LayoutObject::OnKeyDown(std::int32_t key) {
  // Key events reach only the children implementing IKeyboardListener.
  Forward<Input::IKeyboardListener>(false, [&](Input::IKeyboardListener& l) { l.OnKeyDown(key); });
}

void LayoutObject::OnKeyUp(std::int32_t key) {
  Forward<Input::IKeyboardListener>(false, [&](Input::IKeyboardListener& l) { l.OnKeyUp(key); });
}

}  // namespace Objects
