#include "util/FactoryRegistry.h"

#include <gtest/gtest.h>

namespace {

int First() { return 1; }
int Second() { return 2; }

using Registry = Utility::FactoryRegistry<int (*)()>;

// Registered while static objects are constructed, as the engine's classes do.
const bool registeredFirst = Registry::Register("probe", &First);
const bool registeredSecond = Registry::Register("probe", &Second);

}  // namespace

TEST(FactoryRegistry, FirstRegistrationOfANameWins) {
  EXPECT_TRUE(registeredFirst);
  EXPECT_FALSE(registeredSecond);
  ASSERT_NE(Registry::Find("probe"), nullptr);
  EXPECT_EQ(Registry::Find("probe")(), 1);
}

TEST(FactoryRegistry, UnknownNameGivesNothing) { EXPECT_EQ(Registry::Find("never registered"), nullptr); }

// The registrar of util/registration/ sits in an archive member nothing references.
TEST(FactoryRegistry, RegistrationSurvivesLinkingFromAFileNothingReferences) {
  ASSERT_NE(Registry::Find("registered where nothing refers"), nullptr);
  EXPECT_EQ(Registry::Find("registered where nothing refers")(), 42);
}
