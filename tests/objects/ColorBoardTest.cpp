#include "objects/ColorBoard.h"

#include "graphics/GraphicsTestBase.h"
#include "objects/ObjectManager.h"

namespace {

class ColorBoardTest : public GraphicsTestBase {
protected:
  void SetUp() override { Start(64, 48); }
  int Red(int x, int y) {
    return TargetAt(Drawn([this] { stage.DrawAll(); }), x, y).r;
  }
  Objects::ObjectManager stage;
};

}  // namespace

// The jump cover of the play screen: black corners, the board's own alpha.
TEST_F(ColorBoardTest, FadesInByThirtyTwoToOpaqueAndOutOffTheStage) {
  auto owned = std::make_unique<Objects::ColorBoard>();
  Objects::ColorBoard* cover = owned.get();
  cover->name = "_jumpboard_";
  cover->board = Boards().CreateBlankBoard(64, 48, 0);
  ASSERT_NE(cover->board, nullptr);
  auto& vertex = *cover->board->vertex;
  vertex.colorLeftTop = vertex.colorLeftBottom = vertex.colorRightTop = vertex.colorRightBottom = 0xFF000000u;
  vertex.alpha = 0;
  cover->fadeState = Objects::ColorBoard::FadingIn;
  cover->alpha = 0;  // not used: the board's alpha counts
  stage.Add(std::move(owned), Objects::Mostfront);

  std::vector<int> alphas;
  for (int i = 0; i < 8; ++i) {
    stage.UpdateAll();
    alphas.push_back(vertex.alpha);
  }
  EXPECT_EQ(alphas, (std::vector<int>{32, 64, 96, 128, 160, 192, 224, 255}));
  EXPECT_EQ(cover->fadeState, Objects::ColorBoard::Steady);
  EXPECT_EQ(Red(10, 10), 0);

  static_cast<Objects::ColorBoard*>(stage.FindInLayer(Objects::Mostfront, "_jumpboard_"))->fadeState =
      Objects::ColorBoard::FadingOut;
  stage.UpdateAll();
  EXPECT_NEAR(Red(10, 10), 32, 1);  // 223 of black over white
  const std::size_t boards = Boards().boards.size();
  for (int i = 0; i < 7; ++i) stage.UpdateAll();
  EXPECT_EQ(stage.FindInLayer(Objects::Mostfront, "_jumpboard_"), nullptr);
  // Removed through the queue, without Release: the destructor gave the board back.
  EXPECT_EQ(Boards().boards.size(), boards - 1);
  EXPECT_EQ(Red(10, 10), 255);
}
