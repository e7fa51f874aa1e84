#pragma once
#include <string>

namespace Utility {

// Whether a name that the content, a script or a save gives (a script, sound or picture
// name, relative to its folder) stays inside that folder: not empty, not absolute, no
// "..", no NUL byte.
bool IsSafeContentName(const std::string& name);

}  // namespace Utility
