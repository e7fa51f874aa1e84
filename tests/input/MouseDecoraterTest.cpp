#include "input/MouseDecorater.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "graphics/GraphicsTestBase.h"
#include "harness/ToolRunner.h"
#include "io/FileManager.h"
#include "objects/BoardObject.h"
#include "platform/window/FakeInputDevice.h"
#include "settings/SettingManager.h"
#include "util/TextUtility.h"
#include "variables/Preference.h"

namespace {

// The cursor of a started 320 x 180 engine, its images reloaded from the UI texture folder:
// the arrow is "picture.png" (opaque, texel (x, y) = (x, y, 50)), the hand "solid.png", and
// the text beam names a missing file.
class MouseDecoraterTest : public GraphicsTestBase {
protected:
  void StartWithImages(int fullscreen = 0) {
    Start(320, 180, fullscreen);
    const std::string ui = Utility::ToUtf8(IO::FileManager::GetInstance()->GetPath(IO::Texture)) + "UI";
    ASSERT_TRUE(RunTool("make_test_images.py", {ui}));
    auto& system = Setting::SettingManager::GetInstance()->system;
    system.cursorArrow = "picture.png";
    system.cursorHand = "solid.png";
    system.cursorIBeam = "missing.png";
    ClearLog();
    Cursor().Release();
    Cursor().Initialize();
  }
  static Input::MouseDecorater& Cursor() { return *Input::MouseDecorater::GetInstance(); }
  static void SetDesignCursor(int value) { Variable::Preference::GetInstance()->designcursor = value; }
  Rgba BackAt(int x, int y) const { return At(ReadBackBuffer(), gameWidth, x, y); }

  std::shared_ptr<Platform::FakeInputDevice> device = Platform::FakeInputDevice::Install();
};

}  // namespace

TEST_F(MouseDecoraterTest, AShapeHoldsForTheFrameItWasAskedIn) {
  struct Case {
    std::vector<std::uint32_t> requests;
    std::uint32_t state;
    Platform::PointerShape shape;
  } cases[] = {
      {{Input::Hand, Input::Arrow}, Input::Hand, Platform::PointerShape::Hand},
      {{Input::Arrow, Input::Hand}, Input::Hand, Platform::PointerShape::Hand},
      {{Input::Hand, Input::IBeam}, Input::IBeam, Platform::PointerShape::IBeam},
      {{Input::IBeam, 3}, Input::IBeam, Platform::PointerShape::IBeam},
      {{3}, Input::Arrow, Platform::PointerShape::Arrow},
  };
  StartWithImages();
  Input::MouseDecorater& decorater = Cursor();
  for (const Case& c : cases) {
    device->shape = Platform::PointerShape::Arrow;
    for (std::uint32_t request : c.requests) decorater.SetCursorState(request);
    EXPECT_EQ(decorater.state, c.state);
    EXPECT_EQ(device->shape, c.shape);
    EXPECT_TRUE(device->cursorShown);
    EXPECT_EQ(decorater.current, nullptr);
    decorater.Update();
    EXPECT_EQ(decorater.state, Input::Arrow);
  }
}

TEST_F(MouseDecoraterTest, TheImagesAreBoardsOfTheUiTextureFolderInShapeOrder) {
  StartWithImages();
  const auto& images = Cursor().images;
  ASSERT_EQ(images.size(), 3u);
  ASSERT_NE(images[Input::Arrow]->board, nullptr);
  ASSERT_NE(images[Input::Hand]->board, nullptr);
  EXPECT_EQ(images[Input::Arrow]->board->vertex->width, 300);
  EXPECT_EQ(images[Input::Hand]->board->vertex->width, 8);
  EXPECT_EQ(images[Input::Arrow]->alpha, 255);
  EXPECT_EQ(images[Input::Arrow]->visible, 1);
  // A missing file is logged by the board manager and leaves its shape without a board.
  EXPECT_EQ(images[Input::IBeam]->board, nullptr);
  EXPECT_NE(Log().find("missing.png"), std::string::npos);

  std::vector<Drawing::TextureBoard*> kept = {images[Input::Arrow]->board, images[Input::Hand]->board};
  Cursor().Release();
  EXPECT_TRUE(Cursor().images.empty());
  for (Drawing::TextureBoard* image : kept) {
    auto owned = std::find_if(Boards().boards.begin(), Boards().boards.end(),
                              [image](const auto& board) { return board.get() == image; });
    EXPECT_EQ(owned, Boards().boards.end());
  }
}

