// Memory over long play: the sample game started as a player starts it, its intro passed,
// then five times over (once in a short run): from the title through the names and the route
// to the script's last page on a stepped clock, every page passed by a click, the ending and
// the stage touched where they wait for a touch, every choice answered (the passes cycle
// through ANSWERS of the choice's answers: 3 walks every branch, 1 the same one each pass),
// and back to the title. After each pass, at the last page, it prints the resident set
// (VmRSS), the peak (VmHWM), the private memory (clean and dirty) of the process and what the
// allocator holds; from the second pass on they should stay flat.
//   bench_memory_passes [PASSES [ANSWERS]]
#include <malloc.h>
#include <sys/resource.h>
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

#include "ShortRun.h"
#include "controls/Button.h"
#include "game/WVTScenarioScene.h"
#include "game/scenes/EndingScene.h"
#include "game/scenes/NameEntryScene.h"
#include "game/scenes/ScenarioSelectScene.h"
#include "game/scenes/TitleScene.h"
#include "game/select/SelectState.h"
#include "graphics/TextureBoardManager.h"
#include "io/DataBaseManager.h"
#include "platform/gl/DeviceTexture.h"
#include "platform/text/GlyphRasterizer.h"
#include "scenario/HistoryManager.h"
#include "scenario/states/SkinshipState.h"
#include "harness/Harness.h"
#include "harness/ToolRunner.h"
#include "input/KeyCode.h"
#include "objects/MovieBoard.h"
#include "objects/TextBox.h"
#include "scenes/MovieScene.h"
#include "scenes/ScenarioScene.h"
#include "scenes/SceneManager.h"
#include "support/Typing.h"
#include "support/Waiting.h"

namespace {

using Scenario::StateId;

constexpr unsigned kMillisecondsPerFrame = 17;
// Far more frames than any wait of the script lasts: play that stops moving ends the run.
constexpr int kMaxFrames = 5000;
constexpr const char* kLastWords = "おしまい";
// Where the ending picture is touched.
constexpr int kTouchX = 512, kTouchY = 188;

// Names the game's company after its folder, so that its saves are its own.
constexpr const char* kOwnSaves = R"(
import os, sys
sys.path.insert(0, sys.argv[1])
from orvtools import samplegame, settingsfile
program = os.path.join(sys.argv[2], samplegame.PROGRAM)
tree = samplegame.settings()
tree["System"]["CompanyName"] = os.path.basename(sys.argv[2])
settingsfile.write(program, tree)
)";

