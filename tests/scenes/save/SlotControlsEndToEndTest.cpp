// The save-slot panel, the quick-load entry and the extras list entries on a screen of
// their own, as the game layer's screens hold them, headless with real pixels.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <ctime>
#include <memory>
#include <vector>
#include <string>

#include "harness/SceneGameTest.h"
#include "audio/SoundManager.h"
#include "platform/system/WallClock.h"
#include "scenes/save/PlayDataParts.h"
#include "scenes/save/QuickLoadPlayData.h"
#include "scenes/special/SubScenarioItem.h"
#include "support/ScreenPixels.h"
#include "util/Delegate.h"
#include "variables/SystemVariableManager.h"

namespace {

using TestSupport::Rgb;

const Rgb kSlot{40, 50, 70}, kNew{250, 60, 60}, kCheck{60, 200, 60}, kCursor{236, 230, 250};
const Rgb kThumbnail{90, 200, 120}, kSeparator{50, 40, 80};
Rgb Lift(const Rgb& c, int lift) { return Rgb{c.r + lift, c.g + lift, c.b + lift}; }
Rgb Ground(int digit, int lift = 0) { return Lift(Rgb{10 + 20 * digit, 0, 100}, lift); }

// The controls where a game layer's screens would put them.
class SlotsScene : public Scenes::Scene {
public:
  void Initialize() override {
    SetupCamera();
    slot.x = 100;
    slot.y = 50;
    slot.Initialize();
    quick.x = 100;
    quick.y = 200;
    quick.Initialize();
    memory.isMemory = 1;
    memory.x = 100;
    memory.y = 300;
    memory.Initialize();
    story.x = 100;
    story.y = 360;
    story.Initialize();
  }
  void Release() override {
    for (Controls::Control* control : Parts()) control->Release();
  }
  void Update() override {
    for (Controls::Control* control : Parts()) control->Update();
  }
  void Render() override {
    ApplyCamera(camera, Device());
    for (Controls::Control* control : Parts()) control->Draw();
  }
  void OnLButtonUp(const Input::Point& position) override {
    for (Controls::Control* control : Parts()) control->OnLButtonUp(position);
  }
  void OnMouseMove(const Input::Point& position) override {
    for (Controls::Control* control : Parts()) control->OnMouseMove(position);
  }
  std::array<Controls::Control*, 4> Parts() { return {&slot, &quick, &memory, &story}; }

  Scenes::PlayDataParts slot;
  Scenes::QuickLoadPlayData quick;
  Scenes::SubScenarioItem memory;
  Scenes::SubScenarioItem story;
};

ORVANE_REGISTER(Scenes::SceneRegistrar, "SlotsScene", &Scenes::MakeScene<SlotsScene>);

const char* const kBuildGame = R"(
import os, sys
sys.path.insert(0, sys.argv[1])
from orvtools import png, samplegame, samplehistory, samplesounds
out = sys.argv[2]
resource = os.path.dirname(samplegame.build_for_scene(out, "SlotsScene"))
samplehistory.write(resource)
samplesounds.write(resource, samplegame.settings())
png.write_rgba(os.path.join(out, "thumb.png"), 160, 90, lambda x, y: (90, 200, 120, 255))
)";

// Counts the events a control fires.
struct Events {
  void OnEvent(Controls::Control*) { ++count; }
  int count = 0;
};

class SlotControlsEndToEndTest : public SceneGameTest<SlotsScene> {
protected:
  static void SetUpTestSuite() { BuildGame("slot-game", kBuildGame); }
  void SetUp() override { StartEngine(3); }

  bool Inked(int left, int top, int width, int height) {
    return Shown().Count(left, top, left + width, top + height,
                        [](const Rgb& p) { return p.r == 255 && p.g == 255 && p.b == 255; }) > 0;
  }
  static std::int64_t LocalTime(int year, int month, int day, int hour, int minute) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_isdst = -1;
    std::int64_t seconds = 0;
    EXPECT_TRUE(Platform::FromLocalTime(local, seconds));
    return seconds;
  }
  // The date glyphs of the slot panel, left to right.
  static constexpr int kDateX[] = {200, 208, 216, 224, 236, 244, 256, 264, 276, 284, 296, 304};
  Rgb DateCell(int i) { return At(100 + kDateX[i], 50 + 20); }
  Rgb NumberCell(int i) { return At(100 + 200 + 12 * i, 50 + 60); }
  // The quick-load entry's glyph at x within it.
  Rgb QuickCell(int x) { return At(100 + x, 200 + 6); }
  template <class Control>
  Events* Watch(Control& control, int event) {
    auto* events = new Events;
    watchers.emplace_back(events);
    control.AddHandler(event, new Utility::Delegate<Events, Controls::Control>(events, &Events::OnEvent));
    return events;
  }

  std::vector<std::unique_ptr<Events>> watchers;
};

