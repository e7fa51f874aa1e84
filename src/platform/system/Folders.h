#pragma once
#include <sys/stat.h>

#include <string>

namespace Platform {

// Each folder is an absolute path ending in "/".
std::string ExecutableFolder();   // from /proc/self/exe
// The test harness runs the engine on a game folder other than its own.
void OverrideExecutableFolder(const std::string& folder);
std::string TemporaryFolder();    // $TMPDIR, else /tmp
std::string UserDataFolder();     // $XDG_DATA_HOME, else ~/.local/share
std::string RuntimeFolder();      // $XDG_RUNTIME_DIR (the user's own), else empty

// What root's game makes in a folder another user owns (root runs the game on the player's
// saves, as `sudo -E` keeps the player's data folder) becomes that user's, with the folder's
// group, so that the user's own games can open, replace and remove it. `made` is the file or
// folder just made, open or by its path (never followed if a link); `folder` the folder it was
// made in, else the one above the path. A game not run as root, or making it in a folder of
// root's, changes nothing. Where the owner cannot be changed (root without its powers on a
// network file system), it stays as it is.
void GiveToFolderOwner(int made, const struct stat& folder);
void GiveToFolderOwner(int made, const std::string& folder);
void GiveToFolderOwner(const std::string& made);
// Makes a folder of the mode (less the umask), given to the owner of the folder it is made in
// as above. False, with errno telling why, when it cannot be made (also when it is there).
bool MakeFolder(const std::string& path, mode_t mode);
// Makes the folder with every level above it that is missing, each as MakeFolder makes it;
// false at the first that cannot be made.
bool MakeFolders(const std::string& path, mode_t mode);

}  // namespace Platform
