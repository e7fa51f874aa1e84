#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "harness/Harness.h"
#include "harness/SampleGame.h"
#include "platform/gl/ImageCodec.h"
#include "support/TestFolder.h"

namespace {

// The whole engine on the sample game: start-up creates the device, the first frame
// resets it, the next frames draw the logo, and the harness writes the screen target as a
// PNG.
TEST(ScreenCaptureEndToEndTest, SampleGameFrameIsWrittenAsAPngOfTheGameSize) {
  const TestSupport::TestFolder scratch("e2e-game");
  const std::string folder = scratch.Path() + "game";
  ASSERT_TRUE(BuildSampleGame(folder, {}, {.withExecutable = true}));
  const std::string png = folder + "/frame.png";
  std::vector<std::uint8_t> screen;
  {
    Harness harness(folder + "/Program");
    ASSERT_TRUE(harness.Start());
    harness.RunFrames(3);
    int width = 0, height = 0;
    ASSERT_TRUE(harness.ReadScreen(screen, width, height));
    ASSERT_TRUE(harness.SaveScreenPng(png));
    harness.Stop();
  }
  std::ifstream in(png, std::ios::binary);
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  Platform::Image image;
  Platform::ImageInfo info;
  std::string error;
  ASSERT_TRUE(Platform::DecodeImage(bytes.data(), bytes.size(), image, info, error)) << error;
  EXPECT_EQ(image.width, 1024);
  EXPECT_EQ(image.height, 576);
  ASSERT_EQ(image.pixels.size(), screen.size());
  for (std::size_t i = 0; i < screen.size(); ++i) ASSERT_EQ(image.pixels[i], screen[i]) << i;
}

}  // namespace
