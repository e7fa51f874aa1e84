#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/Button.h"
#include "gamedata/AchievementManager.h"
#include "harness/Harness.h"
#include "harness/SampleGame.h"
#include "io/DataBaseManager.h"
#include "io/FakePlayScreen.h"
#include "objects/ITextBoxConductor.h"
#include "objects/TextBox.h"
#include "objects/TipsBox.h"
#include "scenario/HistoryManager.h"
#include "scenes/Scene.h"
#include "scenes/SceneManager.h"
#include "settings/SettingManager.h"
#include "support/SaveDatabase.h"
#include "support/TestFolder.h"
#include "variables/Preference.h"
#include "variables/SystemVariableManager.h"

namespace {

constexpr std::uint32_t kNavy = 0xFF102040u;

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};

// The conductor of the play screen, in normal mode; its play screen keeps no stage.
class ConductorStandIn : public Objects::ITextBoxConductor {
public:
  int GetPlayMode() const override { return 0; }
  void SetVoiceEndTime(std::uint32_t) override {}
  IO::IPlayScreen* GetPlayScreen() override { return &screen; }

  FakePlayScreen screen;
};

// What the play screen does with its message box, its glossary popup and the
// achievement notices: updates and draws them over a navy stage, and opens or closes
// the popup when the left button is released.
class PlayStandIn : public Scenes::Scene {
public:
  void Build() {
    AddColourBackground(objectManager, kNavy);
    box.name = "dialogue";
    box.slideStyle = 1;
    box.conductor = &conductor;
    box.Initialize("TextBox_dialogue", "WaitIcon");
    tips.Initialize();
  }
  void Release() override {
    box.Release();
    tips.Release();
    Scenes::Scene::Release();
  }
  void Update() override {
    objectManager.UpdateAll();
    box.Update();
    tips.Update();
    GameData::AchievementManager::GetInstance()->Update();
  }
  void Render() override {
    objectManager.DrawAll();
    box.Draw();
    tips.Draw();
    GameData::AchievementManager::GetInstance()->Draw();
  }
  void OnLButtonUp(const Input::Point& position) override {
    if (tips.state != Objects::TipsBox::Closed)
      tips.Close();
    else if (Objects::TextBox::Link* link = box.HitTestLinks(position))
      tips.Show(link->tipName);
  }

  ConductorStandIn conductor;
  Objects::TextBox box;
  Objects::TipsBox tips;
};

class TextBoxEndToEndTest : public testing::Test {
protected:
  void SetUp() override {
    folder = scratch.Path() + "textbox-game";
    ASSERT_TRUE(BuildSampleGame(folder));
    harness = std::make_unique<Harness>(folder + "/Program");
    ASSERT_TRUE(harness->Start());
    Scenes::SceneManager::GetInstance()->currentScene = &scene;
    scene.Build();
    Variable::Preference::GetInstance()->messagespeed = 2;
  }
  void TearDown() override {
    scene.Release();
    harness.reset();
  }

  // Draws a frame and reads the screen target.
  void Look() {
    harness->RunFrames(1);
    ASSERT_TRUE(harness->ReadScreen(screen, width, height));
  }
  Rgb At(int x, int y) const {
    const std::uint8_t* p = &screen[(static_cast<std::size_t>(y) * width + x) * 4];
    return {p[2], p[1], p[0]};
  }
  // Pixels of the rectangle for which the test holds.
  int Count(int left, int top, int right, int bottom, const std::function<bool(const Rgb&)>& test) const {
    int count = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) count += test(At(x, y)) ? 1 : 0;
    return count;
  }
  void Click(int x, int y) { harness->Click(x, y); }
  void Letters(const std::string& characters, std::uint32_t colour) {
    Objects::DecorativeText& message = scene.box.message;
    for (std::size_t i = 0; i < characters.size(); i += 2) {
      message.AddLetter(characters.substr(i, 2), {.font = message.fontKey,
                                                  .foreColour = colour,
                                                  .shadowColour = message.shadowColour,
                                                  .lineColour = message.lineColour});
      scene.box.AddLinkForLetter(static_cast<int>(message.letters.size()) - 1);
    }
  }

  const TestSupport::TestFolder scratch{"textbox"};
  std::string folder;
  std::unique_ptr<Harness> harness;
  PlayStandIn scene;
  std::vector<std::uint8_t> screen;
  int width = 0, height = 0;
};

const Rgb kFrame{30, 30, 70};
const Rgb kNavyRgb{0x10, 0x20, 0x40};

