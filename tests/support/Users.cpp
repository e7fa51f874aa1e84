/*
 * Changes only a fresh thread. OnThread prepares that thread and runs the work only if the
 * preparation succeeded. It joins before returning, so the change never reaches the caller's
 * thread. GiveToUser hands a folder's tree to a user and opens search permission on the folders
 * above it.
 */
#include "support/Users.h"

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <thread>

#include "support/TestFolder.h"

namespace TestSupport {
namespace {

// Runs `run` on a new thread once `prepare` succeeded there; the thread's changes end with it.
bool OnThread(const std::function<bool()>& prepare, const std::function<void()>& run) {
  bool prepared = false;
  // The thread is joined at once, so the references the lambda captures stay valid.
  std::thread([&] {
    prepared = prepare();
    if (prepared) run();
  }).join();
  return prepared;
}

}  // namespace

bool CanActAsAnotherUser() { return geteuid() == 0; }

void GiveToUser(const std::string& folder, unsigned uid) {
  std::error_code ignored;
  // lchown changes links themselves, not what they name; its errors, and the iterator's, are
  // ignored.
  lchown(folder.c_str(), uid, uid);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ignored))
    lchown(entry.path().c_str(), uid, uid);
  const std::string root = std::filesystem::path(TestRoot()).parent_path().string();
  // Walks up while the path still starts with the test root's parent, stopping at the file
  // system's root. Each folder gains execute bits for all users and keeps its other bits, so 0700
  // becomes 0711.
  for (std::filesystem::path above = folder; above.string().rfind(root, 0) == 0 && above != above.parent_path();
       above = above.parent_path()) {
    struct stat info;
    if (stat(above.c_str(), &info) == 0) chmod(above.c_str(), (info.st_mode & 07777) | 0111);
  }
}

// Groups are dropped and the group id is set before the user id, because once the user id changes,
// root's right to change groups is gone.
bool ActAsUser(unsigned uid) {
  // The system calls themselves, not the C library's, which would change every thread.
  return syscall(SYS_setgroups, 0, nullptr) == 0 && syscall(SYS_setresgid, uid, uid, uid) == 0 &&
         syscall(SYS_setresuid, uid, uid, uid) == 0;
}

bool RunAsUser(unsigned uid, const std::function<void()>& run) {
  return OnThread([uid] { return ActAsUser(uid); }, run);
}

bool RunWithoutFileLocks(const std::function<void()>& run) {
  return OnThread(
      [] {
        // The filter loads the call number and makes flock alone return ENOLCK; every other call
        // is allowed.
        sock_filter filter[] = {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_flock, 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (ENOLCK & SECCOMP_RET_DATA)),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        };
        const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
        // No-new-privs must be set before a thread without privileges may install a filter. The
        // filter holds for this thread and for threads it starts.
        return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
      },
      run);
}

}  // namespace TestSupport