TEST_F(SlotControlsEndToEndTest, ASlotShowsItsDateNumberNewMarkAndThumbnail) {
  auto& slot = scene->slot;
  slot.saveTime = LocalTime(2011, 1, 1, 10, 5);
  slot.isEmpty = false;
  slot.slotIndex = 99;
  slot.isNew = 1;
  slot.thumbnailName = folder + "/thumb.png";
  slot.Refresh();
  Frames(1);
  const int digits[] = {2, 0, 1, 1, 0, 1, 0, 1, 1, 0, 0, 5};
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(DateCell(i), Ground(digits[i])) << "date glyph " << i;
    EXPECT_TRUE(Inked(100 + kDateX[i], 70, 8, 12)) << "date glyph " << i;
  }
  for (int i = 0; i < 3; ++i) EXPECT_EQ(NumberCell(i), Ground(i == 0 ? 1 : 0)) << "number glyph " << i;
  EXPECT_EQ(At(100 + 370, 50 + 65), kNew);
  EXPECT_EQ(At(100 + 90, 50 + 50), kThumbnail);
}

TEST_F(SlotControlsEndToEndTest, AnEmptySlotOrAMalformedSaveTimeShowsBlanksAndTheNumber) {
  const struct {
    bool empty;
    std::int64_t time;
  } shown[] = {
      {true, LocalTime(2011, 1, 1, 10, 5)}, {false, 400000000000LL}, {false, LLONG_MAX}, {false, -400000000000LL}};
  for (const auto& [empty, time] : shown) {
    auto& slot = scene->slot;
    slot.saveTime = LocalTime(2011, 1, 1, 10, 5);
    slot.isEmpty = false;
    slot.Refresh();
    slot.saveTime = time;
    slot.isEmpty = empty;
    slot.slotIndex = 0;
    slot.Refresh();
    Frames(1);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(DateCell(i), kSlot) << time << ", date glyph " << i;
    EXPECT_EQ(NumberCell(0), Ground(0));
    EXPECT_EQ(NumberCell(2), Ground(1)) << "001";
    EXPECT_EQ(At(100 + 370, 50 + 65), kSlot) << "no new mark";
    EXPECT_EQ(At(100 + 90, 50 + 50), kSlot) << "no thumbnail";
  }
}

TEST_F(SlotControlsEndToEndTest, GlyphsOutsideTheDigitsLeaveTheBoardAsItIs) {
  Objects::Object* glyph = scene->slot.layout.Find("save_box01_year1");
  Scenes::PlayDataParts::SetDigitGlyph(glyph, 7);
  for (const int digit : {10, -2}) Scenes::PlayDataParts::SetDigitGlyph(glyph, digit);
  Frames(1);
  EXPECT_EQ(DateCell(3), Ground(7));
  Scenes::PlayDataParts::SetDigitGlyph(glyph, -1);
  Frames(1);
  EXPECT_EQ(DateCell(3), kSlot);
}

TEST_F(SlotControlsEndToEndTest, AClickOnAnEmptySlotToLoadIsSilentAndOtherwiseSounds) {
  auto& slot = scene->slot;
  Events* clicks = Watch(slot, Controls::Click);
  auto* sound = Audio::SoundManager::GetInstance();
  slot.loadMode = 1;
  ClickAt(150, 80);
  EXPECT_EQ(clicks->count, 1);
  EXPECT_EQ(sound->GetSound("se_save"), nullptr);
  ClickAt(550, 80);
  EXPECT_EQ(clicks->count, 1) << "outside the panel";
  slot.loadMode = 0;
  ClickAt(150, 80);
  EXPECT_EQ(clicks->count, 2);
  EXPECT_NE(sound->GetSound("se_save"), nullptr);
}

