#pragma once
#include <sys/stat.h>

#include <string>
#include <vector>

namespace Platform {

// Each folder is an absolute path ending in "/".
std::string ExecutableFolder();   // from /proc/self/exe
// The test harness runs the engine on a game folder other than its own.
void OverrideExecutableFolder(const std::string& folder);
std::string TemporaryFolder();    // $TMPDIR, else /tmp
std::string UserDataFolder();     // $XDG_DATA_HOME, else ~/.local/share
std::string RuntimeFolder();      // $XDG_RUNTIME_DIR (the user's own), else empty

// What root's game makes in a folder another user owns through a handle of its own (a lock file
// made, never through a link, in a folder it holds open) becomes that user's, with the folder's
// group, so that the user's own games can open, replace and remove it. `made` is the file just
// made, `folder` what the folder it was made in holds as its owner. A game not run as root, or
// making it in a folder of root's, changes nothing. Where the owner cannot be changed (root
// without its powers on a network file system), it stays as it is.
void GiveToFolderOwner(int made, const struct stat& folder);
// Makes the folder with every level above it that is missing; false, with errno telling why,
// at the first that cannot be made.
bool MakeFolders(const std::string& path, mode_t mode);

// Root's game run on another user's saves (`sudo -E` keeps the player's data folder) works in
// the data folder as that user, the one who can change what a path there leads to: the owner of
// the first level of the data folder's path, from the top, that is not root's. While the object
// lives, the calling thread opens, makes, moves and removes files as that user, with that
// level's group and no other (where the system lets it drop its groups), and none of root's
// powers over files: what it makes is the user's without being given away, and a link or a
// folder the user puts in its way leads it nowhere the user could not go. A game not run as
// root, a data folder all of whose levels are root's, or a thread already acting so changes
// nothing. Other threads keep their own identity; a thread started meanwhile starts with this
// one's.
class AsDataFolderOwner {
public:
  AsDataFolderOwner();
  // Acts only for a path (UTF-8) that lies in the data folder.
  explicit AsDataFolderOwner(const std::string& path);
  ~AsDataFolderOwner();
  AsDataFolderOwner(const AsDataFolderOwner&) = delete;
  AsDataFolderOwner& operator=(const AsDataFolderOwner&) = delete;

private:
  void Act();

  bool acting = false, groupsDropped = false;
  unsigned previousUser = 0, previousGroup = 0;
  std::vector<gid_t> previousGroups;
};

// Whether a path (UTF-8) lies in the data folder.
bool InDataFolder(const std::string& path);

}  // namespace Platform
