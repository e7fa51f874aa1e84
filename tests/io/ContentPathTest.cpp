#include "io/ContentPath.h"

#include <gtest/gtest.h>

TEST(ContentPath, NamesThatLeaveTheContentFoldersAreRefused) {
  struct Case {
    std::string name;
    bool safe;
  };
  const Case cases[] = {
      {"UI\\button.png", true},
      {"Animation/sheet.png", true},
      {"a..b.png", true},
      {"...", true},
      {"", true},
      // ソ is 83 5C: its trail byte is no separator, so "ソ.." is one level.
      {"\x83\x5C..", true},
      {"..", false},
      {"UI\\..\\..\\secret", false},
      {"UI/../x", false},
      {"/etc/passwd", false},
      {"\\server\\share", false},
      {"C:\\Windows", false},
      {std::string("UI\\a\0b.png", 10), false},
  };
  for (const Case& c : cases) EXPECT_EQ(IO::IsSafeContentName(c.name), c.safe) << c.name;
}
