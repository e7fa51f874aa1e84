#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace IO {

// Turns the content's backslash separators into "/", leaving a 0x5C that is the second
// byte of a double-byte character alone.
std::string NormalizeSeparators(const std::string& path);

// The file system path (UTF-8) of an existing loose file named by a cp932 path, or empty
// when there is none. Content written for a case-insensitive file system names one file
// with different letter case, so when the exact path does not exist each component is
// matched ignoring ASCII letter case.
std::string ResolveLooseFile(const std::string& path);

// The whole content of the regular loose file named by a cp932 path, found as above.
// Returns false and leaves `bytes` untouched when there is no such file or it cannot be read.
bool ReadLooseFile(const std::string& path, std::vector<std::uint8_t>& bytes);

}  // namespace IO