TEST_F(MouseDecoraterTest, WithTheDesignCursorTheImageOfTheShapeIsDrawnAtThePointer) {
  StartWithImages();
  SetDesignCursor(1);
  Input::MouseDecorater& decorater = Cursor();
  device->MoveCursor(100, 40);
  decorater.Update();
  ASSERT_EQ(decorater.current, decorater.images[Input::Arrow].get());
  EXPECT_FALSE(device->cursorShown);
  DrawFrame([] {});
  // Drawn over the copied frame at its own size, its top-left corner at the pointer.
  for (auto [x, y] : {std::pair{0, 0}, {10, 5}, {150, 100}}) {
    Rgba pixel = BackAt(100 + x, 40 + y);
    EXPECT_EQ(pixel.r, x) << x << "," << y;
    EXPECT_EQ(pixel.g, y) << x << "," << y;
    EXPECT_EQ(pixel.b, 50) << x << "," << y;
  }
  EXPECT_EQ(BackAt(99, 40).b, 255);
  EXPECT_EQ(TargetAt(ReadTarget(), 110, 45).b, 255);

  decorater.SetCursorState(Input::Hand);
  EXPECT_EQ(decorater.current, decorater.images[Input::Hand].get());
  // The image asked for in the frame stays for its draw.
  decorater.Update();
  EXPECT_EQ(decorater.current, decorater.images[Input::Hand].get());
  decorater.SetCursorState(Input::Arrow);
  EXPECT_EQ(decorater.current, decorater.images[Input::Arrow].get());
  // A shape without an image draws nothing.
  decorater.SetCursorState(Input::IBeam);
  EXPECT_EQ(decorater.current, decorater.images[Input::IBeam].get());
  DrawFrame([] {});
  EXPECT_EQ(BackAt(110, 45).b, 255);
}

// The headless desktop is 1024 x 768: the 320 x 180 game is scaled 3.2 times, the cursor
// image is not.
TEST_F(MouseDecoraterTest, InFullScreenTheImageIsDrawnAtThePointersScreenPositionAtItsOwnSize) {
  StartWithImages(1);
  SetDesignCursor(1);
  DrawFrame([] {});
  ASSERT_EQ(Graphics().presentParameters.Windowed, 0);
  device->MoveCursor(600, 500);
  Cursor().Update();
  DrawFrame([] {});
  const auto back = ReadBackBuffer();
  for (auto [x, y] : {std::pair{0, 0}, {10, 5}, {250, 199}}) {
    Rgba pixel = At(back, 1024, 600 + x, 500 + y);
    EXPECT_EQ(pixel.r, x) << x << "," << y;
    EXPECT_EQ(pixel.g, y) << x << "," << y;
    EXPECT_EQ(pixel.b, 50) << x << "," << y;
  }
  EXPECT_EQ(At(back, 1024, 599, 500).b, 255);
}

TEST_F(MouseDecoraterTest, InAWindowThePointerOutsideShowsTheSystemArrowAndInsideHidesIt) {
  StartWithImages();
  SetDesignCursor(1);
  Input::MouseDecorater& decorater = Cursor();
  decorater.SetCursorState(Input::Hand);
  device->MoveCursor(-3, 40);
  decorater.Update();
  EXPECT_TRUE(device->cursorShown);
  EXPECT_EQ(device->shape, Platform::PointerShape::Arrow);
  EXPECT_EQ(decorater.current, decorater.images[Input::Hand].get());
  device->MoveCursor(319, 179);
  decorater.SetCursorState(Input::Hand);
  decorater.Update();
  EXPECT_FALSE(device->cursorShown);
  EXPECT_EQ(decorater.current, decorater.images[Input::Hand].get());

  // In full screen the pointer is always over the picture.
  SetFullscreenOption(1);
  device->MoveCursor(1500, 40);
  decorater.Update();
  EXPECT_FALSE(device->cursorShown);
}

TEST_F(MouseDecoraterTest, WithoutTheDesignCursorNoImageIsDrawn) {
  StartWithImages();
  Input::MouseDecorater& decorater = Cursor();
  device->MoveCursor(100, 40);
  decorater.SetCursorState(Input::Hand);
  decorater.Update();
  EXPECT_EQ(decorater.current, nullptr);
  EXPECT_TRUE(device->cursorShown);
  EXPECT_EQ(device->shape, Platform::PointerShape::Hand);
  DrawFrame([] {});
  EXPECT_EQ(BackAt(110, 45).b, 255);
}

// A button under the pointer asks for the hand as it is drawn, after the frame's update; the
// frame in which the pointer leaves it still counts that hand, so its own arrow is not taken.
// The first frame in which nothing asks shows the arrow, drawn or the system's.
TEST_F(MouseDecoraterTest, AHandAskedWhileDrawingGivesWayToTheArrowOnceNothingAsksForIt) {
  StartWithImages();
  Input::MouseDecorater& decorater = Cursor();
  device->MoveCursor(100, 40);
  for (int designcursor : {0, 1}) {
    SCOPED_TRACE("designcursor " + std::to_string(designcursor));
    SetDesignCursor(designcursor);
    decorater.SetCursorState(Input::Hand);  // the pointer moves onto the button
    decorater.Update();
    decorater.SetCursorState(Input::Hand);  // the button drawn under it
    decorater.SetCursorState(Input::Arrow);  // the pointer leaves it
    decorater.Update();
    decorater.Update();  // resting
    EXPECT_EQ(device->shape, Platform::PointerShape::Arrow);
    EXPECT_EQ(device->cursorShown, designcursor == 0);
    EXPECT_EQ(decorater.current, designcursor == 1 ? decorater.images[Input::Arrow].get() : nullptr);
  }
}
