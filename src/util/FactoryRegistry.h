#pragma once
#include <algorithm>
#include <map>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Utility {

// A name-to-factory table for one kind of registered class (effects, script commands,
// scenes). Classes register while static objects are constructed, each name once (see
// Registrar). The table lives in the process.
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

  // Takes a name out of the table while the object lives and puts it back after, so that
  // a test can see what the engine does without that class.
  class Hidden {
  public:
    explicit Hidden(const std::string& name) : entry(Table().extract(name)) {}
    ~Hidden() { Table().insert(std::move(entry)); }
    Hidden(const Hidden&) = delete;
    Hidden& operator=(const Hidden&) = delete;

  private:
    typename std::map<std::string, Factory>::node_type entry;
  };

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

// Writes "the name ... is registered twice in the registry of ..." to standard error and
// aborts.
[[noreturn]] void StopOnSecondRegistration(const std::string& name, const std::type_info& registry);

// Registers one class by name while static objects are constructed; the one form every
// kind uses (scenes, script commands, effects, save parts, stage kinds, states), each with
// the registrar type of its kind. Write it through ORVANE_REGISTER, never as a named
// variable: several files of a folder are compiled as one translation unit, and which
// files share a unit changes as files are added.
// The engine library is linked whole, so a registrar in a file that nothing else
// references still runs.
// A second registrar of a name in one table (a copied file that kept its neighbour's name)
// stops the program there, before logging or a window exist, with a line on standard error
// naming the name and the table: otherwise one of the two classes would silently never run.
template <class Factory>
class Registrar {
public:
  Registrar(const std::string& name, Factory factory) {
    if (!FactoryRegistry<Factory>::Register(name, factory)) StopOnSecondRegistration(name, typeid(Factory));
  }
};

}  // namespace Utility

// Defines one registrar under a name of its own, unique in the translation unit whatever
// other files share it; the first argument is the registrar type, the rest its name and
// factory (or record):
//   ORVANE_REGISTER(Scenes::SceneRegistrar, "TitleScene", &Scenes::MakeScene<TitleScene>);
//   ORVANE_REGISTER(Utility::Registrar<IO::SavePart>, "sounddata", {30, &Save, &Load, &Unload});
#define ORVANE_REGISTER(RegistrarType, ...) \
  [[maybe_unused]] static const RegistrarType ORVANE_REGISTRATION_NAME(__COUNTER__)(__VA_ARGS__)
#define ORVANE_REGISTRATION_NAME(counter) ORVANE_REGISTRATION_JOIN(orvaneRegistration, counter)
#define ORVANE_REGISTRATION_JOIN(prefix, counter) prefix##counter
