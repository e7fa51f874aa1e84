// The conductor running scripts on the fake clock, with its states, on a play screen
// reduced to one text box; the message commands are stand-ins that fill the box.
#include "scenario/ScenarioConductor.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "input/Point.h"
#include "objects/TextBox.h"
#include "objects/TextLetter.h"
#include "platform/system/Clock.h"
#include "scenario/AlreadyReadTextManager.h"
#include "scenario/CommandManager.h"
#include "scenario/ElementCollector.h"
#include "scenario/IScenarioScreen.h"
#include "scenario/ScenarioExecutor.h"
#include "scenario/ScenarioParser.h"
#include "scenario/ScriptCommand.h"
#include "scenario/states/IScenarioState.h"
#include "io/DataBaseManager.h"
#include "scenario/states/KeyWaitState.h"
#include "scenario/states/SkinshipState.h"
#include "sqlite/Connection.h"
#include "scenario/states/TextWaitState.h"
#include "support/GameFolder.h"
#include "support/ScriptFiles.h"
#include "variables/PlayData.h"
#include "variables/Preference.h"
#include "variables/VariableManager.h"

namespace {

using Scenario::PlayMode;
using Scenario::StateId;
using Log = std::vector<std::string>;

class Screen : public Scenario::IScenarioScreen {
public:
  explicit Screen(Scenario::ScenarioConductor& conductor) : conductor(conductor) {
    box.name = Objects::TextBoxTypeNames::Dialogue;
    conductor.scene = this;
  }

  void VisitStage(const std::function<void(Objects::Object&, int)>&) override {}
  void ClearStage() override {}
  Objects::ObjectManager* GetObjectManager() override { return nullptr; }
  IO::IPendingCommands* GetPendingCommands() override { return conductor.executor.get(); }
  std::string GetCurrentTextBoxName() const override { return hasBox ? box.name : std::string(); }
  void ResetConductor() override {}
  void ResumeAfterLoad() override {}
  std::string ResumeRefusal(SQLite::Connection&, int) override { return std::string(); }
  Scenes::Scene* GetScene() override { return nullptr; }
  Scenario::ScenarioConductor& GetConductor() override { return conductor; }
  Objects::TextBox* GetCurrentTextBox() const override { return hasBox ? &box : nullptr; }
  std::string* GetPendingMenuButton() override { return &pendingMenuButton; }
  void SetTextBoxScriptName(const std::string& name) override { box.scriptName = name; }

  // Letters opaque and revealed, or still to come.
  void AddLetters(int count, bool hidden = false) {
    for (int i = 0; i < count; ++i) {
      auto letter = std::make_unique<Objects::TextLetter>();
      letter->SetAlpha(hidden ? 0 : 255);
      box.message.letters.push_back(std::move(letter));
    }
    if (!hidden) box.message.revealed = static_cast<int>(box.message.letters.size());
  }

  Scenario::ScenarioConductor& conductor;
  mutable Objects::TextBox box;
  bool hasBox = true;
  std::string pendingMenuButton;
};

// A letter goes into the box; a speaker sets the box's line, which the read marks know the
// page by; "pb" ends the page as the real command does; "wait" waits its "time", for a
// click with key "true".
class PageCommand : public Scenario::ScriptCommand {
public:
  PageCommand(Screen& screen, Log& log) : screen(screen), log(log) {}

  StateId Execute(Scenes::Scene*, const Scenario::Element& element) override {
    Scenario::ScenarioConductor& conductor = screen.conductor;
    if (element.name == "name") {
      screen.box.sourceLine = element.line;
      return StateId::Playing;
    }
    if (element.name == "letter") {
      log.push_back(element.GetAttribute("value"));
      if (element.GetAttribute("value") != "\n") screen.AddLetters(1);
      return StateId::Playing;
    }
    log.push_back(element.name);
    if (element.name == "pb") {
      conductor.newPage = 1;
      conductor.waitStartTime = Platform::TimeGetTime();
      return StateId::TextWait;
    }
    if (element.name == "wait") {
      conductor.waitStartTime = Platform::TimeGetTime();
      const std::string time = element.GetAttribute("time");
      conductor.waitDuration = time.empty() ? 0 : std::stoi(time);
      return element.GetAttribute("key") == "true" ? StateId::KeyWait : StateId::TimeWait;
    }
    return element.name == "scenarioend" ? StateId::None : StateId::Playing;
  }

