#pragma once

namespace Utility {

// An event handler as a control keeps it: whoever sends the event calls Invoke with
// itself, without knowing who listens.
template <class Sender>
class DelegateBase {
public:
  virtual ~DelegateBase() = default;
  virtual void Invoke(Sender* sender) = 0;
};

// Binds an owner object and one of its member functions that takes the sender. The
// owner creates it and hands it to the sender, which owns it from then on.
template <class Owner, class Sender>
class Delegate : public DelegateBase<Sender> {
public:
  using Method = void (Owner::*)(Sender*);

  Delegate(Owner* owner, Method method) : owner(owner), method(method) {}

  // Nothing without an owner or a method.
  void Invoke(Sender* sender) override {
    if (owner && method) (owner->*method)(sender);
  }

  Owner* owner;
  Method method;
};

}  // namespace Utility
