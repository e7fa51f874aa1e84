#include "platform/system/WebBrowser.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/system/LogOutput.h"
#include "support/ScopedSignal.h"
#include "support/TestFolder.h"
#include "support/Waiting.h"

namespace {

TEST(WebBrowserTest, OnlyPlainHttpAndHttpsAddressesAreWebAddresses) {
  struct Case {
    const char* address;
    bool web;
  };
  const Case cases[] = {{"https://example.com/", true},
                        {"http://example.org/a?b=1&c=2#top", true},
                        {"https://", false},
                        {"http:/example.com", false},
                        {"HTTPS://example.com", false},
                        {"ftp://example.com", false},
                        {"file:///etc/passwd", false},
                        {"--help", false},
                        {"https://example.com/a b", false},
                        {"https://example.com/\n", false},
                        {"https://example.com/\x82\xa0", false},
                        {"", false}};
  for (const Case& c : cases) EXPECT_EQ(Platform::IsWebAddress(c.address), c.web) << c.address;
}

TEST(WebBrowserTest, WhileARecorderLivesAddressesAreRecordedAndNothingElse) {
  Platform::WebAddressRecorder outer;
  {
    Platform::WebAddressRecorder inner;
    EXPECT_TRUE(Platform::OpenWebAddress("https://example.net/one"));
    EXPECT_FALSE(Platform::OpenWebAddress("file:///etc/passwd"));
    EXPECT_EQ(inner.Opened(), std::vector<std::string>{"https://example.net/one"});
  }
  EXPECT_TRUE(Platform::OpenWebAddress("http://example.net/two"));
  EXPECT_EQ(outer.Opened(), std::vector<std::string>{"http://example.net/two"});
}

// The children of this process that still have an entry: running, or ended and not reaped.
int ChildrenLeft() {
  int children = 0;
  const std::string parent = std::to_string(getpid());
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    const std::size_t end = line.rfind(')');
    if (end == std::string::npos || end + 4 >= line.size()) continue;
    const std::string rest = line.substr(end + 4);  // past ") S "
    if (rest.substr(0, rest.find(' ')) == parent) ++children;
  }
  return children;
}

// An opener of our own on the search path stands for the desktop's: it writes down the
// signals it ignores and the arguments it was given.
class WebBrowserOpenerTest : public testing::Test {
protected:
  void SetUp() override {
    const char* path = std::getenv("PATH");
    savedPath = path ? path : "";
    WriteOpener("");
    setenv("PATH", (folder.Path() + ":" + savedPath).c_str(), 1);
  }
  void TearDown() override { setenv("PATH", savedPath.c_str(), 1); }

  // The opener runs the shell lines `first`, then writes down what it found.
  void WriteOpener(const std::string& first) {
    TestSupport::WriteBytes(folder.Path() + "xdg-open", "#!/bin/sh\n" + first + "grep '^SigIgn:' /proc/$$/status > \"" +
                                                            ignored + "\"\nprintf '%s\\n' \"$#\" \"$1\" > \"" +
                                                            output + ".part\" && mv \"" + output + ".part\" \"" +
                                                            output + "\"\n");
    chmod((folder.Path() + "xdg-open").c_str(), 0700);
  }

  TestSupport::TestFolder folder{"web-browser"};
  const std::string output = folder.Path() + "arguments";
  const std::string ignored = folder.Path() + "ignored";
  std::string savedPath;
};

TEST_F(WebBrowserOpenerTest, TheAddressReachesTheOpenerAsOneArgumentUntouchedByAnyShell) {
  const std::string address = "https://example.com/a?b=1&c=$(touch${IFS}pwned);touch${IFS}pwned2|x'\"`id`";
  ASSERT_TRUE(Platform::IsWebAddress(address));
  ASSERT_TRUE(Platform::OpenWebAddress(address));
  TestSupport::AwaitState([&] { return std::filesystem::exists(output); });
  EXPECT_EQ(TestSupport::ReadBytes(output), "1\n" + address + "\n");
  EXPECT_FALSE(std::filesystem::exists("pwned"));
  EXPECT_FALSE(std::filesystem::exists("pwned2"));
  // The opener has ended; it must not stay behind as a zombie.
  TestSupport::AwaitState([] { return ChildrenLeft() == 0; });
}

