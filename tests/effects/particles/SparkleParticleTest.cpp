/*
 * Tests SparkleParticle::Create against fixture .frm files installed under "Animation/", beside
 * the sheet image they use, and tests LookUpName on a small NamePair table. Create must give a
 * particle with a board for a valid sheet, and null for a missing file, a cut-in-header file or an
 * empty name.
 */
#include "effects/particles/SparkleParticle.h"

#include <filesystem>

#include "effects/NamePair.h"
#include "graphics/GraphicsTestBase.h"

namespace {

class SparkleParticleTest : public GraphicsTestBase {
protected:
  void SetUp() override {
    Start(200, 120);
    for (const auto& entry : std::filesystem::directory_iterator(std::string(ORVANE_FIXTURES) + "/frm"))
      InstallTexture(entry.path().string(), "Animation/" + entry.path().filename().string());
    InstallTexture(Image("sheet.png"), "Animation/cells.png");
  }
};

}  // namespace

TEST_F(SparkleParticleTest, AParticleExistsOnlyWithABoard) {
  const auto particle = Effects::SparkleParticle::Create("valid");
  ASSERT_NE(particle, nullptr);
  EXPECT_NE(particle->board, nullptr);
  EXPECT_EQ(particle->frameCount, 4);

  // Each failing name must give null rather than a particle without a board.
  for (const char* name : {"missing", "cut-in-header", ""}) {
    ClearLog();
    EXPECT_EQ(Effects::SparkleParticle::Create(name), nullptr) << name;
  }
}

TEST(NamePairTest, TheFirstExactRowWinsAndAMissingKeyGivesTheFallback) {
  static const Effects::NamePair table[] = {{"a", "first"}, {"ab", "second"}, {"a", "third"}};
  EXPECT_EQ(Effects::LookUpName(table, "a", "none"), "first");
  EXPECT_EQ(Effects::LookUpName(table, "ab", "none"), "second");
  // The lookup is exact and case-sensitive; a trailing space or a longer key gives the fallback.
  for (const char* key : {"", "A", "a ", "abc"}) EXPECT_EQ(Effects::LookUpName(table, key, "none"), "none") << key;
}
