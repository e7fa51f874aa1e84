/*
 * Plays a generated pattern movie through a movie board on a 320 x 240 test device and checks the
 * drawn target. Frame runs one layer frame: Update, then Draw. Any seek or end-of-stream handling
 * that Update performs therefore shows in the captured picture. Playback runs on its own clock, so
 * tests poll through WaitUntil until ShowsQuadrants or ShowsBlack sees the expected colours within
 * NearRgb's tolerance. SetUp clears the device-reset log line, so each test can compare the log
 * exactly.
 */
#include "objects/MovieBoard.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "graphics/GraphicsTestBase.h"
#include "objects/LayoutObject.h"
#include "support/MovieFixtures.h"
#include "support/TestFolder.h"

namespace {

using TestSupport::WaitUntil;

class MovieBoardTest : public GraphicsTestBase {
protected:
  void SetUp() override {
    // The screen size here is what the board must take as its own size once opened.
    Start(320, 240);
    const std::string movie = TestSupport::GeneratedMovie("pattern");
    ASSERT_FALSE(movie.empty());
    // Open adds the extension back, as the log line checked in the last test shows.
    pattern = movie.substr(0, movie.size() - 4);  // callers name the movie without ".dat"
    DrawFrame([] {});  // the first frame resets the device, which is logged
    ClearLog();
  }
  // Compares only red, green and blue; alpha plays no part in the match.
  static bool Near(const Rgba& pixel, int r, int g, int b) { return TestSupport::NearRgb(pixel.r, pixel.g, pixel.b, r, g, b); }
  // One frame as a layer runs it: updated, then drawn.
  std::vector<std::uint8_t> Frame(Objects::MovieBoard& movie) {
    // Update comes first, so a seek it makes at the stop time is already in this frame's picture.
    movie.Update();
    return Drawn([&] { movie.Draw(); });
  }
  bool ShowsQuadrants(Objects::MovieBoard& movie) {
    const auto screen = Frame(movie);
    // Each quadrant of the pattern is sampled at one point and must match its own colour.
    for (const auto& q : TestSupport::PatternQuadrants(gameWidth, gameHeight))
      if (!Near(TargetAt(screen, q.x, q.y), q.red, q.green, q.blue)) return false;
    return true;
  }
  bool ShowsBlack(Objects::MovieBoard& movie) {
    const auto screen = Frame(movie);
    // (80, 60) and (240, 180) are the centres of the top-left and bottom-right quadrants: 320 / 4
    // = 80 and 240 / 4 = 60, three quarters giving 240 and 180.
    return Near(TargetAt(screen, 80, 60), 0, 0, 0) && Near(TargetAt(screen, 240, 180), 0, 0, 0);
  }

  // Set by SetUp, and read by every test after.
  std::string pattern;
};

}  // namespace

TEST_F(MovieBoardTest, ALoopingMovieCoversTheScreenSilentlyAndStartsAgainAtItsEnd) {
  Objects::MovieBoard movie;
  movie.x = 100;  // the board covers the screen from its corner whatever the position
  movie.y = 50;
  // Even with the object at alpha 0, the board's vertex is checked to be at 255 below.
  movie.alpha = 0;
  movie.Open(pattern);
  ASSERT_NE(movie.board, nullptr);
  EXPECT_EQ(movie.board->vertex->width, 320);
  EXPECT_EQ(movie.board->vertex->height, 240);
  EXPECT_EQ(movie.board->vertex->alpha, 255);
  // The renderer writes through the board's own lock.
  EXPECT_EQ(movie.renderer.lock, &movie.lock);
  // The filter decodes into the same texture the board draws, so no copy sits between decoding and
  // drawing.
  EXPECT_EQ(movie.board->texture->d3dTexture, movie.renderer.filter->texture);
  // In DirectShow, -10000 is the lowest volume, which means silence.
  EXPECT_EQ(movie.renderer.basicAudio->get_Volume(), -10000);

  // With loop set, an Update past the stop time seeks back to the start.
  movie.loop = 1;
  movie.renderer.mediaControl->Run();
  ASSERT_TRUE(WaitUntil([&] { return ShowsQuadrants(movie); }));
  // Past the stop time the next update seeks to the start: black again, then the pattern.
  ASSERT_TRUE(WaitUntil([&] { return ShowsBlack(movie); }));
  EXPECT_TRUE(WaitUntil([&] { return ShowsQuadrants(movie); }));
  // Looping produces no log line.
  EXPECT_EQ(Log(), "");
}

TEST_F(MovieBoardTest, AMovieThatDoesNotLoopStaysOnItsLastPicture) {
  Objects::MovieBoard movie;
  movie.Open(pattern);
  ASSERT_NE(movie.board, nullptr);
  movie.renderer.mediaControl->Run();
  // Frames keep running while the test waits, so the renderer keeps taking samples until the
  // stream ends.
  ASSERT_TRUE(WaitUntil([&] {
    Frame(movie);
    return movie.renderer.filter->IsEndOfStream();
  }));
  // With loop left as constructed, later updates make no seek, and the last picture stays.
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(ShowsQuadrants(movie));
  // The position is left at or beyond the stop time, not moved back.
  EXPECT_GE(movie.renderer.mediaPosition->get_CurrentPosition(), movie.renderer.mediaPosition->get_StopTime());
}

TEST_F(MovieBoardTest, InsideALayoutAMovieBoardDrawsNothing) {
  auto movie = std::make_unique<Objects::MovieBoard>();
  movie->Open(pattern);
  movie->renderer.mediaControl->Run();
  Objects::MovieBoard* playing = movie.get();
  // The test waits for a real picture first, so the check below cannot pass only because playback
  // had not begun.
  ASSERT_TRUE(WaitUntil([&] { return ShowsQuadrants(*playing); }));
  Objects::LayoutObject layout;
  layout.Insert("movie", std::move(movie), "");
  const auto screen = Drawn([&] { layout.Draw(); });
  // White at a pattern point means the layout drew nothing of the movie over the cleared target.
  EXPECT_TRUE(Near(TargetAt(screen, 80, 60), 255, 255, 255));
  // Deleting it while it plays stops the streaming before its lock and texture go.
  layout.Release();
}

TEST_F(MovieBoardTest, AMovieThatCannotBeOpenedLeavesNoBoardAndALogLine) {
  const TestSupport::TestFolder folder("movie-board-object");
  const std::string missing = folder.Path() + "missing";
  Objects::MovieBoard movie;
  // An empty name is ignored without a log line.
  movie.Open("");
  EXPECT_EQ(Log(), "");
  movie.Open(missing);
  EXPECT_EQ(movie.board, nullptr);
  // The log names the full path with ".dat" appended and ends in CRLF.
  EXPECT_EQ(Log(), "ムービーファイルの読み込みに失敗しました。(" + missing + ".dat)\r\n");
  movie.loop = 1;
  // Update and Draw with no board, even with loop set, leave the target untouched (white).
  movie.Update();
  EXPECT_TRUE(Near(TargetAt(Drawn([&] { movie.Draw(); }), 80, 60), 255, 255, 255));
}
