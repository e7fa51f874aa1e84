/*
 * Tests event pictures in two parts. MarkSeen sets to 1 the gallery flag that its table lists for
 * a picture name, and it matches names exactly. A loaded picture is stretched over the whole
 * screen, fades in and out by 16 per update, and is taken out of its layer once it has faded out.
 */
#include "objects/EventImage.h"

#include "graphics/GraphicsTestBase.h"
#include "objects/ObjectManager.h"
#include "variables/SystemVariableManager.h"

TEST(EventImage, ShowingATablePictureUnlocksItsGalleryFlag) {
  Variable::SystemVariableManager variables;
  // The gallery flags must exist beforehand; each starts at 0.
  for (const char* flag : {"イベグラ１", "イベグラ３", "イベグラ１０"}) variables.variables.Add(flag, 0);
  struct Case {
    const char* picture;
    const char* flag;
  };
  const Case cases[] = {
      {"pro04_2.png", "イベグラ３"},
      {"pro02_1.png", "イベグラ１"},
      {"pro11.png", "イベグラ１０"},
  };
  for (const Case& c : cases) {
    Objects::EventImage::MarkSeen(c.picture);
    EXPECT_EQ(variables.GetValue(c.flag), 1) << c.picture;
  }
  variables.SetValue("イベグラ３", 0);
  // Upper case, a missing extension, an empty name and an unlisted picture leave the flag at 0.
  for (const char* other : {"PRO04_2.PNG", "pro04_2", "", "pro99.png"}) Objects::EventImage::MarkSeen(other);
  EXPECT_EQ(variables.GetValue("イベグラ３"), 0);
}

namespace {

// picture.png: texel (x, y) is (x % 256, y, 50), 300 x 200.
class EventImagePixelsTest : public GraphicsTestBase {
protected:
  void SetUp() override { Start(1024, 576); }
  Rgba Pixel(int x, int y) {
    return TargetAt(Drawn([this] { stage.DrawAll(); }), x, y);
  }
  Objects::ObjectManager stage;
};

}  // namespace

TEST_F(EventImagePixelsTest, APictureOfAnySizeCoversTheScreenFadingBySixteen) {
  auto owned = std::make_unique<Objects::EventImage>();
  Objects::EventImage* picture = owned.get();
  picture->Load(Image("picture.png"));
  ASSERT_NE(picture->board, nullptr);
  EXPECT_EQ(picture->fadeStep, 16);
  picture->fadeState = Objects::EventImage::FadingIn;
  stage.Add(std::move(owned), Objects::EventLower);

  stage.UpdateAll();
  // After one update alpha is 16, so the white target shows through at 255 * (1 - 16 / 255) = 239.
  EXPECT_NEAR(Pixel(0, 0).r, 255 * (1 - 16 / 255.0), 1);
  // Sixteen steps of 16 make 256, held at full alpha, and the state becomes Steady.
  for (int i = 0; i < 15; ++i) stage.UpdateAll();
  EXPECT_EQ(picture->fadeState, Objects::EventImage::Steady);
  // Stretched over 1024 x 576; a parent matrix changes nothing.
  const Platform::Matrix parent = Platform::Matrix::Translation(100, 100, 0);
  // The parent matrix is passed in, but the picture still fills the screen from its origin.
  const auto pixels = Drawn([&] { picture->Draw(&parent); });
  const Rgba first = TargetAt(pixels, 0, 0);
  const Rgba last = TargetAt(pixels, 1023, 575);
  EXPECT_EQ((std::array{first.r, first.g, first.b}), (std::array{0, 0, 50}));
  // The bottom-right pixel reads the last texel (299, 199), so the 300 x 200 picture is scaled to
  // the screen, not tiled.
  EXPECT_EQ((std::array{last.r, last.g, last.b}), (std::array{299 % 256, 199, 50}));

  stage.FadeOutEventImages(Objects::EventLower);
  for (int i = 0; i < 15; ++i) stage.UpdateAll();
  // After 15 fading updates the picture is still in the layer; the 16th removes it.
  EXPECT_EQ(stage.layers[Objects::EventLower].size(), 1u);
  stage.UpdateAll();
  EXPECT_TRUE(stage.layers[Objects::EventLower].empty());
  EXPECT_EQ(Pixel(0, 0).r, 255);
}