  Screen& screen;
  Log& log;
};

class ScenarioConductorTest : public testing::Test {
protected:
  void SetUp() override {
    marks.SetTextTags("");
    for (const char* tag : {"name", "letter", "pb", "wait", "scenarioend"})
      commands.commands[tag] = std::make_unique<PageCommand>(screen, log);
  }

  void Write(const std::vector<std::string>& lines) {
    ASSERT_TRUE(TestSupport::WriteScripts(folder, {{"本編", lines}}));
  }

  // Frames until the state is `id`; false when it does not come within `frames`.
  bool RunUntil(StateId id, int frames = 20) {
    for (int i = 0; i < frames && conductor.stateId != id; ++i) conductor.Update();
    return conductor.stateId == id;
  }

  void Click() { conductor.OnLButtonUp(Input::Point{10, 10}); }

  TestSupport::GameFolder folder;
  Platform::FakeClock clock{1000};
  Variable::Preference preference;
  Variable::PlayData playData;
  Scenario::AlreadyReadTextManager marks;
  Scenario::CommandManager commands;
  Log log;
  Scenario::ScenarioConductor conductor;
  Screen screen{conductor};
};

TEST_F(ScenarioConductorTest, PagesAreShownOneAtATimeAndAClickPassesEach) {
  Write({"＠花子", "一<pb>", "二<pb>", "三<pb>"});
  conductor.Start("本編");
  EXPECT_EQ(conductor.stateId, StateId::Playing);
  EXPECT_EQ(playData.scriptFile, "本編");
  EXPECT_EQ(screen.box.scriptName, "本編") << "the first page is parsed on the main thread";

  conductor.Update();
  EXPECT_EQ(conductor.stateId, StateId::TextWait);
  EXPECT_EQ(log, (Log{"一", "pb"}));
  for (int frame = 0; frame < 5; ++frame) conductor.Update();
  EXPECT_EQ(conductor.stateId, StateId::TextWait) << "a finished page waits for the click";

  Click();
  conductor.Update();
  EXPECT_EQ(conductor.stateId, StateId::Playing);
  EXPECT_TRUE(marks.IsRead("本編", 0));
  ASSERT_TRUE(RunUntil(StateId::TextWait, 3));
  EXPECT_EQ(log, (Log{"一", "pb", "\n", "二", "pb"})) << "the worker's page is swapped in";
  EXPECT_EQ(screen.box.message.letters.size(), 1u) << "the new page starts on a cleared box";

  Click();
  conductor.Update();
  ASSERT_TRUE(RunUntil(StateId::TextWait, 3));
  Click();
  ASSERT_TRUE(RunUntil(StateId::None));
  EXPECT_EQ(log.back(), "scenarioend");

  Click();
  conductor.Update();
  EXPECT_EQ(conductor.stateId, StateId::None) << "a stopped conductor takes no input";
}

TEST_F(ScenarioConductorTest, AClickWhileLettersAppearRevealsThemFirst) {
  Write({"一<pb>", "二<pb>"});
  conductor.Start("本編");
  conductor.Update();
  screen.AddLetters(3, true);
  Click();
  conductor.Update();
  EXPECT_EQ(conductor.stateId, StateId::TextWait) << "the first click only reveals the letters";
  EXPECT_EQ(screen.box.message.IsComplete(), 1);

  screen.pendingMenuButton = "_diciding_";
  Click();
  conductor.Update();
  EXPECT_EQ(conductor.stateId, StateId::TextWait) << "a click on a window button does not pass the page";
  screen.pendingMenuButton.clear();
  conductor.Update();
  EXPECT_EQ(conductor.stateId, StateId::TextWait) << "and is used up";
}

TEST_F(ScenarioConductorTest, AStartOnAMissingScriptLeavesTheConductorStopped) {
  Write({"一<pb>"});
  conductor.Start("本編");
  conductor.JumpToLine("無い", 0);
  EXPECT_EQ(conductor.stateId, StateId::None);
  EXPECT_FALSE(conductor.parseThread.joinable()) << "no worker";
  EXPECT_TRUE(conductor.executionQueue->elements.empty());
  EXPECT_TRUE(conductor.parseBuffer->elements.empty());
  EXPECT_FALSE(conductor.parser->IsOpen()) << "the previous script is closed";
}

TEST_F(ScenarioConductorTest, JumpToLineStartsThereAndKeepsThePageFlag) {
  Write({"一<pb>", "二<pb>", "三<pb>"});
  conductor.newPage = 0;
  conductor.JumpToLine("本編", 2);
  EXPECT_EQ(conductor.newPage, 0);
  conductor.Update();
  EXPECT_EQ(log, (Log{"三", "pb"}));
}

struct AutoCase {
  int speed;
  bool voice;
  int letters;
  std::uint32_t elapsedToPass;
};

// Each state keeps its own table of milliseconds per letter; a speed outside 0 to 2 is
// taken as the nearest.
TEST_F(ScenarioConductorTest, TheAutoModePassesAPageAfterItsLettersTimeFromTheLaterOfPageEndAndVoiceEnd) {
  Write({"<pb>"});
  const AutoCase cases[] = {
      {1, true, 20, 2000}, {1, false, 20, 8000}, {0, true, 20, 0},    {2, false, 10, 6000},
      {-1, true, 20, 0},   {7, true, 5, 2000},   {0, false, 0, 0},
  };
  for (const AutoCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "speed " << c.speed << (c.voice ? " voiced " : " unvoiced ") << c.letters);
    conductor.Start("本編");
    conductor.mode = PlayMode::Auto;
    screen.box.Clear();
    conductor.Update();
    ASSERT_EQ(conductor.stateId, StateId::TextWait);
    preference.automodespeed = c.speed;
    screen.AddLetters(c.letters);
    if (c.voice) {
      screen.box.voiceName = "v001";
      conductor.Update();
      EXPECT_EQ(conductor.stateId, StateId::TextWait) << "the voice still plays";
      clock.Advance(5000);
      screen.box.voiceEnded = 1;
      conductor.TextBoxView().SetVoiceEndTime(clock.Now());
    }
    if (c.elapsedToPass > 0) {
      clock.Advance(c.elapsedToPass - 1);
      conductor.Update();
      EXPECT_EQ(conductor.stateId, StateId::TextWait);
      clock.Advance(1);
    }
    conductor.Update();
    EXPECT_EQ(conductor.stateId, StateId::Playing);
    EXPECT_TRUE(screen.box.voiceName.empty()) << "the voice is stopped";
    EXPECT_EQ(conductor.waitStartTime, 0u);
  }
}

