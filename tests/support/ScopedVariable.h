#pragma once
#include <cstdlib>
#include <string>

namespace TestSupport {

// Sets an environment variable, or removes it when `value` is null, for the life of the
// object; then puts back what was there.
class ScopedVariable {
public:
  ScopedVariable(const char* name, const char* value) : name(name) {
    const char* before = std::getenv(name);
    had = before != nullptr;
    if (had) previous = before;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedVariable() {
    if (had)
      setenv(name.c_str(), previous.c_str(), 1);
    else
      unsetenv(name.c_str());
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
  std::string name;
  bool had = false;
  std::string previous;
};

}  // namespace TestSupport
