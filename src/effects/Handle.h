#pragma once
#include <memory>

namespace Effects {

// Gives an object a token that lives exactly as long as the object does.
class Lifetime {
public:
  std::weak_ptr<const void> LifeToken() const { return life; }

private:
  std::shared_ptr<const int> life = std::make_shared<const int>(0);
};

// A pointer to an object someone else owns (a stage, an effect) that reads as null once
// the object is deleted, by whatever path.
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
