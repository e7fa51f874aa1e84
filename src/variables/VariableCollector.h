#pragma once
#include <map>
#include <string>

#include "variables/Cp932Less.h"

namespace Variable {

// Named values in cp932 name order. A name is added once and never with an empty name;
// nothing here overwrites a value: the owners change held values in place through Find.
template <class T>
class VariableCollector {
public:
  using Map = std::map<std::string, T, Cp932Less>;

  virtual ~VariableCollector() = default;

  bool Exists(const std::string& name) const { return !name.empty() && entries.count(name) != 0; }

  bool Add(const std::string& name, const T& value) {
    if (name.empty()) return false;
    return entries.emplace(name, value).second;
  }

  // Leaves `value` untouched when the name is not held.
  void Get(const std::string& name, T& value) const {
    auto found = entries.find(name);
    if (found != entries.end()) value = found->second;
  }

  // The held value of a name, or null.
  T* Find(const std::string& name) {
    auto found = entries.find(name);
    return found == entries.end() ? nullptr : &found->second;
  }

  void Clear() { entries.clear(); }
  typename Map::const_iterator begin() const { return entries.begin(); }
  typename Map::const_iterator end() const { return entries.end(); }
  std::size_t size() const { return entries.size(); }

private:
  Map entries;
};

}  // namespace Variable
