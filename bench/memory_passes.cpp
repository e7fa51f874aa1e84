// Memory over long play: the sample game started as a player starts it, its intro clicked
// through, then its script played from its start to its last page five times over on a
// stepped clock, every page passed by a click and every choice answered (the passes cycle
// through ANSWERS of the choice's answers: 3 walks every branch, 1 the same one each pass). After each pass, at the last page, it prints the resident set (VmRSS), the peak
// (VmHWM) and the private memory (clean and dirty) of the process; from the second pass on
// they should stay flat.
//   bench_memory_passes [PASSES [ANSWERS]]
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "game/select/SelectState.h"
#include "graphics/TextureBoardManager.h"
#include "io/DataBaseManager.h"
#include "platform/gl/DeviceTexture.h"
#include "platform/text/GlyphRasterizer.h"
#include "scenario/HistoryManager.h"
#include "harness/Harness.h"
#include "harness/ToolRunner.h"
#include "input/KeyCode.h"
#include "objects/MovieBoard.h"
#include "objects/TextBox.h"
#include "scenes/MovieScene.h"
#include "scenes/ScenarioScene.h"
#include "scenes/SceneManager.h"
#include "support/Waiting.h"

namespace {

using Scenario::StateId;

constexpr unsigned kMillisecondsPerFrame = 17;
// Far more frames than any wait of the script lasts: play that stops moving ends the run.
constexpr int kMaxFrames = 5000;
constexpr const char* kLastWords = "おしまい";

// The sample game as the tools build it, in a folder of its own.
bool BuildGame(std::string& root) {
  root = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/orvane-bench-memory-XXXXXX";
  if (!mkdtemp(root.data())) return false;
  return RunTool("build_sample_game.py", {"--out", root});
}

// Kilobytes of the fields of a /proc/self file whose names are given, summed.
long ProcKilobytes(const char* file, std::initializer_list<const char*> names) {
  std::ifstream in(file);
  long total = 0;
  for (std::string line; std::getline(in, line);)
    for (const char* name : names)
      if (line.rfind(std::string(name) + ":", 0) == 0) total += std::strtol(line.c_str() + std::string(name).size() + 1, nullptr, 10);
  return total;
}

class Player {
public:
  explicit Player(Harness& harness) : harness(harness) {}

  // Until the play screen shows: every other screen (logo, cards, movies) is clicked away.
  bool ReachPlay() {
    return RunUntil([&] {
      if (Play()) return true;
      Click();
      return false;
    });
  }

  // Play from wherever the script is to its last page, which is left waiting; false when
  // play stopped moving.
  bool PlayToLastPage(int answer) {
    for (;;) {
      if (!RunUntil([&] { return !Play() || Waiting(); })) return Stuck("play never waits");
      if (!Play()) {
        Click();
        continue;
      }
      Scenes::ScenarioScene& scene = *Play();
      const StateId state = scene.conductor.stateId;
      if (state == StateId::TextWait) {
        Objects::TextBox* box = scene.GetCurrentTextBox();
        if (!box) continue;
        if (!RunUntil([&] { return !Play() || Settled(*box); })) return Stuck("the box never settles");
        if (!Play()) continue;
        if (box->message.IsComplete() != 1) Click();
        if (!RunUntil([&] { return !Play() || (Settled(*box) && box->message.IsComplete() == 1); }))
          return Stuck("the page never completes");
        if (Play() && box->message.text.find(kLastWords) != std::string::npos) return true;
        Click();
      } else if (state == StateId::Select) {
        auto& select = dynamic_cast<Scenario::SelectState&>(*scene.conductor.states.at(StateId::Select));
        if (!RunUntil([&] { return select.selectObject->state == Objects::SelectObject::Waiting; }))
          return Stuck("the list never waits");
        for (int i = 0; i < answer; ++i) Key(Input::kKeyDown);
        Key(Input::kKeyEnter);
        if (!RunUntil([&] { return !Play() || Play()->conductor.stateId != StateId::Select; })) return Stuck("the list never ends");
      } else if (!RunUntil([&] { return !Play() || Play()->conductor.stateId != state; })) {
        // A wait that a click ends.
        Click();
        if (!RunUntil([&] { return !Play() || Play()->conductor.stateId != state; })) return Stuck("a wait never ends");
      }
    }
  }

  // Past the last page: the script starts again.
  void PassLastPage() { Click(); }

private:
  static Scenes::ScenarioScene* Play() {
    return dynamic_cast<Scenes::ScenarioScene*>(Scenes::SceneManager::GetInstance()->currentScene);
  }
  static bool Waiting() {
    const StateId state = Play()->conductor.stateId;
    return state != StateId::Playing && state != StateId::None;
  }
  static bool Settled(const Objects::TextBox& box) {
    return box.state != Objects::Opening && box.state != Objects::Closing;
  }
  static bool Stuck(const char* what) {
    std::fprintf(stderr, "play stopped: %s\n", what);
    return false;
  }

