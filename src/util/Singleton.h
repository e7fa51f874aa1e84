#pragma once

namespace Utility {

// Base of every process-wide manager. The manager exists exactly between its explicit
// construction and deletion; everything else reaches it through GetInstance(), which is
// null outside that time. Nothing creates a manager on first use.
template <class T>
class Singleton {
public:
  static T* GetInstance() { return static_cast<T*>(instance); }

  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;

protected:
  Singleton() { instance = this; }
  virtual ~Singleton() {
    if (instance == this) instance = nullptr;
  }

private:
  inline static Singleton* instance = nullptr;
};

}  // namespace Utility