// The sample game as the tools build it, in a folder of its own, with saves of its own.
bool BuildGame(std::string& root) {
  root = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/orvane-bench-memory-XXXXXX";
  if (!mkdtemp(root.data())) return false;
  return RunTool("build_sample_game.py", {"--out", root}) && RunFolderScript(kOwnSaves, root, {});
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

// The glyph cache and the boards with their distinct textures, now.
struct Held {
  std::size_t glyphs = 0;
  double glyphBytes = 0;
  std::size_t boards = 0;
  std::size_t textures = 0;
  double textureBytes = 0;
};

Held HeldNow() {
  Held held;
  const auto& glyphs = Platform::GlyphRasterizer::Shared();
  held.glyphs = glyphs.CachedGlyphs();
  held.glyphBytes = static_cast<double>(glyphs.CacheBytes());
  std::set<const Platform::DeviceTexture*> textures;
  const auto& boards = Drawing::TextureBoardManager::GetInstance()->boards;
  held.boards = boards.size();
  for (const auto& board : boards) {
    const Platform::DeviceTexture* texture =
        board->texture && board->texture->d3dTexture ? board->texture->d3dTexture.get() : nullptr;
    if (texture && textures.insert(texture).second) held.textureBytes += 4.0 * texture->Width() * texture->Height();
  }
  held.textures = textures.size();
  return held;
}

// The most each has held at any frame so far.
Held& PeakHeld() {
  static Held peak;
  return peak;
}

void FollowPeak() {
  const Held now = HeldNow();
  Held& peak = PeakHeld();
  if (now.glyphBytes > peak.glyphBytes) {
    peak.glyphs = now.glyphs;
    peak.glyphBytes = now.glyphBytes;
  }
  if (now.textureBytes > peak.textureBytes) {
    peak.boards = now.boards;
    peak.textures = now.textures;
    peak.textureBytes = now.textureBytes;
  }
}

class Player {
public:
  explicit Player(Harness& harness) : harness(harness) {}

  // Until the title shows: the logo, the cards and the movies are passed by a key.
  bool ReachTitle() {
    return RunUntil([&] {
      if (At<Scenes::TitleScene>()) return true;
      Key(Input::kKeyEnter);
      return false;
    });
  }

  // From the title to the route's first page: a new game, the names typed, the first route.
  bool StartRoute() {
    if (!ClickButton("title_Start") || !RunUntil([] { return At<Scenes::NameEntryScene>(); })) return Stuck("no name entry");
    for (int frame = 0; frame < 30; ++frame) Frame();
    Type("Aoi");
    Key(Input::kKeyEnter);
    Type("Mina");
    if (!ClickButton("nameentry_entry") || !RunUntil([] { return At<Scenes::ScenarioSelectScene>(); }))
      return Stuck("no route choice");
    if (!ClickButton("sel_route1") || !RunUntil([] { return Play() != nullptr; })) return Stuck("no play");
    return true;
  }

  // Play from wherever the script is to its last page, which is left waiting; false when
  // play stopped moving.
  bool PlayToLastPage(int answer) {
    for (;;) {
      if (!RunUntil([&] { return !Play() || Waiting(); })) return Stuck("play never waits");
      if (!Play()) {
        if (auto* ending = Current<Scenes::EndingScene>(); ending && ending->phase != Scenes::EndingScene::WaitingForTouch) {
          Frame();
        } else {
          Click(ending ? kTouchX : 500, ending ? kTouchY : 500);
        }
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
      } else if (state == StateId::Skinship) {
        TouchStage(scene);
        if (!RunUntil([&] { return !Play() || Play()->conductor.stateId != state; })) return Stuck("the touch never ends");
      } else if (!RunUntil([&] { return !Play() || Play()->conductor.stateId != state; })) {
        // A wait that a click ends.
        Click();
        if (!RunUntil([&] { return !Play() || Play()->conductor.stateId != state; })) return Stuck("a wait never ends");
      }
    }
  }

  // The stage's touch: the middle of its first area, where a player touches it.
  void TouchStage(Scenes::ScenarioScene& scene) {
    const auto& touch = dynamic_cast<const Scenario::SkinshipState&>(*scene.conductor.states.at(StateId::Skinship));
    if (touch.areas.empty()) return;
    const Scenario::SkinshipState::Area& area = touch.areas.front();
    Click((area.left + area.right) / 2, (area.top + area.bottom) / 2);
  }

  // Past the last page: back to the title.
  bool PassLastPage() {
    Click();
    return RunUntil([] { return At<Scenes::TitleScene>(); }) || Stuck("no title after the last page");
  }

private:
  template <class Kind>
  static Kind* Current() {
    auto* manager = Scenes::SceneManager::GetInstance();
    return manager->dialog ? nullptr : dynamic_cast<Kind*>(manager->currentScene);
  }
  template <class Kind>
  static bool At() {
    return Current<Kind>() != nullptr;
  }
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
    if (harness.Running()) FollowPeak();
  }
  bool RunUntil(const std::function<bool()>& condition) {
    for (int frame = 0; frame < kMaxFrames && harness.Running(); ++frame) {
      if (condition()) return true;
      Frame();
    }
    return condition();
  }
  // The current screen's button of that name, clicked in its middle once it takes clicks.
  bool ClickButton(const char* name) {
    Controls::Button* button = nullptr;
    const auto middle = [&] {
      return Input::Point{static_cast<int>(button->x + button->offsetX) + button->GetWidth() / 2,
                          static_cast<int>(button->y + button->offsetY) + button->GetHeight() / 2};
    };
    const bool ready = RunUntil([&] {
      auto* scene = Scenes::SceneManager::GetInstance()->currentScene;
      button = scene ? dynamic_cast<Controls::Button*>(scene->layout.Find(name)) : nullptr;
      return button && button->enabled != 0 && button->HitTest(middle()) == 1;
    });
    if (!ready) return false;
    const Input::Point point = middle();
    Click(point.x, point.y);
    return true;
  }
  void Type(const char* letters) {
    for (const char* c = letters; *c; ++c) {
      TestSupport::QueueTyped(*c);
      Frame();
    }
  }
  void Click(int x = 500, int y = 500) {
    harness.input->MoveCursor(x, y);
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
  // What the allocator hands out, against what it holds: the difference is free memory
  // kept in its arenas.
  const struct mallinfo2 heap = mallinfo2();
  std::printf("%-8s rss %8.1f MiB  peak %8.1f MiB  private %8.1f MiB  private dirty %8.1f MiB\n", when, rss / 1024.0,
              peak / 1024.0, privateAll / 1024.0, privateDirty / 1024.0);
  rusage used{};
  getrusage(RUSAGE_SELF, &used);
  const double cpu = static_cast<double>(used.ru_utime.tv_sec + used.ru_stime.tv_sec) +
                     static_cast<double>(used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1e6;
  std::printf("         heap in use %.1f MiB (%.1f mapped apart), held free %.1f MiB; CPU since start %.1f s\n",
              (heap.uordblks + heap.hblkhd) / 1048576.0, heap.hblkhd / 1048576.0, heap.fordblks / 1048576.0, cpu);
  std::fflush(stdout);
}

// Bytes of SQLite's page cache of one connection.
double PageCacheMiB(const SQLite::Connection& connection) {
  int used = 0, highest = 0;
  if (!connection.Handle() || sqlite3_db_status(connection.Handle(), SQLITE_DBSTATUS_CACHE_USED, &used, &highest, 0) != SQLITE_OK)
    return 0;
  return used / 1048576.0;
}

// What the engine's caches and records hold now, and the most so far: the glyph cache, the
// boards and their distinct textures, the backlog, the databases' page caches.
void PrintHeld() {
  const Held now = HeldNow();
  const Held& peak = PeakHeld();
  const auto* history = Scenario::HistoryManager::GetInstance();
  std::printf("         glyphs %zu (%.1f of %.0f MiB)  boards %zu, textures %zu (%.1f MiB)  backlog %d pages\n",
              now.glyphs, now.glyphBytes / 1048576.0, Platform::GlyphRasterizer::kDefaultCacheBudget / 1048576.0,
              now.boards, now.textures, now.textureBytes / 1048576.0, history ? history->count : 0);
  std::printf("         most so far: glyphs %zu (%.1f MiB)  boards %zu, textures %zu (%.1f MiB)\n", peak.glyphs,
              peak.glyphBytes / 1048576.0, peak.boards, peak.textures, peak.textureBytes / 1048576.0);
  if (const auto* databases = IO::DataBaseManager::GetInstance())
    std::printf("         page caches: game %.1f, save %.1f, history %.1f MiB\n", PageCacheMiB(databases->gameData),
                PageCacheMiB(databases->saveData), PageCacheMiB(databases->history));
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const int passes = argc > 1 ? std::atoi(argv[1]) : FullOrShort(5, 1);
  const int answers = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  std::string root;
  if (!BuildGame(root)) {
    std::fprintf(stderr, "the sample game could not be built\n");
    return 1;
  }
  Harness harness(root + "/Program");
  if (!harness.Start()) {
    std::fprintf(stderr, "the game did not start\n");
    return 1;
  }
  Player player(harness);
  if (!player.ReachTitle()) {
    std::fprintf(stderr, "no title\n");
    return 1;
  }
  PrintMemory("title");
  for (int pass = 1; pass <= passes; ++pass) {
    if (!player.StartRoute() || !player.PlayToLastPage((pass - 1) % answers)) return 1;
    PrintMemory(("pass " + std::to_string(pass)).c_str());
    PrintHeld();
    if (!player.PassLastPage()) return 1;
  }
  harness.Stop();
  std::filesystem::remove_all(root);
  return 0;
}
