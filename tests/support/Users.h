#pragma once
#include <functional>
#include <string>

namespace TestSupport {

// User ids with no entry in the passwd file, as in a container: the player's, and another
// user's on the same machine.
constexpr unsigned kPlayer = 4242;
constexpr unsigned kOtherUser = 4343;

// Whether this test process can act as another user (it runs as root).
bool CanActAsAnotherUser();

// Gives a test folder and all it holds (links themselves, not what they name) to the user, and
// lets every user pass through the folders above it up to the test process's own, as a
// player's home lies under folders other users may pass.
void GiveToUser(const std::string& folder, unsigned uid);

// Makes the calling thread the user (and the group of the same id, no other group), without
// root's powers; in a child process of its own, which has no other thread, the whole process.
// False when it could not.
bool ActAsUser(unsigned uid);

// Runs `run` on a thread of its own as the user (and the group of the same id, no other
// group), without root's powers, as a player's game runs: what it makes is that user's, and it
// opens only what that user may. Returns once the thread has ended; false, without running,
// when the thread could not become that user.
bool RunAsUser(unsigned uid, const std::function<void()>& run);

// Runs `run` on a thread of its own on which every flock fails with ENOLCK ("No locks
// available"), as on a file system that keeps no locks (a network one without its lock
// service). Returns once the thread has ended; false, without running, when the system does
// not let the thread filter its calls.
bool RunWithoutFileLocks(const std::function<void()>& run);

}  // namespace TestSupport
