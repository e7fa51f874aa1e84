#include "util/FactoryRegistry.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace Utility {

void StopOnSecondRegistration(const std::string& name, const std::type_info& registry) {
  int status = 0;
  const std::unique_ptr<char, decltype(&std::free)> readable(
      abi::__cxa_demangle(registry.name(), nullptr, nullptr, &status), &std::free);
  const std::string line = "the name \"" + name + "\" is registered twice in the registry of " +
                           (readable ? readable.get() : registry.name()) +
                           "; give the class a name of its own\n";
  std::fputs(line.c_str(), stderr);
  std::abort();
}

}  // namespace Utility
