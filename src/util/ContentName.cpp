#include "util/ContentName.h"

namespace Utility {

bool IsSafeContentName(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
  return name.find('\0') == std::string::npos && name.find("..") == std::string::npos;
}

}  // namespace Utility
