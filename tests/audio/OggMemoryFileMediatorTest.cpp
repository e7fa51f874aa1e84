/*
 * Tests the in-memory Ogg source, whose static Read, Seek and Tell callbacks take the mediator as
 * their data source pointer, and whose Create fills one from the pack manager. Seek keeps the
 * position within 0 to size and leaves it untouched on failure. Read copies what is left and
 * zero-fills the rest of the request. Create returns null for anything that is not in a pack.
 */
#include "audio/OggMemoryFileMediator.h"

#include <gtest/gtest.h>

#include <numeric>

#include "harness/ToolRunner.h"
#include "io/PackedFileManager.h"
#include "settings/SettingManager.h"
#include "support/TestFolder.h"

namespace {

using Audio::OggMemoryFileMediator;

OggMemoryFileMediator HundredBytes() {
  std::vector<std::uint8_t> bytes(100);
  // The bytes hold 1 to 100, so the byte at position p has the value p + 1.
  std::iota(bytes.begin(), bytes.end(), 1);
  return OggMemoryFileMediator(std::move(bytes));
}

TEST(OggMemoryFileMediator, SeekStaysWithinTheFile) {
  struct Case {
    std::uint32_t start;
    ogg_int64_t offset;
    int origin;
    int result;
    std::uint32_t position;
  } cases[] = {
      {10, 0, SEEK_END, 0, 100},   {10, 1, SEEK_END, -1, 10},  {10, -100, SEEK_END, 0, 0},
      {10, -101, SEEK_END, -1, 10}, {10, 100, SEEK_SET, 0, 100}, {10, 101, SEEK_SET, -1, 10},
      {10, 5, SEEK_CUR, 0, 15},     {10, -11, SEEK_CUR, -1, 10}, {10, 0, 3, -1, 10},
      // Only the low 32 bits of the offset count.
      {10, (ogg_int64_t{1} << 32) + 20, SEEK_SET, 0, 20},
  };
  // Every case starts at position 10; a seek that would leave 0..100, or that uses an unknown
  // origin such as 3, returns -1 and keeps 10. For example, SEEK_END + 1 would reach 101.
  for (const Case& c : cases) {
    OggMemoryFileMediator file = HundredBytes();
    file.position = c.start;
    EXPECT_EQ(OggMemoryFileMediator::Seek(&file, c.offset, c.origin), c.result) << c.offset << " " << c.origin;
    EXPECT_EQ(file.position, c.position) << c.offset << " " << c.origin;
    // Tell agrees with the position field after every seek, failed ones included.
    EXPECT_EQ(OggMemoryFileMediator::Tell(&file), static_cast<long>(c.position));
  }
}

TEST(OggMemoryFileMediator, ReadStopsAtTheEndAndZeroFillsTheRest) {
  OggMemoryFileMediator file = HundredBytes();
  file.position = 80;
  std::vector<std::uint8_t> destination(64, 0xEE);
  // From 80 only 20 of the 64 bytes remain, so 20 is returned, with values 81..100, and the other
  // 44 bytes become zero.
  EXPECT_EQ(OggMemoryFileMediator::Read(destination.data(), 1, 64, &file), 20u);
  EXPECT_EQ(file.position, 100u);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(destination[i], 81 + i);
  for (int i = 20; i < 64; ++i) EXPECT_EQ(destination[i], 0);
  // At the end of the data a further read returns nothing.
  EXPECT_EQ(OggMemoryFileMediator::Read(destination.data(), 1, 64, &file), 0u);
}

TEST(OggMemoryFileMediator, MissingSourceOrDataReadsNothing) {
  std::uint8_t byte = 7;
  OggMemoryFileMediator empty({});
  EXPECT_EQ(OggMemoryFileMediator::Read(&byte, 1, 1, nullptr), 0u);
  EXPECT_EQ(OggMemoryFileMediator::Read(&byte, 1, 1, &empty), 0u);
  // With no source at all, Seek reports success and Tell gives 0, while an empty mediator's Tell
  // gives -1.
  EXPECT_EQ(OggMemoryFileMediator::Seek(nullptr, 5, SEEK_SET), 0);
  EXPECT_EQ(OggMemoryFileMediator::Tell(nullptr), 0);
  EXPECT_EQ(OggMemoryFileMediator::Tell(&empty), -1);
  EXPECT_EQ(byte, 7);
}

TEST(OggMemoryFileMediator, CreateTakesTheBytesFromThePacksOrGivesNull) {
  const TestSupport::TestFolder resourceFolder("mediator");
  const std::string resource = resourceFolder.Path() + "Resource/";
  TestSupport::WriteBytes(resource + "Sound/SE/loose.ogg", "loose");
  ASSERT_TRUE(RunTool("orvtools/pack.py", {"--out", resource + "sound.rpd", "--entry", "sound/se/packed.ogg=abc"}));
  Setting::SettingManager settings;
  settings.system.pack = 1;
  IO::PackedFileManager packs;
  packs.Initialize(resource);
  // The path uses backslashes and capitals while the entry is stored lower case with slashes, so
  // Create maps one form onto the other.
  auto file = OggMemoryFileMediator::Create(resource + "Sound\\SE\\packed.ogg");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(std::string(file->data.begin(), file->data.end()), "abc");
  EXPECT_EQ(file->size, 3u);
  EXPECT_EQ(file->position, 0u);
  EXPECT_EQ(OggMemoryFileMediator::Create(resource + "Sound\\SE\\missing.ogg"), nullptr);
  // The loose file is not in the pack, and Create looks only in packs, so it gives null.
  EXPECT_EQ(OggMemoryFileMediator::Create(resource + "Sound\\SE\\loose.ogg"), nullptr);
}

}  // namespace
