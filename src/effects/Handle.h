#pragma once
#include <memory>

namespace Effects {

// A pointer to a stage object someone else owns (a character, a background, an effect)
// that reads as null once the object is deleted, by whatever path.
template <class Kind>
class Handle {
public:
  Handle() = default;
  Handle(Kind* object) : object(object), life(object ? object->LifeToken() : std::weak_ptr<const void>{}) {}
  Kind* Get() const { return life.expired() ? nullptr : object; }
  Kind* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }

private:
  Kind* object = nullptr;
  std::weak_ptr<const void> life;
};

}  // namespace Effects