TEST_F(SlotControlsEndToEndTest, AQuickLoadEntryShowsItsNumberAndSwitchesRowsUnderTheCursor) {
  auto& quick = scene->quick;
  Events* clicks = Watch(quick, Controls::Click);
  quick.number = 7;
  quick.saveTime = LocalTime(2011, 1, 1, 10, 5);
  quick.isEmpty = false;
  quick.isNew = 1;
  quick.Refresh();
  MoveTo(900, 500);
  for (int lift : {0, 40}) {
    EXPECT_EQ(QuickCell(8), Ground(0, lift)) << "000 then 7";
    EXPECT_EQ(QuickCell(40), Ground(7, lift));
    EXPECT_EQ(QuickCell(80), Ground(2, lift)) << "the year";
    EXPECT_EQ(QuickCell(144), Lift(kSeparator, lift)) << "a slash";
    EXPECT_EQ(QuickCell(312), Ground(5, lift)) << "the minute";
    EXPECT_EQ(At(100 + 570, 200 + 12), kNew);
    MoveTo(300, 210);
    EXPECT_EQ(quick.isSelected, 1);
  }
  quick.number = 0;
  quick.saveTime = 0;
  quick.isEmpty = true;
  quick.isNew = 0;
  quick.Refresh();
  ClickAt(300, 210);
  EXPECT_EQ(clicks->count, 1) << "an empty entry clicks too";
  Frames(1);
  EXPECT_EQ(QuickCell(40), Ground(0, 40));
  EXPECT_NE(QuickCell(80), Ground(2, 40)) << "a blank";
  EXPECT_EQ(QuickCell(144), Lift(kSeparator, 40)) << "the slashes stay";
  EXPECT_EQ(At(100 + 570, 200 + 12), kSlot);
  MoveTo(300, 300);
  EXPECT_EQ(quick.isSelected, 0);
  EXPECT_EQ(QuickCell(40), Ground(0));
}

TEST_F(SlotControlsEndToEndTest, LockedEntriesHideTheirTitleAndIgnoreTheMouse) {
  auto* variables = Variable::SystemVariableManager::GetInstance();
  Scenes::SubScenarioItemRow memoryRow{"思い出", "シーン回想01"};
  Scenes::SubScenarioItemRow storyRow{"外伝", "ED_A"};
  auto& memory = scene->memory;
  auto& story = scene->story;
  Events* clicks = Watch(memory, Controls::Click);
  Events* entered = Watch(memory, Controls::Enter);
  Events* left = Watch(memory, Controls::Leave);
  memory.SetTitle(3, &memoryRow);
  story.SetTitle(4, &storyRow);
  EXPECT_EQ(memory.title.text, "03　？？？？？？？？？？");
  const int titleX = 100 + 12 + 4, upper = 300 + 4 + 2, lower = 300 + 4 + memory.title.GetHeight() - 2;
  ClickAt(titleX, upper);
  EXPECT_EQ(clicks->count + entered->count, 0);
  EXPECT_EQ(At(100 + 390, 300 + 35), kSlot) << "no highlight";
  EXPECT_EQ(At(100 + 328, 300 + 20), kSlot) << "no new mark";

  variables->SetValue("シーン回想01", 1);
  variables->SetValue("ED_A", 2);
  memory.SetTitle(3, &memoryRow);
  story.SetTitle(4, &storyRow);
  EXPECT_EQ(memory.title.text, "03　思い出");
  MoveTo(900, 500);  // a move onto the title, which the cursor already stands on
  ClickAt(titleX, upper);
  EXPECT_EQ(clicks->count, 1);
  EXPECT_EQ(entered->count, 1);
  EXPECT_EQ(At(100 + 390, 300 + 35), kCursor);
  EXPECT_EQ(At(100 + 328, 300 + 20), kNew);
  EXPECT_EQ(At(100 + 368, 360 + 20), kCheck);
  ClickAt(titleX, lower);
  EXPECT_EQ(clicks->count, 1) << "the lower half of the title";
  EXPECT_EQ(left->count, 1);
  EXPECT_EQ(At(100 + 390, 300 + 35), kSlot);

  variables->SetValue("シーン回想01", 3);
  memory.SetTitle(5, &memoryRow);
  Frames(1);
  EXPECT_EQ(At(100 + 328, 300 + 20), kNew) << "an unknown state keeps the marks";
}

}  // namespace
