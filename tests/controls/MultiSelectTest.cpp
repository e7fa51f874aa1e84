/*
 * Checks MultiSelect and VolumeSlider bound to buttons found by name in a NamedChildren layout.
 * MultiSelect keeps the buttons it finds in name order and holds one of them selected, firing
 * Changed only when a click moves the selection. VolumeSlider selects every button up to its level
 * and fires Changed on every click, even a repeated one. Neither fires on a programmatic Select or
 * SetLevel.
 */
#include "controls/MultiSelect.h"

#include <gtest/gtest.h>

#include "controls/ControlTestSupport.h"
#include "controls/VolumeSlider.h"

using ControlTestSupport::EventLog;
using ControlTestSupport::NamedChildren;
using Log = std::vector<std::string>;

TEST(MultiSelect, BindsTheNamedButtonsAndKeepsExactlyOneSelected) {
  NamedChildren layout;
  Controls::Button* first = layout.AddButton("a", 0);
  layout.Add(std::make_unique<Objects::Object>());
  layout.children.back()->name = "not a button";
  Controls::Button* third = layout.AddButton("c", 20);
  Controls::MultiSelect select;
  select.Bind(layout, {"a", "missing", "not a button", "c"});
  // "missing" matches no child and "not a button" is a plain Object, so both are skipped and c
  // becomes index 1.
  ASSERT_EQ(select.buttons, (std::vector<Controls::Button*>{first, third}));
  EXPECT_EQ(select.GetSelected(), -1);

  EventLog events;
  events.Watch(select);
  select.Select(0);
  EXPECT_EQ(select.GetSelected(), 0);
  NamedChildren::Click(*third);
  EXPECT_EQ(events.Take(), Log{"Changed"});
  EXPECT_EQ(first->selected, 0);
  EXPECT_EQ(third->selected, 1);
  NamedChildren::Click(*third);
  EXPECT_EQ(events.Take(), Log{});
  // Index 5 is past the two buttons and -1 is refused, so the selection stays 1 and nothing fires.
  select.Select(5);
  select.Select(-1);
  EXPECT_EQ(select.GetSelected(), 1);
  EXPECT_EQ(events.Take(), Log{});
}

TEST(VolumeSlider, ShowsEveryLevelUpToTheChosenOneAndReportsEachClick) {
  NamedChildren layout;
  std::array<std::string, Controls::VolumeSlider::kLevels> names;
  for (int level = 0; level < Controls::VolumeSlider::kLevels; ++level) {
    names[static_cast<std::size_t>(level)] = "vol" + std::to_string(level);
    layout.AddButton(names[static_cast<std::size_t>(level)], level * 10);
  }
  Controls::VolumeSlider slider;
  slider.Bind(layout, names);
  auto selection = [&slider] {
    std::string shown;
    for (Controls::Button* button : slider.buttons) shown += button->selected ? '1' : '0';
    return shown;
  };
  EventLog events;
  events.Watch(slider);
  slider.SetLevel(3);
  // Level 3 selects buttons 0 to 3.
  EXPECT_EQ(selection(), "1111000");
  EXPECT_EQ(events.Take(), Log{});

  NamedChildren::Click(*slider.buttons[5]);
  EXPECT_EQ(slider.level, 5);
  EXPECT_EQ(selection(), "1111110");
  EXPECT_EQ(events.Take(), Log{"Changed"});
  NamedChildren::Click(*slider.buttons[5]);
  EXPECT_EQ(events.Take(), Log{"Changed"});

  slider.SetLevel(7);
  // Index 7 is past the last of the seven buttons, so the level stays 5; the -1 below is taken and
  // clears every button.
  EXPECT_EQ(slider.level, 5);
  slider.SetLevel(-1);
  EXPECT_EQ(slider.level, -1);
  EXPECT_EQ(selection(), "0000000");
}

TEST(VolumeSlider, MissingButtonsAreSkipped) {
  NamedChildren layout;
  layout.AddButton("vol0", 0);
  layout.AddButton("vol6", 60);
  Controls::VolumeSlider slider;
  slider.Bind(layout, {"vol0", "", "", "", "", "", "vol6"});
  EXPECT_EQ(slider.buttons[1], nullptr);
  // Level 6 reaches past the null slots 1 to 5 without touching them.
  slider.SetLevel(6);
  EXPECT_EQ(slider.buttons[0]->selected, 1);
  EXPECT_EQ(slider.buttons[6]->selected, 1);
  slider.Release();
  EXPECT_EQ(slider.buttons[0], nullptr);
  EXPECT_EQ(slider.level, 6);
}
