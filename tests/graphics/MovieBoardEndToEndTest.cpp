#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <vector>

#include "graphics/GraphicsTestBase.h"
#include "graphics/MovieRenderer.h"
#include "harness/ToolRunner.h"
#include "support/MovieFixtures.h"
#include "support/TestFolder.h"

namespace {

using TestSupport::GeneratedMovie;
using TestSupport::WaitUntil;

// Plays a movie the way the movie screen does: its own frame lock given to the renderer
// before opening, a board of the game size sharing the writer's texture, the board drawn
// inside the lock every frame, and the renderer closed before the board is released.
class MovieBoardEndToEndTest : public GraphicsTestBase {
protected:
  void SetUp() override { Start(320, 240); }
  static bool Near(const Rgba& pixel, int r, int g, int b) { return TestSupport::NearRgb(pixel.r, pixel.g, pixel.b, r, g, b); }
  void TearDown() override {
    renderer.Close();
    GraphicsTestBase::TearDown();
  }

  bool Open(const std::string& path) {
    renderer.lock = &frameLock;
    if (!renderer.Open(&Device(), path)) return false;
    board = Boards().CreateBoardSharingTexture(gameWidth, gameHeight, renderer.width, renderer.height,
                                               renderer.filter->texture);
    return board != nullptr;
  }
  // One frame of the movie screen, and the picture it left in the screen target.
  std::vector<std::uint8_t> DrawMovieFrame() {
    DrawFrame([&] {
      std::lock_guard<std::mutex> guard(frameLock);
      board->Draw(nullptr);
    });
    return ReadTarget();
  }
  bool ShowsQuadrants() {
    const auto screen = DrawMovieFrame();
    for (const auto& q : TestSupport::PatternQuadrants(gameWidth, gameHeight))
      if (!Near(TargetAt(screen, q.x, q.y), q.red, q.green, q.blue)) return false;
    return true;
  }
  bool ShowsBlack() {
    const auto screen = DrawMovieFrame();
    return Near(TargetAt(screen, 80, 60), 0, 0, 0) && Near(TargetAt(screen, 240, 180), 0, 0, 0);
  }
  // Draws frames until the condition holds.
  bool PlayUntil(const std::function<bool()>& condition) {
    return WaitUntil([&] {
      DrawMovieFrame();
      return condition();
    });
  }

  std::mutex frameLock;
  Drawing::MovieRenderer renderer;
  Drawing::TextureBoard* board = nullptr;
};

}  // namespace

TEST_F(MovieBoardEndToEndTest, PatternShowsOnTheScreenEndsAndRestartsFromZero) {
  ASSERT_TRUE(Open(GeneratedMovie("pattern")));
  EXPECT_EQ(board->texture->d3dTexture, renderer.filter->texture);
  EXPECT_EQ(board->texture->width, 160);
  EXPECT_EQ(board->texture->height, 120);
  EXPECT_EQ(board->vertex->width, 320);
  EXPECT_EQ(board->vertex->height, 240);
  // Nothing written yet: the texture is transparent over the cleared (white) target.
  EXPECT_TRUE(Near(TargetAt(DrawMovieFrame(), 80, 60), 255, 255, 255));
  ClearLog();  // the first frame's device reset

  ASSERT_TRUE(renderer.basicAudio->put_Volume(-1200));
  renderer.mediaControl->Run();
  ASSERT_TRUE(PlayUntil([&] { return renderer.mediaPosition->get_CurrentPosition() >= 1.0; }));
  EXPECT_TRUE(WaitUntil([&] { return ShowsQuadrants(); }));

  ASSERT_TRUE(PlayUntil([&] { return renderer.filter->IsEndOfStream(); }));
  EXPECT_GE(renderer.mediaPosition->get_CurrentPosition(), renderer.mediaPosition->get_StopTime());
  EXPECT_TRUE(ShowsQuadrants());

  renderer.mediaPosition->put_CurrentPosition(0);
  EXPECT_FALSE(renderer.filter->IsEndOfStream());
  EXPECT_TRUE(WaitUntil([&] { return ShowsBlack(); }));
  ASSERT_TRUE(PlayUntil([&] { return renderer.filter->IsEndOfStream(); }));
  EXPECT_TRUE(ShowsQuadrants());

  renderer.Close();
  Boards().ReleaseBoard(board);
  EXPECT_EQ(Log(), "");
}

TEST_F(MovieBoardEndToEndTest, AMissingMovieIsLoggedAndGivesNoBoard) {
  const TestSupport::TestFolder missingFolder("movie-board");
  const std::string missing = missingFolder.Path() + "missing.dat";
  const std::size_t boardsBefore = Boards().boards.size();
  ClearLog();
  EXPECT_FALSE(Open(missing));
  EXPECT_EQ(renderer.filter, nullptr);
  EXPECT_EQ(Boards().CreateBoardSharingTexture(gameWidth, gameHeight, 0, 0, nullptr), nullptr);
  EXPECT_EQ(Boards().boards.size(), boardsBefore);
  EXPECT_EQ(Log(), "ムービーファイルの読み込みに失敗しました。(" + missing + ")\r\n");
}