TEST_F(TextBoxEndToEndTest, APageWithANameAGlossaryLinkAndAWaitMarkerOpensItsTipAndTheBoxCloses) {
  Objects::TextBox& box = scene.box;
  ASSERT_FALSE(box.windowLayout.children.empty()) << "the box's layout is loaded";
  harness->RunFrames(2);
  Look();
  EXPECT_EQ(At(500, 500), kNavyRgb);  // the box is hidden until opened

  // The box slides in from below; half-way its frame stands lower than where it ends.
  box.SetState(Objects::Opening);
  harness->RunFrames(8);
  ASSERT_EQ(box.state, Objects::Opening);
  Look();
  const int top = 416 + static_cast<int>(box.y);
  EXPECT_GT(top, 416);
  EXPECT_EQ(At(500, top - 1), kNavyRgb);
  EXPECT_EQ(At(500, top + 1), kFrame);
  ASSERT_TRUE(harness->RunUntil([&] { return box.state == Objects::Shown; }));
  Look();
  EXPECT_EQ(At(500, 417), kFrame);
  EXPECT_EQ(At(500, 415), kNavyRgb);
  EXPECT_EQ(box.FindButton("tbD_SAVE")->enabled, 1);

  // A page: the name plate, then letters at the message speed, the glossary word in
  // the glossary colour and clickable.
  box.SetSpeakerName("ミナ%name%");
  Letters("今日は", box.message.colourStack.back());
  box.tipName = "TIPS_青";
  const int linkLetter = static_cast<int>(box.message.letters.size());
  Letters("青", Setting::SettingManager::GetInstance()->tips.textBoxColor);
  box.tipName.clear();
  Letters("い空。", box.message.colourStack.back());
  ASSERT_EQ(box.links.size(), 1u);
  harness->RunFrames(3);
  EXPECT_EQ(box.waitMarkerLayout.visible, 0);
  ASSERT_TRUE(harness->RunUntil([&] { return box.waitMarkerLayout.visible == 1; }));
  EXPECT_EQ(box.message.IsComplete(), 1);
  Look();
  EXPECT_EQ(At(968, 508), (Rgb{255, 220, 0}));  // the wait marker
  EXPECT_GT(Count(160, 430, 220, 460, [](const Rgb& p) { return p.r > 200 && p.g > 180 && p.b < 200; }), 20);
  const auto& letter = *box.message.letters[static_cast<std::size_t>(linkLetter)];
  const int left = 180 + letter.x, right = left + letter.GetWidth();
  EXPECT_GT(Count(left, 470, right, 500, [](const Rgb& p) { return p.b > 200 && p.r < 60; }), 20);

  // The hand over the link, and a click opens the word's tip and marks the word as met.
  const Objects::TextBox::Link& link = *box.links.begin()->second;
  const int linkX = (link.left + link.right) / 2, linkY = (link.top + link.bottom) / 2;
  harness->input->MoveCursor(20, 20);
  harness->RunFrames(1);
  EXPECT_EQ(harness->input->shape, Platform::PointerShape::Arrow);
  harness->input->MoveCursor(linkX, linkY);
  harness->RunFrames(1);
  EXPECT_EQ(harness->input->shape, Platform::PointerShape::Hand);
  Click(linkX, linkY);
  ASSERT_EQ(scene.tips.state, Objects::TipsBox::Open);
  EXPECT_EQ(Variable::SystemVariableManager::GetInstance()->GetValue("TIPS_青"), 1);
  Look();
  EXPECT_EQ(At(300, 90), (Rgb{240, 240, 200}));
  EXPECT_GT(Count(20, 16, 60, 46, [](const Rgb& p) { return p.r < 150; }), 20);   // the word
  EXPECT_GT(Count(20, 56, 120, 86, [](const Rgb& p) { return p.r < 150; }), 40);  // its explanation
  Click(linkX, linkY);
  EXPECT_EQ(scene.tips.state, Objects::TipsBox::Closed);
  Look();
  EXPECT_EQ(At(300, 90), kNavyRgb);

  // The page end goes to the backlog with a snapshot in the history database.
  box.OnMessageDone();
  EXPECT_EQ(Scenario::HistoryManager::GetInstance()->count, 1);
  EXPECT_EQ(TestSupport::SaveDatabase::Number(IO::DataBaseManager::GetInstance()->history,
                                              "SELECT count(*) FROM playdata WHERE id = 500"),
            1);

  // The box slides out; its buttons are disabled from the start.
  box.SetState(Objects::Closing);
  EXPECT_EQ(box.FindButton("tbD_SAVE")->enabled, 0);
  ASSERT_TRUE(harness->RunUntil([&] { return box.state == Objects::Hidden; }));
  Look();
  EXPECT_EQ(At(500, 500), kNavyRgb);  // 250 lower, off the screen
  EXPECT_EQ(At(500, 575), kNavyRgb);
}

TEST_F(TextBoxEndToEndTest, AFirstReachedSubScenarioShowsItsNoticeSlidingInFromTheRight) {
  GameData::AchievementManager::GetInstance()->OnFlagSet("sub01", 1);
  harness->RunFrames(2);
  Look();
  EXPECT_EQ(At(1020, 80), (Rgb{200, 40, 120}));  // just come in
  EXPECT_EQ(At(900, 80), kNavyRgb);
  harness->RunFrames(40);
  Look();
  EXPECT_EQ(At(740, 80), (Rgb{200, 40, 120}));
  EXPECT_EQ(At(1020, 80), (Rgb{200, 40, 120}));
  EXPECT_EQ(At(720, 80), kNavyRgb);
  // Light letters on it: a small heading above the achievement's name.
  auto light = [](const Rgb& p) { return p.r > 240 && p.g > 240 && p.b > 150; };
  EXPECT_GT(Count(720, 64, 1024, 92, light), 60);
  EXPECT_GT(Count(720, 92, 1024, 128, light), 300);
  ASSERT_TRUE(harness->RunUntil([] { return GameData::AchievementManager::GetInstance()->queue.empty(); }));
  Look();
  EXPECT_EQ(At(900, 80), kNavyRgb);
}

}  // namespace
