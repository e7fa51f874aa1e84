// One slot save of a full stage with its picture (fsync included), one load of it, and
// the time to take the picture, each the median of a number of runs on a save folder in
// TMPDIR (or /tmp); the folder's file system is printed, since fsync costs what the disk
// makes it cost. With BENCH_WAL set the save database runs with a write-ahead log
// instead of the rollback journal, for comparison.
//   bench_save_slot [RUNS]
#include <stdlib.h>
#include <sys/vfs.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "audio/SoundManager.h"
#include "controls/Accessory.h"
#include "io/DataBaseManager.h"
#include "io/FileManager.h"
#include "io/IPendingCommands.h"
#include "io/IPlayScreen.h"
#include "io/SaveManager.h"
#include "objects/BoardObject.h"
#include "objects/Character.h"
#include "objects/EventImage.h"
#include "objects/ObjectManager.h"
#include "platform/system/Folders.h"
#include "scenes/commands/AccessoryCommands.h"
#include "scenes/commands/CharacterCommands.h"
#include "scenario/ScenarioExecutor.h"
#include "sqlite/Connection.h"
#include "variables/PlayData.h"
#include "variables/Preference.h"
#include "variables/VariableManager.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 576;
constexpr int kSlot = 5;
constexpr int kVariables = 200;
constexpr int kPendingCommands = 8;

// The play screen's part in a save: its stage and its executor's delayed commands.
class BenchPlayScreen : public IO::IPlayScreen {
public:
  void VisitStage(const std::function<void(Objects::Object&, int)>& visit) override {
    for (int layer = 0; layer < static_cast<int>(stage.layers.size()); ++layer)
      for (const auto& object : stage.layers[layer]) visit(*object, layer);
  }
  void ClearStage() override { stage.Clear(); }
  Objects::ObjectManager* GetObjectManager() override { return &stage; }
  IO::IPendingCommands* GetPendingCommands() override { return &executor; }
  std::string GetCurrentTextBoxName() const override { return "dialogue"; }
  void ResetConductor() override {}
  void ResumeAfterLoad() override {}
  std::string ResumeRefusal(SQLite::Connection&, int) override { return std::string(); }

  Objects::ObjectManager stage;
  Scenario::ScenarioExecutor executor{nullptr};
};