// The game holds files no child of its own may keep: the run command's locks, which it inherits
// and holds for as long as it runs. Neither the opener nor the browser it leaves running has one.
TEST_F(WebBrowserOpenerTest, TheOpenerInheritsNoneOfTheGamesFiles) {
  const std::string held = folder.Path() + "held.lock", inherited = folder.Path() + "inherited";
  const int lock = open(held.c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(lock, 0);
  WriteOpener("for f in /proc/$$/fd/*; do readlink \"$f\"; done >\"" + inherited + "\"\n");
  ASSERT_TRUE(Platform::OpenWebAddress("https://example.com/"));
  TestSupport::AwaitState([&] { return std::filesystem::exists(output); });
  close(lock);
  const std::string files = TestSupport::ReadBytes(inherited);
  EXPECT_NE(files.find("/dev/null"), std::string::npos) << files;
  EXPECT_EQ(files.find(held), std::string::npos) << files;
  TestSupport::AwaitState([] { return ChildrenLeft() == 0; });
}

// The game ignores a broken pipe (its lines are dropped when their reader is gone); the
// opener, and the browser it starts, meet one as any program does.
TEST_F(WebBrowserOpenerTest, TheOpenerDoesNotInheritTheGamesIgnoredBrokenPipe) {
  const TestSupport::ScopedSignal brokenPipe(SIGPIPE, SIG_IGN);
  ASSERT_TRUE(Platform::OpenWebAddress("https://example.com/"));
  TestSupport::AwaitState([&] { return std::filesystem::exists(output); });
  const std::string line = TestSupport::ReadBytes(ignored);
  ASSERT_EQ(line.rfind("SigIgn:", 0), 0u) << line;
  const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
  EXPECT_EQ(mask & (1ull << (SIGPIPE - 1)), 0u) << line;
  TestSupport::AwaitState([] { return ChildrenLeft() == 0; });
}

// The ways the game's output loses its reader: a pipe whose reader is gone (the terminal that
// ran `game 2>&1 | tee game.log` closed), a socket whose reader closed after reading (a
// launcher's or a log service's), and an output closed outright.
enum class Gone { PipeReader, SocketReader, Closed };

const char* NameOf(Gone gone) {
  switch (gone) {
    case Gone::PipeReader: return "a pipe whose reader is gone";
    case Gone::SocketReader: return "a socket whose reader closed";
    case Gone::Closed: return "a closed output";
  }
  return "";
}

// The test's standard output and error lose their reader in one of those ways; they are put
// back at the end.
class DeadOutput {
public:
  explicit DeadOutput(Gone gone) {
    std::fflush(stdout);
    for (int output : {STDOUT_FILENO, STDERR_FILENO}) saved.push_back(dup(output));
    if (gone == Gone::Closed) {
      close(STDOUT_FILENO);
      close(STDERR_FILENO);
      return;
    }
    int ends[2];
    const bool made = gone == Gone::PipeReader ? pipe(ends) == 0 : socketpair(AF_UNIX, SOCK_STREAM, 0, ends) == 0;
    if (!made) return;
    const int reader = gone == Gone::PipeReader ? ends[0] : ends[1];
    const int writer = gone == Gone::PipeReader ? ends[1] : ends[0];
    close(reader);
    dup2(writer, STDOUT_FILENO);
    dup2(writer, STDERR_FILENO);
    close(writer);
  }
  ~DeadOutput() {
    for (std::size_t n = 0; n < saved.size(); ++n) {
      dup2(saved[n], static_cast<int>(n) + STDOUT_FILENO);
      close(saved[n]);
    }
  }
  DeadOutput(const DeadOutput&) = delete;
  DeadOutput& operator=(const DeadOutput&) = delete;

private:
  std::vector<int> saved;
};

// The opener writes to both outputs before it does its work, as a desktop's does; a write that
// fails ends it.
TEST_F(WebBrowserOpenerTest, AnOutputThatLostItsReaderDoesNotEndTheOpener) {
  WriteOpener("echo 'opening the browser' || exit 3\necho 'opening the browser' >&2 || exit 3\n");
  const TestSupport::ScopedSignal brokenPipe(SIGPIPE, SIG_IGN);
  for (Gone gone : {Gone::PipeReader, Gone::SocketReader, Gone::Closed}) {
    std::filesystem::remove(output);
    Platform::LogRecorder log;
    {
      const DeadOutput dead(gone);
      ASSERT_TRUE(Platform::OpenWebAddress("https://example.com/")) << NameOf(gone);
    }
    TestSupport::AwaitState([] { return ChildrenLeft() == 0; });
    EXPECT_TRUE(std::filesystem::exists(output)) << NameOf(gone) << ": the opener was ended at its first line";
    EXPECT_EQ(log.Lines(), std::vector<std::string>{}) << NameOf(gone);
  }
}

// Whatever the opener failed at is said once it has ended: one line naming the address.
TEST_F(WebBrowserOpenerTest, AnOpenerThatFailsIsToldInOneLine) {
  const struct {
    const char* opener;
    const char* told;
  } cases[] = {{"exit 4\n", "exit status 4"}, {"kill -KILL $$\n", "signal 9"}};
  for (const auto& c : cases) {
    WriteOpener(c.opener);
    Platform::LogRecorder log;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(Platform::OpenWebAddress("https://example.com/failed"));
    TestSupport::AwaitState([] { return ChildrenLeft() == 0; });
    const std::string terminal = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(terminal.begin(), terminal.end(), '\n'), 1) << terminal;
    const std::vector<std::string> lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u) << c.opener;
    EXPECT_NE(lines[0].find("https://example.com/failed"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(c.told), std::string::npos) << lines[0];
  }
}

TEST_F(WebBrowserOpenerTest, AnAddressThatIsNotAWebAddressStartsNothing) {
  EXPECT_FALSE(Platform::OpenWebAddress("file:///etc/passwd"));
  EXPECT_FALSE(Platform::OpenWebAddress("-a https://example.com/"));
  EXPECT_EQ(ChildrenLeft(), 0);
  EXPECT_FALSE(std::filesystem::exists(output));
}

// Said in one line that names the address, as every other failure to open one is.
TEST(WebBrowserTest, WithoutAnOpenerOnThePathTheOpenFails) {
  const char* path = std::getenv("PATH");
  const std::string savedPath = path ? path : "";
  const TestSupport::TestFolder empty("no-opener");
  setenv("PATH", empty.Path().c_str(), 1);
  Platform::LogRecorder log;
  EXPECT_FALSE(Platform::OpenWebAddress("https://example.com/missing"));
  setenv("PATH", savedPath.c_str(), 1);
  const std::vector<std::string> lines = log.Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("https://example.com/missing"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("No such file or directory"), std::string::npos) << lines[0];
}

}  // namespace