TEST_F(ScenarioConductorTest, AKeyWaitInAutoWaitsItsOwnTableThenATimedKeyWaitEndsLikeAClick) {
  Write({"<wait key=\"true\" time=\"1000\">", "<wait key=\"true\" time=\"1000\">"});
  preference.automodespeed = 1;
  conductor.Start("本編");
  conductor.mode = PlayMode::Auto;
  conductor.Update();
  ASSERT_EQ(conductor.stateId, StateId::KeyWait);
  screen.AddLetters(3);
  clock.Advance(3 * Scenario::KeyWaitState::kAutoMsPerLetter[1] - 1);
  conductor.Update();
  EXPECT_EQ(conductor.stateId, StateId::KeyWait);
  clock.Advance(1);
  conductor.Update();
  EXPECT_EQ(conductor.stateId, StateId::Playing);

  conductor.mode = PlayMode::Normal;
  ASSERT_TRUE(RunUntil(StateId::KeyWait, 3));
  clock.Advance(1000);
  conductor.Update();
  EXPECT_EQ(conductor.stateId, StateId::KeyWait) << "ends once more than the time has passed";
  clock.Advance(1);
  conductor.Update();
  EXPECT_EQ(conductor.stateId, StateId::Playing);
  EXPECT_EQ(conductor.waitDuration, 0);
}

TEST_F(ScenarioConductorTest, SkippingReadPagesStopsAtTheFirstUnreadOne) {
  Write({"＠花子", "一<pb>", "＠花子", "二<pb>", "＠花子", "三<pb>", "＠花子", "四<pb>"});
  conductor.Start("本編");
  marks.MarkRead("本編", 0);
  marks.MarkRead("本編", 2);
  conductor.mode = PlayMode::SkipRead;
  for (int frame = 0; frame < 10; ++frame) conductor.Update();
  EXPECT_EQ(conductor.mode, PlayMode::Normal);
  EXPECT_EQ(conductor.stateId, StateId::TextWait);
  EXPECT_EQ(screen.box.sourceLine, 4) << "waits on the third page";
  EXPECT_FALSE(marks.IsRead("本編", 4));
}

