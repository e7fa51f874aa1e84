// Glyph rendering and message text: a glyph rendered cold and from the cache, alone and
// as a whole letter with its board; a page of 100 letters laid out, then revealed and
// drawn frame by frame; the glyph cache's memory after 3,000 distinct glyphs.
//   bench_text_glyphs [FRAMES]
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "BenchSupport.h"
#include "objects/DecorativeText.h"
#include "platform/system/Clock.h"
#include "platform/gl/GlFunctions.h"
#include "platform/text/GlyphRasterizer.h"
#include "util/TextUtility.h"
#include "variables/Preference.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 576;
constexpr int kSize = 22;
constexpr int kDistinctGlyphs = 3000;
const Platform::LetterStyle kStyle{.font = {"メイリオ", kSize}, .foreColour = 0xFFFFFFu, .lineColour = 0x404040u};

// Distinct two-byte characters (kanji, from the start of the first level).
std::vector<std::string> Kanji(int count) {
  std::vector<std::string> found;
  for (int lead = 0x88; lead <= 0x9F && static_cast<int>(found.size()) < count; ++lead) {
    for (int trail = 0x40; trail <= 0xFC && static_cast<int>(found.size()) < count; ++trail) {
      if (trail == 0x7F) continue;
      const std::string character{static_cast<char>(lead), static_cast<char>(trail)};
      const std::u16string wide = Utility::ToWideChar(character);
      if (wide.size() == 1 && wide[0] >= 0x4E00) found.push_back(character);
    }
  }
  return found;
}

// Milliseconds per call, median over the calls.
double TimeEach(int calls, const std::function<void(int)>& call) {
  std::vector<double> times;
  for (int i = 0; i < calls; ++i) {
    const double start = NowMs();
    call(i);
    times.push_back(NowMs() - start);
  }
  return Median(times);
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : FullOrShort(300, 60);
  BenchScreen screen(kWidth, kHeight);
  if (!screen.Ready()) return 1;
  Variable::Preference preference;
  const std::vector<std::string> kanji = Kanji(kDistinctGlyphs + 400);
  if (static_cast<int>(kanji.size()) < kDistinctGlyphs + 400) return 1;

  // The glyph alone: measured and drawn with shadow and outline onto a canvas of a letter's board.
  auto& shared = Platform::GlyphRasterizer::Shared();
  std::shared_ptr<const Platform::Image> image;
  const double glyphCold = TimeEach(200, [&](int i) { shared.RenderLetter(kStyle, kanji[i], image); });
  const double glyphCached = TimeEach(200, [&](int i) { shared.RenderLetter(kStyle, kanji[i], image); });
  const int boardWidth = image->width, boardHeight = image->height;

  // The whole letter: rendered, its board made and filled, uploaded by its first draw.
  auto frame = [&](const std::function<void()>& draw) {
    screen.InTarget(draw);
    Platform::Gl::glFinish();
  };
  auto letterTime = [&](int offset) {
    return TimeEach(200, [&](int i) {
      Objects::TextLetter letter;
      letter.Create(kStyle, kanji[offset + i]);
      frame([&] { letter.Draw(nullptr); });
    });
  };
  const double letterCold = letterTime(200);
  const double letterCached = letterTime(200);

  // A page: 100 letters on four lines, laid out hidden, revealed at 20 ms a letter.
  Platform::FakeClock clock(1000);
  preference.messagespeed = 1;
  Objects::DecorativeText page;
  page.Initialize();
  page.x = 40.0f;
  page.y = 400.0f;
  auto layOut = [&](int offset) {
    page.Clear();
    const double start = NowMs();
    for (int i = 0; i < 100; ++i) {
      if (i > 0 && i % 25 == 0) page.AddLetter("<br>", kStyle);
      page.AddLetter(kanji[offset + i % 50], kStyle);
    }
    return NowMs() - start;
  };
  const double layOutCold = layOut(600);
  const double layOutCached = layOut(600);
  std::vector<double> revealing, shown;
  for (int i = 0; i < frames; ++i) {
    clock.Advance(17);
    const double start = NowMs();
    page.Update();
    frame([&] { page.Draw(nullptr); });
    (page.IsComplete() ? shown : revealing).push_back(NowMs() - start);
  }

  // The cache after 3,000 distinct glyphs, against what keeping them all would take.
  Platform::GlyphRasterizer counted;
  std::size_t everyImage = 0;
  for (int i = 0; i < kDistinctGlyphs; ++i) {
    counted.RenderLetter(kStyle, kanji[400 + i], image);
    everyImage += image->pixels.size();
  }

  std::printf("glyph %dx%d, shadow and outline: cold %.3f ms, cached %.4f ms\n", boardWidth, boardHeight,
              glyphCold, glyphCached);
  std::printf("letter (render, board, fill, first draw): cold %.3f ms, cached glyph %.3f ms\n", letterCold,
              letterCached);
  std::printf("page of 100 letters laid out: cold %.2f ms, cached glyphs %.2f ms\n", layOutCold, layOutCached);
  if (!revealing.empty() && !shown.empty())
    std::printf("page frame (update and draw): revealing %.3f ms (%zu frames), shown %.3f ms (%zu frames)\n",
                Median(revealing), revealing.size(), Median(shown), shown.size());
  std::printf("glyph cache after %d distinct glyphs: %.2f MiB in %zu glyphs (budget %.2f MiB; all pixels %.2f MiB)\n",
              kDistinctGlyphs, counted.CacheBytes() / 1048576.0, counted.CachedGlyphs(),
              Platform::GlyphRasterizer::kDefaultCacheBudget / 1048576.0, everyImage / 1048576.0);
  page.Clear();
  return 0;
}
