/*
 * Tests Audio::Sound on a silent device: the level read at the play cursor, short sounds decoded
 * whole inside Open, and long ones decoded partly in Open and then on decodeThread. It also checks
 * that buffers are sized to the decoded length, and that damaged files, pipes and names that step
 * out of a folder are refused. Further tests play sounds served from a pack built by the pack
 * tool. Where a sound may be long enough to start decodeThread, the test joins it before reading
 * the final decodedBytes.
 */
#include "audio/Sound.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>

#include "audio/OggMemoryFileMediator.h"
#include "audio/SoundFixtures.h"
#include "harness/ToolRunner.h"
#include "io/PackedFileManager.h"
#include "platform/sound/SoundDevice.h"
#include "settings/SettingManager.h"
#include "support/TestFolder.h"
#include "util/TextUtility.h"

namespace {

using Audio::Sound;

// A sound fixture's path as the engine names files.
std::string FixtureName(const std::string& name) { return Utility::FromFileSystem(SoundFixtures::Path(name)); }

// Reads one 16-bit sample at a byte offset by locking two bytes of the buffer; memcpy takes the
// value from the locked pointer whatever its alignment, and only the first locked region is read.
std::int16_t SampleAt(Sound& sound, std::uint32_t byte) {
  void* first = nullptr;
  void* second = nullptr;
  std::uint32_t firstBytes = 0, secondBytes = 0;
  EXPECT_TRUE(sound.buffer->Lock(byte, 2, &first, &firstBytes, &second, &secondBytes));
  std::int16_t sample;
  std::memcpy(&sample, first, 2);
  sound.buffer->Unlock();
  return sample;
}

// The largest sample magnitude in a byte range of the buffer.
int PeakBetween(Sound& sound, std::uint32_t from, std::uint32_t to) {
  int peak = 0;
  // Steps two bytes at a time, so both channels of a stereo buffer are scanned; every sample takes
  // its own lock and unlock.
  for (std::uint32_t at = from; at < to; at += 2) peak = std::max(peak, std::abs(static_cast<int>(SampleAt(sound, at))));
  return peak;
}

class SoundTest : public ::testing::Test {
protected:
  // Every Sound in these tests makes its buffer on this device, and each test gets a new one.
  std::unique_ptr<Platform::SoundDevice> device = Platform::SoundDevice::CreateSilent();
};

TEST_F(SoundTest, LevelIsTheMeanMagnitudeOfTheFrameAtTheCursor) {
  // Each case writes one frame and expects the mean of its sample magnitudes: (1000 + 3000) / 2 =
  // 2000; 32768 + 32768 wraps to 0 before the division; 32768 / 2 = 16384; a mono -5 gives 5.
  struct Case {
    std::uint16_t channels;
    std::vector<std::int16_t> frame;
    std::uint16_t level;
  } cases[] = {
      {2, {1000, -3000}, 2000},
      {2, {-32768, -32768}, 0},  // the sum wraps at 65536
      {2, {-32768, 0}, 16384},
      {1, {-5}, 5},
  };
  for (const Case& c : cases) {
    Sound sound(Audio::Se);
    sound.format.formatTag = Platform::kFormatPcm;
    sound.format.channels = c.channels;
    sound.format.samplesPerSec = 44100;
    sound.format.bitsPerSample = 16;
    sound.format.blockAlign = static_cast<std::uint16_t>(2 * c.channels);
    sound.format.avgBytesPerSec = sound.format.blockAlign * 44100u;
    // 64 bytes per channel at two bytes a sample is 32 frames, so frame 10 lies well inside.
    sound.buffer = device->CreateSoundBuffer(sound.format, 64u * c.channels);
    void* first = nullptr;
    void* second = nullptr;
    std::uint32_t firstBytes = 0, secondBytes = 0;
    const std::uint32_t at = 10u * sound.format.blockAlign;
    ASSERT_TRUE(sound.buffer->Lock(at, sound.format.blockAlign, &first, &firstBytes, &second, &secondBytes));
    std::memcpy(first, c.frame.data(), sound.format.blockAlign);
    sound.buffer->Unlock();
    // The cursor has not been moved onto the written frame yet, so the level is 0.
    EXPECT_EQ(sound.GetLevel(), 0);
    sound.buffer->SetCurrentPosition(at);
    EXPECT_EQ(sound.GetLevel(), c.level) << c.frame[0];
  }
}

TEST_F(SoundTest, ShortSoundIsDecodedWholeWithoutAThread) {
  Sound sound(Audio::Se);
  // Half a second of 44100 Hz 16-bit stereo is 22050 frames of 4 bytes: 88200 bytes, at 176400
  // bytes a second.
  ASSERT_EQ(sound.Open(device.get(), FixtureName("tone440_stereo_half_second.ogg"), 0, 0), 1);
  EXPECT_FALSE(sound.decodeThread.joinable());
  EXPECT_EQ(sound.state, Sound::Loaded);
  EXPECT_EQ(sound.format.channels, 2);
  EXPECT_EQ(sound.format.samplesPerSec, 44100u);
  EXPECT_EQ(sound.format.avgBytesPerSec, 176400u);
  EXPECT_EQ(sound.format.blockAlign, 4);
  EXPECT_EQ(sound.format.cbSize, 18);
  EXPECT_EQ(sound.buffer->GetSize(), 88200u);
  EXPECT_EQ(sound.decodedBytes, 88200u);
  // The tone of amplitude 8000 is there up to the end.
  EXPECT_NEAR(PeakBetween(sound, 80000, 88200), 8000, 400);
  sound.Release();
  EXPECT_EQ(sound.state, Sound::Released);
  EXPECT_EQ(sound.buffer, nullptr);
}

TEST_F(SoundTest, LongSoundDecodesAboutASecondThenOnItsThread) {
  Sound sound(Audio::Bgm);
  // The third argument becomes loopStart, as the check below shows.
  ASSERT_EQ(sound.Open(device.get(), FixtureName("tone440_stereo_2s.ogg"), 7, 0), 1);
  EXPECT_TRUE(sound.decodeThread.joinable());
  EXPECT_EQ(sound.loopStart, 7);
  // Open returned once more than a second was decoded; how much more depends on how far
  // the thread has come since.
  EXPECT_GE(sound.decodedBytes, 176000u);
  // Joining waits for the decoder to finish: two seconds at 176400 bytes a second is 352800 bytes.
  sound.decodeThread.join();
  EXPECT_EQ(sound.decodedBytes, 352800u);
  EXPECT_NEAR(PeakBetween(sound, 340000, 352800), 8000, 400);
}

// One field of the file declares the length; the buffer ends where the sound does.
TEST_F(SoundTest, BufferEndsWhereTheDecodedSoundEndsWhateverTheFileClaims) {
  Sound sound(Audio::Bgm);
  ASSERT_EQ(sound.Open(device.get(), FixtureName("raised_length.ogg"), 0, 0), 1);
  // Joined only when a thread was started, because join on a thread that is not joinable throws.
  if (sound.decodeThread.joinable()) sound.decodeThread.join();
  // Without the true last position the decoder keeps the last block's padding.
  EXPECT_GE(sound.decodedBytes, 352800u);
  // The kept padding of the last block is shorter than one chunk, so the length is two seconds
  // plus less than kChunkBytes.
  EXPECT_LT(sound.decodedBytes, 352800u + Sound::kChunkBytes);
  EXPECT_EQ(sound.buffer->GetSize(), sound.decodedBytes);
  EXPECT_NEAR(PeakBetween(sound, 340000, 352800), 8000, 400);
  // The last 4-byte frame starts at decodedBytes - 4 and is a valid cursor; decodedBytes itself is
  // one past the end.
  EXPECT_TRUE(sound.buffer->SetCurrentPosition(sound.decodedBytes - 4));
  EXPECT_FALSE(sound.buffer->SetCurrentPosition(sound.decodedBytes));
}

TEST_F(SoundTest, DamagedStreamsAreRefusedOrDecodedToTheirEnd) {
  struct Case {
    const char* file;
    int opens;
  } cases[] = {
      {"not_ogg.ogg", 0},
      {"truncated_header.ogg", 0},
      {"huge_length.ogg", 0},      // claims 2000 s, more than one buffer may hold
      {"zero_length.ogg", 0},
      {"truncated_audio.ogg", 0},  // no complete last page: no length
      {"missing.ogg", 0},
      {"corrupt_middle.ogg", 1},   // claims 0.37 s; the rest is decoded past the buffer's end
  };
  for (const Case& c : cases) {
    Sound sound(Audio::Se);
    EXPECT_EQ(sound.Open(device.get(), FixtureName(c.file), 0, 0), c.opens) << c.file;
    // A refused file must leave no buffer behind.
    EXPECT_EQ(sound.buffer != nullptr, c.opens == 1) << c.file;
    if (sound.decodeThread.joinable()) sound.decodeThread.join();
  }
}

TEST_F(SoundTest, APipeOrANameLeavingTheSoundFolderIsNotASound) {
  const TestSupport::TestFolder folderFolder("sound-names");
  const std::string folder = folderFolder.Path();
  // mkfifo makes a named pipe carrying the .ogg name, so only its file type sets it apart from a
  // sound.
  ASSERT_EQ(mkfifo((folder + "pipe.ogg").c_str(), 0600), 0);
  TestSupport::WriteBytes(folder + "tone.ogg", TestSupport::ReadBytes(SoundFixtures::Path("tone440_stereo_half_second.ogg")));
  // The second path names tone.ogg through "BGM/.."; the plain name below opens the same bytes, so
  // the refusal comes from the name alone.
  for (const std::string& path : {folder + "pipe.ogg", folder + "BGM/../tone.ogg"}) {
    Sound sound(Audio::Se);
    EXPECT_EQ(sound.Open(device.get(), path, 0, 0), 0) << path;
  }
  Sound sound(Audio::Se);
  EXPECT_EQ(sound.Open(device.get(), folder + "tone.ogg", 0, 0), 1);
}

TEST_F(SoundTest, ReleaseOfASoundThatNeverOpenedDoesNothing) {
  Sound sound(Audio::Voice);
  EXPECT_EQ(sound.Open(device.get(), FixtureName("not_ogg.ogg"), 0, 0), 0);
  sound.Release();
  EXPECT_EQ(sound.state, Sound::Released);
  EXPECT_EQ(sound.GetLevel(), 0);
}

TEST_F(SoundTest, ASoundOpensOnlyOnce) {
  Sound sound(Audio::Se);
  ASSERT_EQ(sound.Open(device.get(), FixtureName("tone440_stereo_half_second.ogg"), 0, 0), 1);
  // Open on a sound that is already open returns 0.
  EXPECT_EQ(sound.Open(device.get(), FixtureName("tone440_stereo_half_second.ogg"), 0, 0), 0);
}

// A sound pack of the resource folder, built by the pack tool, with the pack setting on.
class PackedSoundTest : public SoundTest {
protected:
  PackedSoundTest() { settings.system.pack = 1; }

