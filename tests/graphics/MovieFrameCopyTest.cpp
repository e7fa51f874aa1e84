/*
 * Checks the function that turns one bottom-up movie frame of three bytes a pixel into a top-down
 * destination of four bytes a pixel. SourceStride gives the length of each source row.
 * CopyMovieFrame either writes every row or, when the sample or the destination cannot hold the
 * picture, writes nothing at all.
 */
#include "graphics/MovieFrameCopy.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Drawing::CopyMovieFrame;
using Drawing::FrameDestination;
using Platform::MediaSample;

// A destination of `width` x `height` pixels with 8 spare bytes at the end of each row.
struct Target {
  // Rows are pitch bytes apart, with 8 spare bytes each, and every byte starts as 0xAA so any
  // untouched byte can be told apart.
  Target(int width, int height) : pitch(width * 4 + 8), bytes(static_cast<std::size_t>(pitch) * height, 0xAA) {
    destination = FrameDestination{bytes.data(), pitch, width, height};
  }
  std::vector<std::uint8_t> Row(int y, int length) const {
    return {bytes.begin() + pitch * y, bytes.begin() + pitch * y + length};
  }
  int pitch;
  std::vector<std::uint8_t> bytes;
  FrameDestination destination;
};

}  // namespace

TEST(MovieFrameCopyTest, SourceStrideIsThreeBytesAPixelPaddedToFour) {
  const struct {
    int width;
    int stride;
  } cases[] = {{1, 4}, {2, 8}, {3, 12}, {4, 12}, {5, 16}, {1024, 3072}, {1280, 3840}};
  // Width 4 needs 12 bytes, already a multiple of four; width 5 needs 15, which rounds up to 16.
  for (const auto& c : cases) EXPECT_EQ(Drawing::SourceStride(c.width), c.stride) << c.width;
}

TEST(MovieFrameCopyTest, ThreePixelsWideRowsLandUpsideDownAsOpaqueBgra) {
  // Two bottom-up rows of three pixels, 12 bytes each with three bytes of padding.
  const std::vector<std::uint8_t> source = {
      0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0xEE, 0xEE, 0xEE,  // bottom: red, green, blue
      0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0xEE, 0xEE, 0xEE,  // top
  };
  Target target(3, 2);
  // Source row 0 is the bottom of the picture, so it lands in destination row 1. Each pixel gains
  // an opaque 0xFF fourth byte.
  ASSERT_TRUE(CopyMovieFrame(MediaSample{source.data(), source.size()}, 3, 2, target.destination));

  const std::vector<std::uint8_t> top = {0x01, 0x02, 0x03, 0xFF, 0x04, 0x05, 0x06, 0xFF, 0x07, 0x08, 0x09, 0xFF};
  const std::vector<std::uint8_t> bottom = {0x00, 0x00, 0xFF, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0xFF};
  EXPECT_EQ(target.Row(0, 12), top);
  EXPECT_EQ(target.Row(1, 12), bottom);
  // The spare bytes after each row stay as they were.
  EXPECT_EQ(target.bytes[12], 0xAA);
  // With a pitch of 20, byte 12 is the first spare byte of row 0 and pitch + 19 is the last spare
  // byte of row 1.
  EXPECT_EQ(target.bytes[target.pitch + 19], 0xAA);
}

TEST(MovieFrameCopyTest, PicturesThatDoNotFitAreNotWritten) {
  // A 3 by 2 picture needs 2 × 12 = 24 sample bytes, so the first case's 23 is one short.
  const std::vector<std::uint8_t> source(12 * 2, 0x40);
  const MediaSample whole{source.data(), source.size()};
  const struct {
    const char* name;
    MediaSample sample;
    int destinationWidth;
    int destinationHeight;
    int pitchShortBy;
  } cases[] = {
      {"sample one byte short", MediaSample{source.data(), source.size() - 1}, 3, 2, 0},
      {"no sample data", MediaSample{nullptr, source.size()}, 3, 2, 0},
      {"destination too narrow", whole, 2, 2, 0},
      {"destination too low", whole, 3, 1, 0},
      {"pitch shorter than a row", whole, 3, 2, 9},
  };
  for (const auto& c : cases) {
    Target target(c.destinationWidth, c.destinationHeight);
    // For the last case this sets the pitch to 12 − 9 = 3, less than one 12-byte row.
    if (c.pitchShortBy) target.destination.pitch = c.destinationWidth * 4 - c.pitchShortBy;
    const std::vector<std::uint8_t> before = target.bytes;
    EXPECT_FALSE(CopyMovieFrame(c.sample, 3, 2, target.destination)) << c.name;
    EXPECT_EQ(target.bytes, before) << c.name;
  }
}