// A full stage: two backgrounds, a picture on the upper background layer, two event
// pictures, three characters with an expression, cheeks and both animations playing, a
// face, and three accessories whose glint plays.
void BuildStage(Objects::ObjectManager& stage, const std::string& texture) {
  using Scenario::SetCommand;
  SetCommand set;
  Scenario::AccessoryCommand accessories;
  for (int layer : {Objects::BackgroundLower, Objects::BackgroundUpper})
    SetCommand::PlaceBackground("sky.png", layer, {0, 0}, &stage, 255);
  auto board = std::make_unique<Objects::BoardObject>();
  board->name = "sky.png";
  board->image = "Background\\sky.png";
  board->rect = {0, 0, kWidth, kHeight};
  board->offsetX = 8;
  board->alpha = 255;
  board->Initialize();
  stage.Add(std::move(board), Objects::BackgroundUpper);
  for (int layer : {Objects::EventLower, Objects::EventUpper}) {
    auto image = std::make_unique<Objects::EventImage>();
    image->name = "ev01.png";
    image->Load(texture + "Event/ev01.png");
    stage.Add(std::move(image), layer);
  }
  for (int layer : {Objects::CharacterLeft, Objects::CharacterCenter, Objects::CharacterRight}) {
    Objects::Character* character = SetCommand::PlaceCharacter(&stage, "bench", set, layer, nullptr, 1);
    if (!character) continue;
    character->SetFace(1);
    character->SetCheeksByName("blush");
    character->cheeks.enabled = 1;
    for (auto* list : {&character->backAnimations, &character->frontAnimations})
      for (const auto& animation : *list) {
        animation->visible = 1;
        animation->playMode = Objects::Loop;
      }
  }
  SetCommand::PlaceFace(&stage, "bench", set, Objects::FaceLower, nullptr);
  for (int i = 0; i < 3; ++i)
    if (auto* star = Scenario::AccessoryCommand::LoadAccessory(accessories, stage, nullptr, "bench_star",
                                                               Objects::EffectUpper, 1, 100 + 200 * i, 1, 40, 0, 0,
                                                               "", "")) {
      star->children[0]->visible = 1;
      star->children[0]->playMode = Objects::Loop;
    }
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : FullOrShort(30, 1);
  std::string root = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/bench-save-XXXXXX";
  if (!mkdtemp(root.data())) return 1;
  setenv("XDG_DATA_HOME", root.c_str(), 1);
  const std::string program = root + "/Program/";
  const std::string texture = root + "/Resource/Texture/";
  std::filesystem::create_directories(program);
  const std::string tool = "python3 '" ORVANE_TOOLS "/write_databases.py' save '" + program + "savedata.qzed'";
  if (std::system(tool.c_str()) != 0) return 1;
  const std::string stageTool = "python3 '" ORVANE_TOOLS "/make_stage_bench.py' '" + root + "/Resource'";
  if (std::system(stageTool.c_str()) != 0) return 1;
  std::filesystem::create_directories(root + "/Resource/Object/Face");
  std::filesystem::copy_file(root + "/Resource/Object/Character/bench.qzobj", root + "/Resource/Object/Face/bench.qzobj");
  WritePng(texture + "Event/ev01.png", kWidth, kHeight, 0);
  WritePng(texture + "Background/sky.png", kWidth, kHeight, 1);
  Platform::OverrideExecutableFolder(program);

  BenchScreen display(kWidth, kHeight);
  if (!display.Ready()) return 1;
  auto& system = display.settings.system;
  system.companyName = "bench";
  system.save.thumnailSize = {160, 90};
  system.dayFlagName = "var0";
  IO::FileManager files;
  IO::DataBaseManager databases;
  databases.OpenSaveData();
  databases.CompleteSaveData();
  databases.OpenHistory();
  if (std::getenv("BENCH_WAL")) databases.saveData.Execute("PRAGMA journal_mode=WAL");
  Variable::Preference preference;
  Variable::PlayData playData;
  Variable::VariableManager variables;
  for (int i = 0; i < kVariables; ++i) variables.Add("var" + std::to_string(i));
  Audio::SoundManager sound;
  IO::SaveManager saves;
  BenchPlayScreen screen;
  BuildStage(screen.stage, texture);
  for (int i = 0; i < kPendingCommands; ++i) {
    auto element = std::make_unique<Scenario::Element>();
    element->name = "se";
    element->AddAttribute("file", "step" + std::to_string(i));
    screen.executor.AddPending(std::move(element), 1000 * i);
  }

  const auto count = [&screen] {
    int objects = 0;
    screen.VisitStage([&objects](Objects::Object&, int) { ++objects; });
    return objects;
  };
  const int built = count();
  int restored = 0;
  std::vector<double> pictures, slotSaves, loads;
  for (int i = 0; i < runs; ++i) {
    double start = NowMs();
    saves.TakeThumbnail(display.graphics.CaptureScreenImage());
    pictures.push_back(NowMs() - start);
    start = NowMs();
    if (!saves.Save(kSlot, screen)) {
      std::fprintf(stderr, "the save failed\n");
      return 1;
    }
    slotSaves.push_back(NowMs() - start);
    start = NowMs();
    saves.Load(screen, kSlot);
    loads.push_back(NowMs() - start);
    restored = count();
    screen.stage.Clear();
    BuildStage(screen.stage, texture);
  }
  struct statfs info {};
  statfs(files.GetPath(IO::Save).c_str(), &info);
  std::printf("save folder file system type 0x%lx (ext4 0xef53, tmpfs 0x1021994)\n",
              static_cast<unsigned long>(info.f_type));
  std::printf("stage objects built %d, restored %d\n", built, restored);
  std::printf("slot save, full stage and picture, fsync included (median of %d): %.3f ms\n", runs, Median(slotSaves));
  std::printf("load of that slot (median of %d): %.3f ms\n", runs, Median(loads));
  std::printf("taking the picture, %dx%d screen to 160x90 PNG (median of %d): %.3f ms\n", kWidth, kHeight, runs,
              Median(pictures));
  screen.stage.Clear();
  std::filesystem::remove_all(root);
  return 0;
}