TEST_F(ScenarioConductorTest, TheJumpPassesEveryWaitAndMarksEveryPageRead) {
  Write({"＠花子", "一<pb>", "<wait time=\"60000\">", "<wait key=\"true\">", "＠花子", "二<pb>"});
  conductor.Start("本編");
  conductor.mode = PlayMode::Jump;
  ASSERT_TRUE(RunUntil(StateId::None, 30));
  EXPECT_EQ(log, (Log{"一", "pb", "\n", "wait", "wait", "二", "pb", "\n", "scenarioend"}));
  EXPECT_TRUE(marks.IsRead("本編", 0));
  EXPECT_TRUE(marks.IsRead("本編", 4));
}

// Records entering and leaving and returns the ids it is given, one per step.
class ProbeState : public Scenario::IScenarioState {
public:
  ProbeState(int id, Log& log, std::vector<StateId> results) : id(id), log(log), results(std::move(results)) {}
  void OnEnter(Scenario::IScenarioScreen&) override { log.push_back("enter " + std::to_string(id)); }
  void OnLeave(Scenario::IScenarioScreen&) override { log.push_back("leave " + std::to_string(id)); }
  StateId Update(Scenario::IScenarioScreen&) override {
    log.push_back("step " + std::to_string(id));
    const StateId next = results.front();
    results.erase(results.begin());
    return next;
  }
  StateId UpdateAuto(Scenario::IScenarioScreen& screen) override { return UpdateDefault(screen); }
  StateId UpdateSkip(Scenario::IScenarioScreen& screen) override { return UpdateDefault(screen); }
  void Draw(Scenario::IScenarioScreen&) override {}

  int id;
  Log& log;
  std::vector<StateId> results;
};

TEST_F(ScenarioConductorTest, AChangeOfStateLeavesTheOldAndEntersTheNewInTheSameFrame) {
  Write({"<pb>"});
  conductor.Start("本編");
  conductor.states[StateId::Playing] =
      std::make_unique<ProbeState>(1, log, std::vector<StateId>{StateId::Playing, StateId::TextBoxWait});
  conductor.states[StateId::TextBoxWait] =
      std::make_unique<ProbeState>(6, log, std::vector<StateId>{StateId::TextBoxWait, StateId::None});
  for (int frame = 0; frame < 5; ++frame) conductor.Update();
  EXPECT_EQ(log, (Log{"step 1", "step 1", "leave 1", "enter 6", "step 6", "step 6", "leave 6"}));
  EXPECT_EQ(conductor.stateId, StateId::None);
}

TEST_F(ScenarioConductorTest, TheKeyAndTextWaitsAdvanceOnReleaseWheelAndEnterButNotOnTheRightButton) {
  Write({"<pb>"});
  auto& wait = static_cast<Scenario::TextWaitState&>(*conductor.states[StateId::TextWait]);
  struct Case {
    const char* name;
    std::function<void()> send;
    int flag;
  };
  const Case inputs[] = {
      {"release", [&] { Click(); }, 1},
      {"wheel up", [&] { conductor.OnMouseWheel(120); }, 1},
      {"wheel down", [&] { conductor.OnMouseWheel(-120); }, 1},
      {"no wheel", [&] { conductor.OnMouseWheel(0); }, 0},
      {"return", [&] { conductor.OnKeyDown(28); }, 1},
      {"keypad enter", [&] { conductor.OnKeyDown(156); }, 1},
      {"space", [&] { conductor.OnKeyDown(57); }, 0},
      {"right press", [&] { conductor.OnRButtonDown(Input::Point{1, 1}); }, 0},
      {"right release", [&] { conductor.OnRButtonUp(Input::Point{1, 1}); }, 0},
  };
  conductor.Start("本編");
  conductor.Update();
  ASSERT_EQ(conductor.stateId, StateId::TextWait);
  for (const Case& input : inputs) {
    wait.ClearFlag();
    input.send();
    EXPECT_EQ(wait.advanceRequested, input.flag) << input.name;
  }
  screen.box.closing = 1;
  wait.ClearFlag();
  Click();
  EXPECT_EQ(wait.advanceRequested, 1) << "a release sets the flag also while the box closes";
}

