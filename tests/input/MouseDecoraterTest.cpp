#include "input/MouseDecorater.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/FakeInputDevice.h"
#include "settings/SettingManager.h"

namespace {

struct ImageRecord {
  std::string path;
  int x = -1;
  int y = -1;
  int draws = 0;
  bool released = false;
};

class FakeImage : public Input::CursorImage {
public:
  explicit FakeImage(ImageRecord& record) : record(record) {}
  void SetPosition(int x, int y) override {
    record.x = x;
    record.y = y;
  }
  void Draw() override { ++record.draws; }
  void Release() override { record.released = true; }

private:
  ImageRecord& record;
};

class MouseDecoraterTest : public testing::Test {
protected:
  void SetUp() override {
    settings.system.cursorArrow = "arrow.png";
    settings.system.cursorHand = "hand.png";
    settings.system.cursorIBeam = "ibeam.png";
    records.reserve(3);
    Input::MouseDecorater::SetOptionSource([this] { return options; });
    Input::MouseDecorater::SetImageFactory([this](const std::string& path) -> std::unique_ptr<Input::CursorImage> {
      records.push_back(ImageRecord{path});
      return std::make_unique<FakeImage>(records.back());
    });
  }
  void TearDown() override {
    Input::MouseDecorater::SetOptionSource(nullptr);
    Input::MouseDecorater::SetImageFactory(nullptr);
  }

  Input::MouseDecorater& Cursor() {
    if (!cursor) {
      cursor = std::make_unique<Input::MouseDecorater>();
      cursor->Initialize();
    }
    return *cursor;
  }

  Setting::SettingManager settings;
  Input::MouseDecorater::Options options;
  std::vector<ImageRecord> records;
  std::shared_ptr<Platform::FakeInputDevice> device = Platform::FakeInputDevice::Install();
  std::unique_ptr<Input::MouseDecorater> cursor;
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

TEST_F(MouseDecoraterTest, TheImagesComeFromTheUiTextureFolderInShapeOrder) {
  ASSERT_EQ(Cursor().images.size(), 3u);
  ASSERT_EQ(records.size(), 3u);
  const char* names[] = {"UI\\arrow.png", "UI\\hand.png", "UI\\ibeam.png"};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(records[i].path, names[i]);
  cursor.reset();
  for (const ImageRecord& record : records) EXPECT_TRUE(record.released);
}

TEST_F(MouseDecoraterTest, WithTheDesignCursorTheImageOfTheShapeFollowsThePointer) {
  options.designcursor = 1;
  Input::MouseDecorater& decorater = Cursor();
  device->MoveCursor(300, 200);
  decorater.Update();
  EXPECT_EQ(decorater.current, decorater.images[Input::Arrow].get());
  EXPECT_FALSE(device->cursorShown);
  for (const ImageRecord& record : records) {
    EXPECT_EQ(record.x, 300);
    EXPECT_EQ(record.y, 200);
  }

  decorater.SetCursorState(Input::Hand);
  EXPECT_EQ(decorater.current, decorater.images[Input::Hand].get());
  // The image chosen stays until another request changes it.
  decorater.Update();
  EXPECT_EQ(decorater.current, decorater.images[Input::Hand].get());
  decorater.SetCursorState(Input::Arrow);
  EXPECT_EQ(decorater.current, decorater.images[Input::Arrow].get());
}

TEST_F(MouseDecoraterTest, InAWindowThePointerOutsideShowsTheSystemArrowAndInsideHidesIt) {
  options.designcursor = 1;
  Input::MouseDecorater& decorater = Cursor();
  decorater.SetCursorState(Input::IBeam);
  device->MoveCursor(-3, 40);
  decorater.Update();
  EXPECT_TRUE(device->cursorShown);
  EXPECT_EQ(device->shape, Platform::PointerShape::Arrow);
  device->MoveCursor(1023, 575);
  decorater.Update();
  EXPECT_FALSE(device->cursorShown);
  EXPECT_EQ(decorater.current, decorater.images[Input::IBeam].get());

  // In full screen the pointer is always over the picture.
  options.fullscreen = 1;
  device->MoveCursor(1500, 40);
  decorater.Update();
  EXPECT_FALSE(device->cursorShown);
}

TEST_F(MouseDecoraterTest, WithoutTheDesignCursorNoImageIsChosen) {
  Input::MouseDecorater& decorater = Cursor();
  decorater.SetCursorState(Input::Hand);
  decorater.Update();
  EXPECT_EQ(decorater.current, nullptr);
  EXPECT_TRUE(device->cursorShown);
  EXPECT_EQ(device->shape, Platform::PointerShape::Hand);
}