  // Packs the fixture as "Sound\\BGM\\tone.ogg" and opens the resource folder's packs.
  void Serve(const std::string& fixture) {
    // The pack tool writes sound.rpd with one entry, sound/bgm/tone.ogg, holding the fixture's
    // bytes; packs are read only once it exists.
    ASSERT_TRUE(RunTool("orvtools/pack.py",
                        {"--out", resource + "sound.rpd", "--file", "sound/bgm/tone.ogg=" + SoundFixtures::Path(fixture)}));
    packs.Initialize(Utility::FromUtf8(resource));
  }
  // Builds the engine's name of a file in the packed BGM folder, with backslash separators.
  std::string Path(const std::string& name) { return Utility::FromFileSystem(resource) + "Sound\\BGM\\" + name; }

  const TestSupport::TestFolder resourceFolder{"packed-sound"};

  // Members are built in declaration order, so resourceFolder exists before its path is copied
  // here.
  std::string resource = resourceFolder.Path();
  Setting::SettingManager settings;
  IO::PackedFileManager packs;
};

TEST_F(PackedSoundTest, PackSoundDecodesFromMemory) {
  Serve("tone440_stereo_2s.ogg");
  Sound sound(Audio::Bgm);
  // Packed as tone.ogg and asked for as Tone.ogg: the test expects the lookup to match whatever
  // the case.
  ASSERT_EQ(sound.Open(device.get(), Path("Tone.ogg"), 0, 0), 1);
  EXPECT_NE(sound.memorySource, nullptr);
  sound.decodeThread.join();
  EXPECT_EQ(sound.decodedBytes, 352800u);
  EXPECT_NEAR(PeakBetween(sound, 340000, 352800), 8000, 400);
  sound.Release();
  // Release lets go of the in-memory source as well as the buffer.
  EXPECT_EQ(sound.memorySource, nullptr);
}

TEST_F(PackedSoundTest, PackSoundThatIsMissingOrNotOggIsRefused) {
  Serve("not_ogg.ogg");
  Sound missing(Audio::Se);
  EXPECT_EQ(missing.Open(device.get(), Path("other.ogg"), 0, 0), 0);
  Sound broken(Audio::Se);
  EXPECT_EQ(broken.Open(device.get(), Path("tone.ogg"), 0, 0), 0);
  // A failed open keeps no memory source for the broken data.
  EXPECT_EQ(broken.memorySource, nullptr);
}

}  // namespace
