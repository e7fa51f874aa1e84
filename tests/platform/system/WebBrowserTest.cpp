#include "platform/system/WebBrowser.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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
    TestSupport::WriteBytes(folder.Path() + "xdg-open", "#!/bin/sh\ngrep '^SigIgn:' /proc/$$/status > \"" + ignored +
                                                            "\"\nprintf '%s\\n' \"$#\" \"$1\" > \"" + output +
                                                            ".part\" && mv \"" + output + ".part\" \"" + output + "\"\n");
    chmod((folder.Path() + "xdg-open").c_str(), 0700);
    setenv("PATH", (folder.Path() + ":" + savedPath).c_str(), 1);
  }
  void TearDown() override { setenv("PATH", savedPath.c_str(), 1); }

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

TEST_F(WebBrowserOpenerTest, AnAddressThatIsNotAWebAddressStartsNothing) {
  EXPECT_FALSE(Platform::OpenWebAddress("file:///etc/passwd"));
  EXPECT_FALSE(Platform::OpenWebAddress("-a https://example.com/"));
  EXPECT_EQ(ChildrenLeft(), 0);
  EXPECT_FALSE(std::filesystem::exists(output));
}

TEST(WebBrowserTest, WithoutAnOpenerOnThePathTheOpenFails) {
  const char* path = std::getenv("PATH");
  const std::string savedPath = path ? path : "";
  const TestSupport::TestFolder empty("no-opener");
  setenv("PATH", empty.Path().c_str(), 1);
  EXPECT_FALSE(Platform::OpenWebAddress("https://example.com/"));
  setenv("PATH", savedPath.c_str(), 1);
}

}  // namespace
