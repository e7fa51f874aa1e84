#include "util/FactoryRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

int First() { return 1; }
int Second() { return 2; }

using Registry = Utility::FactoryRegistry<int (*)()>;

// The table itself keeps the first factory of a name and says so; only a registrar treats a
// second one as a fault.
const bool registeredFirst = Registry::Register("probe", &First);
const bool registeredSecond = Registry::Register("probe", &Second);

}  // namespace

TEST(FactoryRegistry, FirstRegistrationOfANameWins) {
  EXPECT_TRUE(registeredFirst);
  EXPECT_FALSE(registeredSecond);
  ASSERT_NE(Registry::Find("probe"), nullptr);
  EXPECT_EQ(Registry::Find("probe")(), 1);
}

// A copied file that keeps its neighbour's name: the program stops while its static
// objects are constructed, before any test or window, saying which name of which registry.
// Every program linking the engine, this one included, starts only when no registry holds
// a name twice.
TEST(FactoryRegistryDeathTest, ASecondRegistrarOfANameStopsTheProgramNamingTheNameAndItsRegistry) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(Utility::Registrar<int (*)()>("probe", &Second),
               "the name \"probe\" is registered twice in the registry of int \\(\\*\\)\\(\\)");
  EXPECT_EQ(Registry::Find("probe")(), 1);
}

TEST(FactoryRegistry, UnknownNameGivesNothing) { EXPECT_EQ(Registry::Find("never registered"), nullptr); }

// The registrar of util/registration/ sits in an archive member nothing references.
TEST(FactoryRegistry, RegistrationSurvivesLinkingFromAFileNothingReferences) {
  ASSERT_NE(Registry::Find("registered where nothing refers"), nullptr);
  EXPECT_EQ(Registry::Find("registered where nothing refers")(), 42);
}

namespace {

struct Ranked {
  int rank = 0;
  const char* label = nullptr;
};

ORVANE_REGISTER(Utility::Registrar<Ranked>, "a late", {30, "a late"});
ORVANE_REGISTER(Utility::Registrar<Ranked>, "z early", {10, "z early"});
ORVANE_REGISTER(Utility::Registrar<Ranked>, "b tie", {20, "b tie"});
ORVANE_REGISTER(Utility::Registrar<Ranked>, "a tie", {20, "a tie"});

}  // namespace

TEST(FactoryRegistry, EntriesComeInRisingOrderOfTheFieldAndTiesInNameOrder) {
  std::vector<std::string> labels;
  for (const Ranked& entry : Utility::RegisteredInOrder(&Ranked::rank)) labels.push_back(entry.label);
  EXPECT_EQ(labels, (std::vector<std::string>{"z early", "a tie", "b tie", "a late"}));
}

namespace {

int Hideable() { return 3; }
const bool registeredHideable = Registry::Register("hideable", &Hideable);

}  // namespace

// A test takes a class away for a while; afterwards it is there again as it was, and a
// name that was never registered stays unregistered.
TEST(FactoryRegistry, AHiddenNameIsMissingUntilTheHidingEnds) {
  ASSERT_TRUE(registeredHideable);
  {
    const Registry::Hidden hidden("hideable");
    const Registry::Hidden neverRegistered("never registered");
    EXPECT_EQ(Registry::Find("hideable"), nullptr);
  }
  ASSERT_NE(Registry::Find("hideable"), nullptr);
  EXPECT_EQ(Registry::Find("hideable")(), 3);
  EXPECT_EQ(Registry::Find("never registered"), nullptr);
}
