#pragma once
#include <string>

#include "io/FolderKind.h"

namespace IO {

// True for a name read from content (a script, a layout, an object or animation file)
// that stays inside the folder it is appended to: not absolute, no ".." level and no NUL
// byte. Levels are separated by "/" or "\"; the 0x5C trail byte of a double-byte
// character separates nothing.
bool IsSafeContentName(const std::string& name);

// The folder of the kind followed by the name; empty, with a line in the debug log, for
// a name that is not safe.
std::string ContentPath(FolderKind kind, const std::string& name);

}  // namespace IO