TEST_F(ScenarioConductorTest, WithoutATextBoxPagesPassOnAClickOnly) {
  Write({"一<pb>", "二<pb>"});
  screen.hasBox = false;
  conductor.Start("本編");
  conductor.Update();
  ASSERT_EQ(conductor.stateId, StateId::TextWait);
  conductor.mode = PlayMode::Auto;
  clock.Advance(100000);
  conductor.Update();
  EXPECT_EQ(conductor.stateId, StateId::TextWait) << "auto waits for a box";
  conductor.mode = PlayMode::Normal;
  Click();
  conductor.Update();
  EXPECT_EQ(conductor.stateId, StateId::Playing);
  conductor.Update();
  EXPECT_EQ(log.back(), "\n");
  EXPECT_EQ(conductor.newPage, 1) << "kept until a box is there to clear";
}

// The worker parses while the main thread runs the pages; run once under ThreadSanitizer.
TEST_F(ScenarioConductorTest, ALongScriptRunsWhileTheWorkerParsesAheadAndStopDiscardsItsPage) {
  std::vector<std::string> lines;
  Log expected;
  for (int page = 0; page < 200; ++page) {
    lines.push_back("頁<pb>");
    for (const char* entry : {"頁", "pb", "\n"}) expected.push_back(entry);
  }
  expected.push_back("scenarioend");
  Write(lines);
  playData.firstName = "太郎";
  conductor.Start("本編");
  for (int frame = 0; frame < 1000 && conductor.stateId != StateId::None; ++frame) {
    if (conductor.stateId == StateId::TextWait) Click();
    conductor.Update();
    playData.firstName = frame % 2 ? "太郎" : "次郎";  // as a load writes it
  }
  EXPECT_EQ(log, expected);

  conductor.Start("本編");
  conductor.Stop();
  EXPECT_FALSE(conductor.parseThread.joinable());
  EXPECT_TRUE(conductor.parseBuffer->elements.empty()) << "the worker's page is discarded";
  EXPECT_EQ(conductor.stateId, StateId::None);
}

// A failure inside the worker ends its page; the process and the play go on.
class FailingConductor : public Scenario::ScenarioConductor {
public:
  Scenario::PlayerNames GetPlayerNames() const override {
    if (std::this_thread::get_id() != mainThread && !failed) {
      failed = true;
      throw std::runtime_error("regular expression gave up");
    }
    return {};
  }
  std::thread::id mainThread = std::this_thread::get_id();
  mutable bool failed = false;
};

TEST_F(ScenarioConductorTest, AnExceptionInTheWorkerEndsItsPageAndPlayGoesOn) {
  Write({"一<pb>", "二<pb>"});
  FailingConductor failing;
  Screen failingScreen(failing);
  commands.commands["letter"] = std::make_unique<PageCommand>(failingScreen, log);
  commands.commands["pb"] = std::make_unique<PageCommand>(failingScreen, log);
  commands.commands["scenarioend"] = std::make_unique<PageCommand>(failingScreen, log);
  testing::internal::CaptureStderr();
  failing.Start("本編");
  for (int frame = 0; frame < 10 && failing.stateId != StateId::None; ++frame) {
    if (failing.stateId == StateId::TextWait) failing.OnLButtonUp(Input::Point{1, 1});
    failing.Update();
  }
  const std::string logged = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(failing.failed);
  // The log's output is UTF-8: the script's name is left out of the comparison.
  EXPECT_NE(logged.find("scenario parse error ("), std::string::npos) << logged;
  EXPECT_NE(logged.find("): regular expression gave up"), std::string::npos) << logged;
  EXPECT_EQ(log, (Log{"一", "pb", "\n", "二", "pb", "\n", "scenarioend"}));
}

// The touch areas of a set from the game database, touched or declined; the state ends
// once the burst has played out.
class SkinshipStateTest : public ScenarioConductorTest {
protected:
  void SetUp() override {
    ScenarioConductorTest::SetUp();
    ASSERT_TRUE(databases.gameData.Open(":memory:"));
    ASSERT_TRUE(databases.gameData.Execute(
        "CREATE TABLE skinship (name TEXT, x INTEGER, y INTEGER, width INTEGER, height INTEGER, value INTEGER);"
        "INSERT INTO skinship VALUES ('hug', 0, 0, 100, 100, 1), ('hug', 50, 50, 100, 100, 2),"
        "('other', 500, 500, 10, 10, 9), ('edge', 200, 300, 40, 20, 5);"));
    variables.Add("hug");
    variables.Add("nobody");
    variables.Add("edge");
    state.skinshipName = "hug";
  }

