#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace IO {

// Turns the content's backslash separators into "/", leaving a 0x5C that is the second
// byte of a double-byte character alone.
std::string NormalizeSeparators(const std::string& path);

// The file system path (UTF-8) of an existing regular loose file named by a cp932 path
// (a content name joined to its folder), or empty when there is none. Content written for
// a case-insensitive file system names one file with different letter case, so when the
// exact path does not exist each component is matched ignoring ASCII letter case. A name
// that would leave its folder (a ".." component, an absolute name joined to the folder)
// or holds a NUL is refused with a log line. A file of the data folder (a save's picture) is
// looked up and opened as the data folder's owner (Platform::AsDataFolderOwner).
std::string ResolveLooseFile(const std::string& path);
// The same for an existing folder.
std::string ResolveLooseFolder(const std::string& path);

// A read-only descriptor of the regular loose file named as above, opened without waiting
// on a pipe or a device; -1 when there is none. The caller closes it.
int OpenLooseFile(const std::string& path);

// The whole content of the regular loose file named as above.
// Returns false and leaves `bytes` untouched when there is no such file or it cannot be read.
bool ReadLooseFile(const std::string& path, std::vector<std::uint8_t>& bytes);
// The same, saying in `why` what kept it from being read: "it is missing", "it is a folder",
// "it is not a regular file", or the system's cause ("Permission denied").
bool ReadLooseFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& why);

}  // namespace IO
