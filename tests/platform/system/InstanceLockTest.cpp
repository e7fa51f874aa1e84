#include "platform/system/InstanceLock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>

#include "platform/system/Folders.h"
#include "platform/system/LogOutput.h"
#include "support/FaultyDisk.h"
#include "support/ScopedVariable.h"
#include "support/TestFolder.h"
#include "support/Users.h"

namespace {

using TestSupport::ScopedVariable;

constexpr const char* kName = "orvane-test";

// A Unix socket bound at the path, left there once its program has gone, of the user given.
void PlantSocket(const std::string& path, unsigned owner) {
  const int folder = open(path.substr(0, path.rfind('/')).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  const int bound = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Reached through the folder's descriptor, however long the test folder's path is.
  const std::string at = "/proc/self/fd/" + std::to_string(folder) + path.substr(path.rfind('/'));
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  at.copy(address.sun_path, sizeof address.sun_path - 1);
  EXPECT_EQ(bind(bound, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << path;
  close(bound);
  close(folder);
  EXPECT_EQ(lchown(path.c_str(), owner, owner), 0) << path;
}

// Without a runtime folder the lock lies in the temporary folder, which every user of the
// machine shares: one user's lock file must not keep another user's game from starting.
TEST(InstanceLockTest, WithoutARuntimeFolderEachUserHasALockOfHisOwn) {
  const TestSupport::TestFolder temporaryFolder("shared-tmp");
  const std::string temporary = temporaryFolder.Path();
  const ScopedVariable runtime("XDG_RUNTIME_DIR", nullptr), tmp("TMPDIR", temporary.c_str());
  // Left behind by another user, and not ours to open.
  const std::string others = temporary + "orvane-test.lock";
  std::filesystem::create_directory(others);

  const std::string path = temporary + "orvane-test-" + std::to_string(getuid()) + ".lock";
  EXPECT_EQ(Platform::InstanceLock::SessionPathsOf(kName), std::vector<std::string>{path});
  {
    Platform::InstanceLock first, second;
    EXPECT_TRUE(first.Acquire(kName));
    EXPECT_FALSE(second.Acquire(kName));
  }
  EXPECT_TRUE(std::filesystem::is_regular_file(path));
}

// Each game's folders: its runtime folder, its temporary folder and its data folder (where
// its saves lie), each a test folder's sub-folder (or the test folder's own file).
struct Folders {
  const char* runtime;
  const char* temporary;
  const char* data;
};

// A game's folders below a test folder, for the life of the object.
std::array<ScopedVariable, 3> Under(const std::string& root, const Folders& folders) {
  return {ScopedVariable("XDG_RUNTIME_DIR", (root + folders.runtime).c_str()),
          ScopedVariable("TMPDIR", (root + folders.temporary).c_str()),
          ScopedVariable("XDG_DATA_HOME", (root + folders.data).c_str())};
}

// The game's start in a child process of its own, as a game started from another session is:
// with the folders given below a test folder, as the user given (0: this test process's). Told
// over a pipe, it starts the game, answering whether it started and its lines, and ends it. The
// process ends with the object, or with the test process however that ends.
class GameProcess {
public:
  GameProcess(const std::string& root, const Folders& folders, unsigned uid = 0) {
    int toGame[2], fromGame[2];
    if (pipe2(toGame, O_CLOEXEC) != 0 || pipe2(fromGame, O_CLOEXEC) != 0) return;
    const std::string runtime = root + folders.runtime, temporary = root + folders.temporary,
                      data = root + folders.data;
    pid = fork();
    if (pid == 0) {
      close(toGame[1]);
      close(fromGame[0]);
      if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || (uid != 0 && !TestSupport::ActAsUser(uid))) _exit(1);
      // Its lines come in its answer.
      const int nothing = open("/dev/null", O_WRONLY | O_CLOEXEC);
      if (nothing < 0 || dup2(nothing, STDERR_FILENO) != STDERR_FILENO) _exit(1);
      setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
      setenv("TMPDIR", temporary.c_str(), 1);
      setenv("XDG_DATA_HOME", data.c_str(), 1);
      Serve(toGame[0], fromGame[1]);
    }
    close(toGame[0]);
    close(fromGame[1]);
    orders = toGame[1];
    answers = fromGame[0];
  }
  ~GameProcess() {
    close(orders);
    close(answers);
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  // Tells the game to start; `Answer` then gives whether it did.
  void Start() { Tell('s'); }
  // Whether the game started ("1", else "0"), then its lines, each ending in a line break; none
  // where it gave no answer in two minutes, as a start that waits for ever.
  std::optional<std::string> Answer() {
    std::string answer;
    while (answer.empty() || answer.back() != '\0') {
      pollfd ready{answers, POLLIN, 0};
      char bytes[512];
      const ssize_t got = poll(&ready, 1, 120000) == 1 ? read(answers, bytes, sizeof bytes) : -1;
      if (got <= 0) return std::nullopt;
      answer.append(bytes, static_cast<size_t>(got));
    }
    answer.pop_back();
    return answer;
  }
  // Ends the game it started, and waits until it has.
  void End() {
    Tell('e');
    Answer();
  }

private:
  [[noreturn]] static void Serve(int orders, int answers) {
    Platform::InstanceLock game;
    for (char order; read(orders, &order, 1) == 1;) {
      std::string answer;
      if (order == 's') {
        const Platform::LogRecorder log;
        answer = game.Acquire(kName) ? "1" : "0";
        for (const std::string& line : log.Lines()) answer += line + "\n";
      } else {
        game.Release();
      }
      answer += '\0';
      if (write(answers, answer.data(), answer.size()) != static_cast<ssize_t>(answer.size())) _exit(1);
    }
    _exit(0);
  }
  void Tell(char order) {
    if (write(orders, &order, 1) != 1) ADD_FAILURE() << "the game's process is gone";
  }

  pid_t pid = -1;
  int orders = -1;
  int answers = -1;
};

// A second game starts only where none holds the lock of its session or of its saves. A
// runtime folder that cannot hold the lock file is passed over for the temporary folder's
// lock, which still keeps a second game out; only another game's lock says "running".
TEST(InstanceLockTest, OnlyAnotherGameOfTheSessionOrOfTheSameSavesKeepsAGameFromStarting) {
  const struct Case {
    const char* what;
    Folders first;
    Folders second;
    std::function<void(const std::string& root)> prepare;
    bool secondStarts;
  } cases[] = {
      {"a runtime folder that does not exist", {"gone/", "tmp/", "data/"}, {"gone/", "tmp/", "data2/"}, nullptr, false},
      {"a runtime path that is a file", {"file/", "tmp/", "data/"}, {"file/", "tmp/", "data2/"},
       [](const std::string& root) { TestSupport::WriteBytes(root + "file", "x"); }, false},
      {"another game with the same runtime folder", {"run/", "tmp/", "data/"}, {"run/", "tmp2/", "data2/"}, nullptr,
       false},
      {"another game with another runtime folder and the same saves", {"run/", "tmp/", "data/"},
       {"run2/", "tmp2/", "data/"}, nullptr, false},
      {"another game with other folders", {"run/", "tmp/", "data/"}, {"run2/", "tmp2/", "data2/"}, nullptr, true},
      {"a runtime folder that is also the data folder", {"run/", "tmp/", "run/"}, {"run2/", "tmp2/", "data2/"},
       nullptr, true},
      {"a socket at the runtime folder's lock", {"run/", "tmp/", "data/"}, {"run/", "tmp/", "data2/"},
       [](const std::string& root) { PlantSocket(root + "run/orvane-test.lock", getuid()); }, false},
  };
  for (const Case& c : cases) {
    const TestSupport::TestFolder root("instance-lock");
    for (const char* folder : {"run/", "run2/", "tmp/", "tmp2/", "data/", "data2/"})
      std::filesystem::create_directory(root.Path() + folder);
    if (c.prepare) c.prepare(root.Path());
    const auto under = [&root](const Folders& folders) { return Under(root.Path(), folders); };
    Platform::LogRecorder log;
    Platform::InstanceLock first, second;
    {
      const auto environment = under(c.first);
      if (!first.Acquire(kName)) {
        ADD_FAILURE() << c.what << ": the first game did not start";
        continue;
      }
    }
    {
      const auto environment = under(c.second);
      EXPECT_EQ(second.Acquire(kName), c.secondStarts) << c.what;
    }
    EXPECT_EQ(log.Lines(), std::vector<std::string>{}) << c.what;
    first.Release();
    if (!c.secondStarts) {
      const auto environment = under(c.second);
      EXPECT_TRUE(second.Acquire(kName)) << c.what << ": once the first game has ended";
    }
  }
}

// As after `su` to another user, which keeps the first user's runtime folder.
TEST(InstanceLockTest, ARuntimeFolderThePlayerCannotWriteIsPassedOver) {
  const TestSupport::TestFolder root("instance-lock");
  for (const char* folder : {"run/", "tmp/", "data/"}) std::filesystem::create_directory(root.Path() + folder);
  const ScopedVariable runtime("XDG_RUNTIME_DIR", (root.Path() + "run/").c_str()),
      tmp("TMPDIR", (root.Path() + "tmp/").c_str()), data("XDG_DATA_HOME", (root.Path() + "data/").c_str());
  const TestSupport::ReadOnlyFolder others(root.Path() + "run/");
  Platform::LogRecorder log;
  Platform::InstanceLock first, second;
  EXPECT_TRUE(first.Acquire(kName));
  EXPECT_FALSE(second.Acquire(kName));
  EXPECT_EQ(log.Lines(), std::vector<std::string>{});
  EXPECT_TRUE(std::filesystem::exists(root.Path() + "tmp/orvane-test-" + std::to_string(getuid()) + ".lock"));
}

// Where neither the runtime folder nor the temporary one can hold a lock file, the game starts
// and one line names each path tried and why.
TEST(InstanceLockTest, WhereNoLockFileCanBeMadeOneLineSaysWhereAndWhy) {
  const TestSupport::TestFolder root("instance-lock");
  const ScopedVariable runtime("XDG_RUNTIME_DIR", (root.Path() + "gone/").c_str()),
      tmp("TMPDIR", (root.Path() + "gone-too/").c_str()), data("XDG_DATA_HOME", (root.Path() + "data/").c_str());
  Platform::LogRecorder log;
  Platform::InstanceLock lock;
  EXPECT_TRUE(lock.Acquire(kName));
  const std::vector<std::string> lines = log.Lines();
  ASSERT_EQ(lines.size(), 1u);
  for (const std::string& path : Platform::InstanceLock::SessionPathsOf(kName))
    EXPECT_NE(lines[0].find(path + ": No such file or directory"), std::string::npos) << lines[0];
  EXPECT_TRUE(std::filesystem::exists(root.Path() + "data/orvane-test.lock")) << "the saves are still guarded";
}

// The player's folders below a test folder, "data/" of the mode given; the path of the saves'
// lock there.
std::string PlayersFolders(const std::string& root, std::initializer_list<const char*> folders, mode_t data = 0755) {
  for (const char* folder : folders) std::filesystem::create_directory(root + folder);
  TestSupport::GiveToUser(root, TestSupport::kPlayer);
  chmod((root + "data").c_str(), data);
  return root + "data/orvane-test.lock";
}

// What a test puts at a lock's path beforehand, below its test folder.
using Plant = void (*)(const std::string& root, const std::string& lock);

void PlantLinkToNothing(const std::string& root, const std::string& lock) {
  std::filesystem::create_symlink(root + "named", lock);
}

// As `sudo -E` leaves it.
void PlantAnotherUsersFile(const std::string&, const std::string& lock) {
  TestSupport::WriteBytes(lock, "");
  ASSERT_EQ(chown(lock.c_str(), TestSupport::kOtherUser, TestSupport::kOtherUser), 0);
  chmod(lock.c_str(), 0600);
}

// In a data folder other users may write, only its owner's game (or root's) replaces what lies
// in the way.
void GiveDataToAnotherUserAndLetAllWrite(const std::string& root) {
  ASSERT_EQ(chown((root + "data").c_str(), TestSupport::kOtherUser, TestSupport::kOtherUser), 0);
  chmod((root + "data").c_str(), 0777);
}

// A second game on the same saves is kept out whatever lies at their lock's path: a folder or a
// FIFO there is locked itself, whoever made it, and a link, a socket, or a file or an empty
// folder the player cannot open, in the player's own data folder gives way to the lock file,
// what the link names left as it was. Where the data folder is another user's, even one the
// player may write, each game says in one line what lies at the path, and starts.
TEST(InstanceLockTest, WhateverLiesAtTheSavesLockPathASecondGameOnTheSameSavesIsKeptOut) {
  if (!TestSupport::CanActAsAnotherUser()) GTEST_SKIP() << "only root makes another user's file and plays as another user";
  const struct Case {
    const char* what;
    Plant plant;
    const char* cause;  // of each game's line, where both start
  } cases[] = {
      {"a folder",
       [](const std::string&, const std::string& lock) {
         std::filesystem::create_directory(lock);
         TestSupport::WriteBytes(lock + "/kept", "kept");
         TestSupport::GiveToUser(lock, TestSupport::kPlayer);
       },
       nullptr},
      {"a link to nothing", PlantLinkToNothing, nullptr},
      {"a link to a file",
       [](const std::string& root, const std::string& lock) {
         TestSupport::WriteBytes(root + "named", "kept");
         std::filesystem::create_symlink(root + "named", lock);
       },
       nullptr},
      {"another user's file, as `sudo -E` leaves it", PlantAnotherUsersFile, nullptr},
      {"another user's empty folder",
       [](const std::string&, const std::string& lock) {
         std::filesystem::create_directory(lock);
         ASSERT_EQ(chown(lock.c_str(), TestSupport::kOtherUser, TestSupport::kOtherUser), 0);
       },
       nullptr},
      {"root's empty folder, closed to the player",
       [](const std::string&, const std::string& lock) {
         std::filesystem::create_directory(lock);
         chmod(lock.c_str(), 0700);
       },
       nullptr},
      {"the player's socket",
       [](const std::string&, const std::string& lock) { PlantSocket(lock, TestSupport::kPlayer); }, nullptr},
      {"root's socket", [](const std::string&, const std::string& lock) { PlantSocket(lock, 0); }, nullptr},
      {"the player's FIFO",
       [](const std::string&, const std::string& lock) {
         ASSERT_EQ(mkfifo(lock.c_str(), 0600), 0);
         ASSERT_EQ(chown(lock.c_str(), TestSupport::kPlayer, TestSupport::kPlayer), 0);
       },
       nullptr},
      {"a link in another user's data folder",
       [](const std::string& root, const std::string& lock) {
         std::filesystem::create_symlink(root + "named", lock);
         ASSERT_EQ(chown((root + "data").c_str(), TestSupport::kOtherUser, TestSupport::kOtherUser), 0);
       },
       "it is a link"},
      {"a link in another user's data folder the player may write",
       [](const std::string& root, const std::string& lock) {
         std::filesystem::create_symlink(root + "named", lock);
         GiveDataToAnotherUserAndLetAllWrite(root);
       },
       "it is a link"},
      {"its owner's file, closed to the player, in another user's data folder the player may write",
       [](const std::string& root, const std::string& lock) {
         PlantAnotherUsersFile(root, lock);
         GiveDataToAnotherUserAndLetAllWrite(root);
       },
       "Permission denied"},
  };
  // What the player keeps there: the file a link names, the file in a folder at the path.
  const auto kept = [](const std::string& root, const std::string& lock) {
    return std::filesystem::exists(root + "named") ? TestSupport::ReadBytes(root + "named") + "|" +
                                                         TestSupport::ReadBytes(lock + "/kept")
                                                   : "nothing named|" + TestSupport::ReadBytes(lock + "/kept");
  };
  for (const Case& c : cases) {
    const TestSupport::TestFolder root("instance-lock");
    const std::string lock = PlayersFolders(root.Path(), {"run/", "run2/", "tmp/", "tmp2/", "data/"});
    c.plant(root.Path(), lock);
    const std::string before = kept(root.Path(), lock);
    Platform::LogRecorder log;
    ASSERT_TRUE(TestSupport::RunAsUser(TestSupport::kPlayer, [&] {
      Platform::InstanceLock first, second;
      {
        const auto environment = Under(root.Path(), {"run/", "tmp/", "data/"});
        ASSERT_TRUE(first.Acquire(kName)) << c.what;
      }
      const auto environment = Under(root.Path(), {"run2/", "tmp2/", "data/"});
      EXPECT_EQ(second.Acquire(kName), c.cause != nullptr) << c.what;
      first.Release();
      if (!c.cause) {
        EXPECT_TRUE(second.Acquire(kName)) << c.what << ": once the first game has ended";
      }
    })) << "the test could not play as another user";
    const std::vector<std::string> lines = log.Lines();
    EXPECT_EQ(lines.size(), c.cause ? 2u : 0u) << c.what;
    for (const std::string& line : lines)
      EXPECT_NE(line.find(lock + ": " + (c.cause ? c.cause : "")), std::string::npos) << c.what << ": " << line;
    EXPECT_EQ(kept(root.Path(), lock), before) << c.what;
  }
}

// The temporary folder is every user's: another user may make the player's lock file there
// first, open to all, and hold it. That is no game of the player's: the game starts, saying in
// one line whose the file is, and the saves' lock still keeps a second game on the same saves
// out.
TEST(InstanceLockTest, AnotherUsersFileAtThePlayersLockInTheTemporaryFolderIsNoGame) {
  if (!TestSupport::CanActAsAnotherUser()) GTEST_SKIP() << "only root makes another user's file";
  const TestSupport::TestFolder root("instance-lock");
  for (const char* folder : {"tmp/", "data/"}) std::filesystem::create_directory(root.Path() + folder);
  chmod((root.Path() + "tmp").c_str(), 01777);
  const ScopedVariable runtime("XDG_RUNTIME_DIR", nullptr), tmp("TMPDIR", (root.Path() + "tmp/").c_str()),
      data("XDG_DATA_HOME", (root.Path() + "data/").c_str());
  const std::string path = Platform::InstanceLock::SessionPathsOf(kName).front();
  TestSupport::WriteBytes(path, "");
  ASSERT_EQ(chown(path.c_str(), TestSupport::kOtherUser, TestSupport::kOtherUser), 0);
  chmod(path.c_str(), 0666);
  const int others = open(path.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_EQ(flock(others, LOCK_EX | LOCK_NB), 0);

  Platform::LogRecorder log;
  Platform::InstanceLock first, second;
  EXPECT_TRUE(first.Acquire(kName));
  const std::vector<std::string> lines = log.Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(path + ": it is another user's"), std::string::npos) << lines[0];
  EXPECT_FALSE(second.Acquire(kName));
  close(others);
}

// A file system that keeps no locks is no other game: the game starts, and says for each lock
// that it cannot be made, and why.
TEST(InstanceLockTest, WhereTheFileSystemKeepsNoLocksTheGameStartsSayingSo) {
  const TestSupport::TestFolder root("instance-lock");
  for (const char* folder : {"run/", "tmp/", "data/"}) std::filesystem::create_directory(root.Path() + folder);
  const auto environment = Under(root.Path(), {"run/", "tmp/", "data/"});
  Platform::LogRecorder log;
  bool started = false;
  if (!TestSupport::RunWithoutFileLocks([&started] {
        Platform::InstanceLock lock;
        started = lock.Acquire(kName);
      }))
    GTEST_SKIP() << "the system does not let a thread filter its calls";
  EXPECT_TRUE(started);
  const std::vector<std::string> lines = log.Lines();
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  std::vector<std::string> paths = Platform::InstanceLock::SessionPathsOf(kName);
  paths.push_back(Platform::InstanceLock::SavesPathOf(kName));
  for (const std::string& path : paths)
    EXPECT_NE(all.find(path + ": No locks available"), std::string::npos) << all;
  EXPECT_EQ(lines.size(), 2u) << all;
}

// Root's game on the player's saves (started with the player's data folder, as `sudo -E` keeps
// it) and the player's own game keep each other out, whichever starts first and whatever root's
// game finds at the lock's path: the lock file root's game makes there is the player's. A data
// folder the player's group may write (as a umask of 002 makes it) counts the player's lock
// for root's game all the same.
TEST(InstanceLockTest, RootsGameAndThePlayersOnThePlayersSavesKeepEachOtherOut) {
  if (!TestSupport::CanActAsAnotherUser()) GTEST_SKIP() << "only root plays as root and as another user";
  const struct Case {
    const char* what;
    bool rootFirst;
    const char* rootRuntime;  // root's runtime folder: "run/" is the player's, as `sudo -E` keeps it
    mode_t data;              // the mode of the player's data folder
    bool link;                // a link lies at the saves' lock path beforehand; else nothing
  } cases[] = {
      {"root's game first", true, "rootrun/", 0755, false},
      {"root's game first, in the player's runtime folder", true, "run/", 0755, false},
      {"root's game first, a link at the lock's path", true, "rootrun/", 0755, true},
      {"root's game first, a data folder the group may write", true, "rootrun/", 0775, false},
      {"the player's game first", false, "rootrun/", 0755, false},
      {"the player's game first, a data folder the group may write", false, "rootrun/", 0775, false},
  };
  for (const Case& c : cases) {
    const TestSupport::TestFolder root("instance-lock");
    const std::string lock = PlayersFolders(root.Path(), {"run/", "tmp/", "data/"}, c.data);
    for (const char* folder : {"rootrun/", "roottmp/"}) std::filesystem::create_directory(root.Path() + folder);
    if (c.link) PlantLinkToNothing(root.Path(), lock);
    const auto start = [&](bool asRoot, Platform::InstanceLock& game) {
      const auto environment =
          Under(root.Path(), asRoot ? Folders{c.rootRuntime, "roottmp/", "data/"} : Folders{"run/", "tmp/", "data/"});
      if (asRoot) return game.Acquire(kName);
      bool started = false;
      EXPECT_TRUE(TestSupport::RunAsUser(TestSupport::kPlayer, [&] { started = game.Acquire(kName); }));
      return started;
    };
    Platform::LogRecorder log;
    Platform::InstanceLock first, second;
    if (!start(c.rootFirst, first)) {
      ADD_FAILURE() << c.what << ": the first game did not start";
      continue;
    }
    EXPECT_FALSE(start(!c.rootFirst, second)) << c.what;
    first.Release();
    EXPECT_TRUE(start(!c.rootFirst, second)) << c.what << ": once the first game has ended";
    EXPECT_EQ(log.Lines(), std::vector<std::string>{}) << c.what;
    EXPECT_FALSE(std::filesystem::exists(root.Path() + "named")) << c.what;
  }
}

// A lock another game holds is never removed, whoever made it, also one the player cannot open
// (as root's games made them before they gave them to the data folder's owner): the player's
// game is told that a game runs. In a data folder other users may write, another user's lock is
// no game of the player's, which starts saying so. Once it is let go the player's game starts.
TEST(InstanceLockTest, ALockAnotherGameHoldsIsNeverRemovedWhoeverMadeIt) {
  if (!TestSupport::CanActAsAnotherUser()) GTEST_SKIP() << "only root makes another user's file and plays as another user";
  const struct Case {
    const char* what;
    unsigned owner;  // of what lies at the path
    bool folder;     // a folder lies there; else a file
    mode_t data;     // the mode of the player's data folder
    bool running;    // the player's game is told that a game runs; else it starts saying whose it is
  } cases[] = {
      {"root's file, closed to the player", 0, false, 0755, true},
      {"another user's file, closed to the player", TestSupport::kOtherUser, false, 0755, true},
      {"another user's folder, closed to the player", TestSupport::kOtherUser, true, 0755, true},
      {"another user's file in a data folder the group may write", TestSupport::kOtherUser, false, 0775, false},
  };
  for (const Case& c : cases) {
    const TestSupport::TestFolder root("instance-lock");
    const std::string lock = PlayersFolders(root.Path(), {"run/", "tmp/", "data/"}, c.data);
    if (c.folder)
      std::filesystem::create_directory(lock);
    else
      TestSupport::WriteBytes(lock, "");
    ASSERT_EQ(chown(lock.c_str(), c.owner, c.owner), 0);
    chmod(lock.c_str(), c.folder ? 0700 : 0600);
    struct stat made;
    ASSERT_EQ(lstat(lock.c_str(), &made), 0);
    int held = open(lock.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0) << c.what;

    const auto environment = Under(root.Path(), {"run/", "tmp/", "data/"});
    Platform::LogRecorder log;
    bool started = false;
    const auto play = [&started] {
      Platform::InstanceLock game;
      started = game.Acquire(kName);
    };
    ASSERT_TRUE(TestSupport::RunAsUser(TestSupport::kPlayer, play));
    EXPECT_EQ(started, !c.running) << c.what;
    const std::vector<std::string> lines = log.Lines();
    EXPECT_EQ(lines.size(), c.running ? 0u : 1u) << c.what;
    for (const std::string& line : lines)
      EXPECT_NE(line.find(lock + ": it is another user's"), std::string::npos) << c.what << ": " << line;
    struct stat kept;
    EXPECT_TRUE(lstat(lock.c_str(), &kept) == 0 && kept.st_ino == made.st_ino) << c.what << ": it was removed";

    close(held);
    log.Clear();
    ASSERT_TRUE(TestSupport::RunAsUser(TestSupport::kPlayer, play));
    EXPECT_TRUE(started) << c.what << ": once it was let go";
    EXPECT_EQ(log.Lines(), std::vector<std::string>{}) << c.what << ": once it was let go";
  }
}

// Two games started at the same moment on the same saves, each from a session of its own, never
// both run whatever was in the way at their lock's path: one takes the lock, the other is told.
TEST(InstanceLockTest, TwoGamesStartedAtTheSameMomentOnTheSameSavesNeverBothRun) {
  const struct Case {
    const char* what;
    Plant plant;
    bool othersFile;  // only root makes it
  } cases[] = {
      {"a link", PlantLinkToNothing, false},
      {"another user's file", PlantAnotherUsersFile, true},
  };
  constexpr int kStarts = 300;
  // The player's games where this process can play as the player, else its own.
  const unsigned player = TestSupport::CanActAsAnotherUser() ? TestSupport::kPlayer : 0;
  bool passedOver = false;
  for (const Case& c : cases) {
    if (c.othersFile && player == 0) {
      passedOver = true;
      continue;
    }
    const TestSupport::TestFolder root("instance-lock");
    const std::string lock = PlayersFolders(root.Path(), {"run/", "run2/", "tmp/", "tmp2/", "data/"});
    GameProcess first(root.Path(), {"run/", "tmp/", "data/"}, player),
        second(root.Path(), {"run2/", "tmp2/", "data/"}, player);
    int both = 0, neither = 0;
    for (int start = 0; start < kStarts; ++start) {
      std::filesystem::remove(lock);
      c.plant(root.Path(), lock);
      first.Start();
      second.Start();
      const std::optional<std::string> one = first.Answer(), other = second.Answer();
      ASSERT_TRUE(one && other) << c.what << ": a game's start gave no answer";
      const int ran = (one->front() == '1') + (other->front() == '1');
      both += ran == 2;
      neither += ran == 0;
      first.End();
      second.End();
    }
    EXPECT_EQ(both, 0) << c.what << ": both games ran in " << both << " of " << kStarts << " paired starts";
    EXPECT_EQ(neither, 0) << c.what << ": neither game ran in " << neither << " of " << kStarts << " paired starts";
  }
  if (passedOver) GTEST_SKIP() << "another user's file was not tried: only root makes it";
}

// A program that holds the data folder's lock (which games hold while they replace what is in
// the way of the saves' lock) is waited for a moment only: the game starts, replacing nothing,
// and says so where something was in the way.
TEST(InstanceLockTest, AProgramHoldingTheDataFolderLockKeepsNoGameWaiting) {
  const struct Case {
    const char* what;
    bool link;         // a link lies at the saves' lock path; else nothing
    const char* line;  // the game's line after the path, if any
  } cases[] = {
      {"nothing at the lock's path", false, nullptr},
      {"a link at the lock's path", true, "it is a link, and another program holds its folder locked"},
  };
  for (const Case& c : cases) {
    const TestSupport::TestFolder root("instance-lock");
    for (const char* folder : {"run/", "tmp/", "data/"}) std::filesystem::create_directory(root.Path() + folder);
    const std::string lock = root.Path() + "data/orvane-test.lock";
    if (c.link) std::filesystem::create_symlink(root.Path() + "named", lock);
    const int folder = open((root.Path() + "data/").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(flock(folder, LOCK_EX | LOCK_NB), 0);
    GameProcess game(root.Path(), {"run/", "tmp/", "data/"});
    game.Start();
    const std::optional<std::string> answer = game.Answer();
    close(folder);
    ASSERT_TRUE(answer) << c.what << ": the start waits for as long as the program holds the data folder's lock";
    const std::string line = c.line ? "The lock that keeps a second game on the same saves from starting cannot be made (" +
                                          lock + ": " + c.line + "); the game starts without it.\n"
                                    : "";
    EXPECT_EQ(*answer, "1" + line) << c.what;
    EXPECT_EQ(std::filesystem::is_symlink(lock), c.link) << c.what << ": it was replaced";
  }
}

}  // namespace
