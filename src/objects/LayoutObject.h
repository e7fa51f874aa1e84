#pragma once
#include <memory>
#include <string>
#include <vector>

#include "input/IKeyboardListener.h"
#include "input/IMouseListener.h"
#include "objects/Object.h"

namespace Objects {

// A screen or a part of one loaded from a layout file: owns its children, updates and
// draws them under its own position and opacity, finds them by name, and passes every
// mouse and keyboard event it is given to the children that listen, each deciding by its
// own hit test. It does not register with the input manager; its owner passes events on.
class LayoutObject : public Object, public Input::IMouseListener, public Input::IKeyboardListener {
public:
  LayoutObject() = default;
  ~LayoutObject() override;

  // Appends the elements of the layout folder's name + ".qzlay" and initializes every
  // child; a file that cannot be read whole adds nothing and is logged. Nothing for an
  // empty name.
  void Load(const std::string& layoutName);
  // The first child of exactly that name, or null.
  Object* Find(const std::string& childName) const;
  // The first child whose name contains the text; an empty text matches the first child.
  Object* FindContaining(const std::string& text) const;
  // The layout takes the object, named `childName`, right after the first child named
  // `predecessor`, or at the end when the name is empty or no child has it.
  void Insert(const std::string& childName, std::unique_ptr<Object> object, const std::string& predecessor);
  // Every accessory's animations play again from their first frame, looping.
  void ResetAccessories();

  // Releases and deletes every child.
  void Release() override;
  void Update() override;
  using Object::Draw;
  // Each child under the layout's translation: a hidden one gets alpha 0, one without
  // its own alpha the layout's; every child is then drawn, hidden or not.
  void Draw(const Platform::Matrix* parent) override;

  // A press goes to the children first to last; every other event last to first.
  void OnLButtonDown(const Input::Point& position) override;
  void OnLButtonUp(const Input::Point& position) override;
  void OnRButtonDown(const Input::Point& position) override;
  void OnRButtonUp(const Input::Point& position) override;
  void OnWheel(std::int32_t delta) override;
  void OnMouseMove(const Input::Point& position) override;
  void OnKeyDown(std::int32_t key) override;
  void OnKeyUp(std::int32_t key) override;

  // In file order, then in order of insertion.
  std::vector<std::unique_ptr<Object>> children;

private:
  // By index, so that a handler that changes the children cannot break the walk.
  template <class Listener, class Call>
  void Forward(bool firstToLast, Call call);
};

}  // namespace Objects
