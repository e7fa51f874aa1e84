#pragma once
#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace Utility {

// A name-to-factory table for one kind of registered class (effects, script commands,
// scenes). Classes register while static objects are constructed; the first registration
// of a name wins. The table lives in the process.
template <class Factory>
class FactoryRegistry {
public:
  // Returns false when the name was already registered (the earlier factory stays).
  static bool Register(const std::string& name, Factory factory) {
    return Table().try_emplace(name, factory).second;
  }
  // Null (a default Factory) for a name that was never registered.
  static Factory Find(const std::string& name) {
    auto it = Table().find(name);
    return it == Table().end() ? Factory{} : it->second;
  }
  static const std::map<std::string, Factory>& Entries() { return Table(); }

private:
  // Function-local, so that registration from other static constructors is safe
  // whatever the order in which translation units are initialised.
  static std::map<std::string, Factory>& Table() {
    static std::map<std::string, Factory> table;
    return table;
  }
};

// The entries registered in a table of records in rising order of one of their fields;
// entries of equal order keep the order of their names.
template <class Entry, class Order>
std::vector<Entry> RegisteredInOrder(Order Entry::*order) {
  std::vector<Entry> entries;
  for (const auto& [name, entry] : FactoryRegistry<Entry>::Entries()) entries.push_back(entry);
  std::stable_sort(entries.begin(), entries.end(),
                   [order](const Entry& a, const Entry& b) { return a.*order < b.*order; });
  return entries;
}

// Registers one class by name while static objects are constructed; the one form every
// kind uses (scenes, script commands, effects), each with the factory type of its kind:
//   const Utility::Registrar<Scenes::SceneFactory> registrar("TitleScene", &TitleScene::Create);
// The engine library is linked whole, so a registrar in a file that nothing else
// references still runs.
template <class Factory>
class Registrar {
public:
  Registrar(const std::string& name, Factory factory) { FactoryRegistry<Factory>::Register(name, factory); }
};

}  // namespace Utility
