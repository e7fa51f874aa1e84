#pragma once
#include <string>

namespace Platform {

// Each folder is an absolute path ending in "/".
std::string ExecutableFolder();   // from /proc/self/exe
// The test harness runs the engine on a game folder other than its own.
void OverrideExecutableFolder(const std::string& folder);
std::string TemporaryFolder();    // $TMPDIR, else /tmp
std::string UserDataFolder();     // $XDG_DATA_HOME, else ~/.local/share
std::string RuntimeFolder();      // $XDG_RUNTIME_DIR (the user's own), else empty

}  // namespace Platform
