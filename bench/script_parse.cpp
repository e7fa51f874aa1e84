// Parsing a 10,000-line scenario script written by the script writer of tools/: the whole
// script page by page (lines per second), and the main-thread parse a player waits for
// before the first page shows: a first start (the read-mark scan of a script opened for the
// first time included), a later start, and a resume deep in the script. And the main
// thread's share of a page turn: the conductor swapping in the page its worker parsed while
// the last one was shown, against parsing that page on the main thread.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "BenchmarkMain.h"
#include "io/FileManager.h"
#include "platform/system/Folders.h"
#include "scenario/AlreadyReadTextManager.h"
#include "scenario/ElementCollector.h"
#include "scenario/IParserHost.h"
#include "scenario/IScenarioScreen.h"
#include "scenario/ScenarioConductor.h"
#include "scenario/ScenarioParser.h"
#include "settings/SettingManager.h"
#include "util/TextUtility.h"

extern char** environ;

namespace {

constexpr int kLines = 10000;
const std::string kScript = "bench";

// A page of four lines as the content writes them: a speaker, two lines of text (the
// second ending the page) and a stage line with attributes; JSON text (cp932).
std::string PageLines(int page) {
  const std::string n = std::to_string(page);
  return "\"＠花子\",\"「今日はいい天気ですね。%name%さん、散歩に行きませんか」\","
         "\"<se name=\\\"se_" + n + "\\\" time=\\\"300\\\">風が<color value=\\\"FFFF0000\\\">少し</color>冷たい。<pb>\","
         "\"<set position=\\\"立ち絵左\\\" object=\\\"chr_a_" + n + "\\\" face=\\\"smile\\\"> // stage\"";
}

// The game folder with the script, made once per run.
struct Game {
  Game() {
    root = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/orvane-bench-script-XXXXXX";
    if (!mkdtemp(root.data())) return;
    const std::string listPath = root + "/script.json";
    std::string json = "[{\"out\":\"" + root + "/Resource/Scenario/" + kScript + ".qz\",\"lines\":[";
    for (int page = 0; page < kLines / 4; ++page) json += (page ? "," : "") + PageLines(page);
    std::ofstream(listPath, std::ios::binary) << Utility::ToUtf8(json) << "]}]";
    const std::string tool = std::string(ORVANE_TOOLS) + "/orvtools/script.py";
    const char* args[] = {"python3", tool.c_str(), "--many", listPath.c_str(), nullptr};
    pid_t pid = 0;
    int status = 0;
    written = posix_spawnp(&pid, "python3", nullptr, nullptr, const_cast<char**>(args), environ) == 0 &&
              waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    Platform::OverrideExecutableFolder(root + "/Program/");
    files = std::make_unique<IO::FileManager>();
    settings = std::make_unique<Setting::SettingManager>();
  }
  ~Game() {
    if (!root.empty()) std::system(("rm -rf '" + root + "'").c_str());
  }

  std::string root;
  bool written = false;
  std::unique_ptr<IO::FileManager> files;
  std::unique_ptr<Setting::SettingManager> settings;
};

Game& TheGame() {
  static Game game;
  return game;
}

class Host : public Scenario::IParserHost {
public:
  Scenario::ElementCollector& GetParseBuffer() override { return buffer; }
  std::string GetScriptName() const override { return kScript; }
  bool HasPlayScreen() const override { return true; }
  Scenario::PlayerNames GetPlayerNames() const override { return {"太郎", "山田"}; }
  void SetTextBoxScriptName(const std::string&) override {}

  Scenario::ElementCollector buffer;
};

bool Ready(benchmark::State& state) {
  if (TheGame().written) return true;
  state.SkipWithError("the script writer failed");
  return false;
}

void WholeScript(benchmark::State& state) {
  if (!Ready(state)) return;
  for (auto _ : state) {
    Host host;
    Scenario::ScenarioParser parser(&host);
    parser.Open(kScript);
    while (parser.ParseNext()) host.buffer.Clear();
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(WholeScript)->Unit(benchmark::kMillisecond);

// Open and the first page, with the read marks holding the script already or not yet.
void FirstPage(benchmark::State& state, bool registered, std::uint32_t startLine) {
  if (!Ready(state)) return;
  Scenario::AlreadyReadTextManager marks;
  if (registered) marks.RegisterScript(kScript);
  for (auto _ : state) {
    if (!registered) {
      state.PauseTiming();
      marks.Clear();
      state.ResumeTiming();
    }
    Host host;
    Scenario::ScenarioParser parser(&host);
    parser.Open(kScript);
    parser.SkipToLine(startLine);
    parser.ParseNext();
    benchmark::DoNotOptimize(host.buffer.elements.size());
  }
}
BENCHMARK_CAPTURE(FirstPage, first_open, false, 0u)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FirstPage, later_start, true, 0u)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FirstPage, resume_at_line_9000, true, 9000u)->Unit(benchmark::kMicrosecond);

// The play screen as the conductor sees it, without text boxes.
class Screen : public Scenario::IScenarioScreen {
public:
  explicit Screen(Scenario::ScenarioConductor& conductor) : conductor(conductor) { conductor.scene = this; }
  void VisitStage(const std::function<void(Objects::Object&, int)>&) override {}
  void ClearStage() override {}
  Objects::ObjectManager* GetObjectManager() override { return nullptr; }
  IO::IPendingCommands* GetPendingCommands() override { return nullptr; }
  std::string GetCurrentTextBoxName() const override { return {}; }
  void ResetConductor() override {}
  void ResumeAfterLoad() override {}
  std::string ResumeRefusal(SQLite::Connection&, int) override { return std::string(); }
  Scenes::Scene* GetScene() override { return nullptr; }
  Scenario::ScenarioConductor& GetConductor() override { return conductor; }
  Objects::TextBox* GetCurrentTextBox() const override { return nullptr; }
  std::string* GetPendingMenuButton() override { return nullptr; }
  void SetTextBoxScriptName(const std::string&) override {}

  Scenario::ScenarioConductor& conductor;
};

// From the click that ends a page to the next page in the execution queue, on the main
// thread. The worker had the time the last page was shown to finish.
void PageTurn(benchmark::State& state, bool worker) {
  if (!Ready(state)) return;
  Scenario::AlreadyReadTextManager marks;
  Scenario::ScenarioConductor conductor;
  Screen screen(conductor);
  conductor.Start(kScript);
  for (auto _ : state) {
    state.PauseTiming();
    conductor.JoinParseAhead();
    if (!conductor.parser->IsOpen()) conductor.Start(kScript);
    conductor.executionQueue->Clear();
    if (!worker) conductor.parseBuffer->Clear();
    state.ResumeTiming();
    if (worker) {
      conductor.StartParseAhead();
    } else {
      conductor.parser->ParseNext();
      conductor.parseBuffer->Swap(*conductor.executionQueue);
    }
    benchmark::DoNotOptimize(conductor.executionQueue->elements.size());
  }
}
BENCHMARK_CAPTURE(PageTurn, worker_head_start, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PageTurn, parse_on_main_thread, false)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