  // One frame of the stepped clock, drawn once the movies show the picture due then: their
  // decoders run on threads of their own.
  void Frame() {
    harness.clock.Advance(kMillisecondsPerFrame);
    auto* manager = Scenes::SceneManager::GetInstance();
    if (auto* play = Play())
      for (const auto& layer : play->objectManager.layers)
        for (const auto& object : layer)
          if (auto* movie = dynamic_cast<Objects::MovieBoard*>(object.get()); movie && movie->renderer.graph)
            TestSupport::AwaitState([&] { return movie->renderer.graph->IsCaughtUp(); });
    if (auto* screen = dynamic_cast<Scenes::MovieScene*>(manager->currentScene))
      TestSupport::AwaitState([&] { return screen->movie.IsCaughtUp(); });
    harness.RunFrames(1, 0);
  }
  bool RunUntil(const std::function<bool()>& condition) {
    for (int frame = 0; frame < kMaxFrames && harness.Running(); ++frame) {
      if (condition()) return true;
      Frame();
    }
    return condition();
  }
  void Click() {
    harness.input->MoveCursor(500, 500);
    Frame();
    harness.input->PressButton(0);
    Frame();
    harness.input->ReleaseButton(0);
    Frame();
  }
  void Key(int key) {
    harness.input->PressKey(key);
    Frame();
    harness.input->ReleaseKey(key);
    Frame();
  }

  Harness& harness;
};

void PrintMemory(const char* when) {
  const long rss = ProcKilobytes("/proc/self/status", {"VmRSS"});
  const long peak = ProcKilobytes("/proc/self/status", {"VmHWM"});
  const long privateDirty = ProcKilobytes("/proc/self/smaps_rollup", {"Private_Dirty"});
  const long privateAll = ProcKilobytes("/proc/self/smaps_rollup", {"Private_Clean", "Private_Dirty"});
  std::printf("%-8s rss %8.1f MiB  peak %8.1f MiB  private %8.1f MiB  private dirty %8.1f MiB\n", when, rss / 1024.0,
              peak / 1024.0, privateAll / 1024.0, privateDirty / 1024.0);
  std::fflush(stdout);
}

// Bytes of SQLite's page cache of one connection.
double PageCacheMiB(const SQLite::Connection& connection) {
  int used = 0, highest = 0;
  if (!connection.Handle() || sqlite3_db_status(connection.Handle(), SQLITE_DBSTATUS_CACHE_USED, &used, &highest, 0) != SQLITE_OK)
    return 0;
  return used / 1048576.0;
}

// What the engine's caches and records hold now: the glyph cache, the boards and their
// distinct textures, the backlog, the databases' page caches.
void PrintHeld() {
  const auto& glyphs = Platform::GlyphRasterizer::Shared();
  std::set<const Platform::DeviceTexture*> textures;
  double textureBytes = 0;
  const auto& boards = Drawing::TextureBoardManager::GetInstance()->boards;
  for (const auto& board : boards) {
    const Platform::DeviceTexture* texture =
        board->texture && board->texture->d3dTexture ? board->texture->d3dTexture.get() : nullptr;
    if (texture && textures.insert(texture).second) textureBytes += 4.0 * texture->Width() * texture->Height();
  }
  const auto* history = Scenario::HistoryManager::GetInstance();
  std::printf("         glyphs %zu (%.1f of %.0f MiB)  boards %zu, textures %zu (%.1f MiB)  backlog %d pages\n",
              glyphs.CachedGlyphs(), glyphs.CacheBytes() / 1048576.0,
              Platform::GlyphRasterizer::kDefaultCacheBudget / 1048576.0, boards.size(), textures.size(),
              textureBytes / 1048576.0, history ? history->count : 0);
  if (const auto* databases = IO::DataBaseManager::GetInstance())
    std::printf("         page caches: game %.1f, save %.1f, history %.1f MiB\n", PageCacheMiB(databases->gameData),
                PageCacheMiB(databases->saveData), PageCacheMiB(databases->history));
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const int passes = argc > 1 ? std::atoi(argv[1]) : 5;
  const int answers = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  std::string root;
  if (!BuildGame(root)) {
    std::fprintf(stderr, "the sample game could not be built\n");
    return 1;
  }
  Harness harness(root + "/Program");
  if (!harness.Start()) return 1;
  Player player(harness);
  if (!player.ReachPlay()) return 1;
  PrintMemory("start");
  for (int pass = 1; pass <= passes; ++pass) {
    if (!player.PlayToLastPage((pass - 1) % answers)) return 1;
    PrintMemory(("pass " + std::to_string(pass)).c_str());
    PrintHeld();
    player.PassLastPage();
  }
  harness.Stop();
  std::filesystem::remove_all(root);
  return 0;
}