  IO::DataBaseManager databases;
  Variable::VariableManager variables;
  Scenario::SkinshipState& state = static_cast<Scenario::SkinshipState&>(*conductor.states[StateId::Skinship]);
};

TEST_F(SkinshipStateTest, TheFirstAreaUnderATouchGivesItsValueAndTheStateEndsAfterTheBurst) {
  state.OnEnter(screen);
  ASSERT_EQ(state.areas.size(), 2u);
  EXPECT_EQ(playData.jumpLocked, 1);
  EXPECT_EQ(screen.box.state, Objects::Closing) << "the message window closes";

  state.OnLButtonDown(screen, Input::Point{300, 300});
  EXPECT_EQ(state.touched, 0) << "outside every area";
  state.OnLButtonDown(screen, Input::Point{60, 60});
  EXPECT_EQ(variables.GetValue("hug"), 1) << "the first row wins where areas overlap";
  state.OnLButtonDown(screen, Input::Point{140, 140});
  EXPECT_EQ(variables.GetValue("hug"), 1) << "one touch only";

  for (StateId (Scenario::SkinshipState::*step)(Scenario::IScenarioScreen&) :
       {&Scenario::SkinshipState::Update, &Scenario::SkinshipState::UpdateAuto, &Scenario::SkinshipState::UpdateSkip})
    EXPECT_EQ((state.*step)(screen), StateId::Skinship) << "no mode shortens the touch";
  clock.Advance(999);
  EXPECT_EQ(state.Update(screen), StateId::Skinship);
  clock.Advance(1);
  EXPECT_EQ(state.Update(screen), StateId::Skinship) << "the burst stops emitting";
  StateId next = StateId::Skinship;
  for (int frame = 0; frame < 1000 && next == StateId::Skinship; ++frame) next = state.Update(screen);
  EXPECT_EQ(next, StateId::Playing) << "the state ends once the burst's last sparkle has faded";
  state.OnLeave(screen);
  EXPECT_EQ(playData.jumpLocked, 0);
  EXPECT_TRUE(state.areas.empty());
}

TEST_F(SkinshipStateTest, ASetWithoutAreasAndWithoutADeclineButtonEndsAtOnce) {
  state.skinshipName = "nobody";
  state.OnEnter(screen);
  EXPECT_TRUE(state.areas.empty());
  EXPECT_EQ(state.Update(screen), StateId::Playing);
  EXPECT_EQ(variables.GetValue("nobody"), 0);
}

// Where the markers of the areas stand.
class MarkerRecorder : public Scenario::ISkinshipEffects {
public:
  explicit MarkerRecorder(std::vector<Input::Point>& markers) : markers(markers) {}
  void AddMarker(int centerX, int centerY) override { markers.push_back(Input::Point{centerX, centerY}); }
  void FadeOutMarkers() override {}
  void ClearMarkers() override {}
  void StartBurst(float, float) override {}
  void StopBurst() override {}
  bool BurstDone() const override { return true; }
  void Update() override {}
  void Draw() override {}

  std::vector<Input::Point>& markers;
};

TEST_F(SkinshipStateTest, AMarkerStandsAtTheCentreOfItsAreaWhichEndsBeforeItsRightAndBottomEdges) {
  std::vector<Input::Point> markers;
  state.effects = std::make_unique<MarkerRecorder>(markers);
  state.skinshipName = "edge";  // x 200, y 300, 40 wide, 20 high
  state.OnEnter(screen);
  ASSERT_EQ(markers.size(), 1u);
  EXPECT_EQ(markers[0].x, 220);
  EXPECT_EQ(markers[0].y, 310);

  const Scenario::SkinshipState::Area& area = state.areas.at(0);
  for (const Input::Point outside : {Input::Point{240, 305}, Input::Point{220, 320}, Input::Point{199, 305},
                                     Input::Point{220, 299}})
    EXPECT_FALSE(area.Contains(outside)) << outside.x << ", " << outside.y;
  EXPECT_TRUE(area.Contains(Input::Point{200, 300}));
  state.OnLButtonDown(screen, Input::Point{240, 305});
  EXPECT_EQ(state.touched, 0) << "just right of the area";
  state.OnLButtonDown(screen, Input::Point{239, 319});
  EXPECT_EQ(state.touched, 1) << "the last pixel inside";
  EXPECT_EQ(variables.GetValue("edge"), 5);
  state.OnLeave(screen);
}

}  // namespace
