#include <gtest/gtest.h>

#include <string>

#include "graphics/GraphicsTestBase.h"
#include "io/FileManager.h"
#include "io/SaveManager.h"
#include "platform/gl/ImageCodec.h"
#include "settings/SettingManager.h"
#include "support/FaultyDisk.h"
#include "support/GameFolder.h"
#include "util/TextUtility.h"

namespace {

class SaveThumbnailTest : public GraphicsTestBase {
protected:
  Platform::Image WorkPicture() {
    const std::string bytes = TestSupport::ReadBytes(
        Utility::ToUtf8(IO::FileManager::GetInstance()->GetPath(IO::Save)) + "thumbnail.qze");
    Platform::Image image;
    Platform::ImageInfo info;
    std::string error;
    Platform::DecodeImage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), image, info, error);
    return image;
  }
};

// A black square on the left half of a white screen: the picture is the screen target at
// the thumbnail size, the black half transparent.
TEST_F(SaveThumbnailTest, TheScreenTargetIsKeptAtTheThumbnailSizeWithOpaqueBlackMadeTransparent) {
  Start(320, 180);
  Setting::SettingManager::GetInstance()->system.save.thumnailSize = {160, 90};
  Drawing::TextureBoard* black = Boards().CreateBlankBoard(160, 180, 0);
  ASSERT_NE(black, nullptr);
  black->vertex->colorLeftTop = black->vertex->colorLeftBottom = 0xFF000000u;
  black->vertex->colorRightTop = black->vertex->colorRightBottom = 0xFF000000u;
  black->vertex->alpha = 255;
  DrawFrame([&] { black->Draw(nullptr); });
  IO::SaveManager::GetInstance()->TakeThumbnail(Graphics().CaptureScreenImage());

  const Platform::Image picture = WorkPicture();
  ASSERT_EQ(picture.width, 160);
  ASSERT_EQ(picture.height, 90);
  auto at = [&](int x, int y) { return At(picture.pixels, picture.width, x, y); };
  for (auto [x, y] : {std::pair{0, 0}, {40, 45}, {77, 89}}) {
    const Rgba pixel = at(x, y);
    EXPECT_EQ(pixel.a, 0) << x << "," << y;
    EXPECT_EQ(pixel.r + pixel.g + pixel.b, 0) << x << "," << y;
  }
  for (auto [x, y] : {std::pair{82, 0}, {120, 45}, {159, 89}}) {
    const Rgba pixel = at(x, y);
    EXPECT_EQ(pixel.a, 255) << x << "," << y;
    EXPECT_EQ(pixel.r, 255) << x << "," << y;
    EXPECT_EQ(pixel.b, 255) << x << "," << y;
  }
}

// A picture that cannot be written on a full disk takes the earlier one with it, so that
// no save gets the picture of an earlier moment.
TEST_F(SaveThumbnailTest, APictureTheDiskCannotHoldLeavesNoneAndSaysWhy) {
  Start(320, 180);
  Setting::SettingManager::GetInstance()->system.save.thumnailSize = {160, 90};
  DrawFrame([] {});
  IO::SaveManager::GetInstance()->TakeThumbnail(Graphics().CaptureScreenImage());
  ASSERT_EQ(WorkPicture().width, 160);
  {
    TestSupport::FileSizeCap full(64);
    IO::SaveManager::GetInstance()->TakeThumbnail(Graphics().CaptureScreenImage());
  }
  EXPECT_EQ(WorkPicture().width, 0) << "the earlier picture stayed";
  EXPECT_NE(Log().find("The thumbnail " + IO::FileManager::GetInstance()->GetPath(IO::Save) +
                       "thumbnail.qze cannot be written: File too large"),
            std::string::npos)
      << Log();
}

}  // namespace
