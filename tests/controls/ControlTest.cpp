/*
 * Checks Controls::Control on its own: handlers are kept per event and run in the order they were
 * added, a control deletes every handler it holds when it is destroyed, and HitTest and
 * OnMouseMove agree on a half-open rectangle whose left edge is x plus offsetX, truncated.
 */
#include "controls/Control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An owner binding its member functions, as scenes and dialogs do.
class Owner {
public:
  void A(Controls::Control* sender) { log.push_back("A " + sender->name); }
  void B(Controls::Control* sender) { log.push_back("B " + sender->name); }
  void OnEnter(Controls::Control*) { log.push_back("Enter"); }
  std::vector<std::string> log;
};

using OwnerDelegate = Utility::Delegate<Owner, Controls::Control>;

// Counts its own deletions.
class CountedDelegate : public Controls::Control::Handler {
public:
  explicit CountedDelegate(int& deleted) : deleted(deleted) {}
  ~CountedDelegate() override { ++deleted; }
  void Invoke(Controls::Control*) override {}
  int& deleted;
};

}  // namespace

TEST(Control, HandlersOfAnEventRunInTheOrderTheyWereAdded) {
  Owner owner;
  Controls::Control control;
  control.name = "c";
  control.AddHandler(Controls::Click, new OwnerDelegate(&owner, &Owner::A));
  control.AddHandler(Controls::Enter, new OwnerDelegate(&owner, &Owner::OnEnter));
  control.AddHandler(Controls::Click, new OwnerDelegate(&owner, &Owner::B));
  // A delegate with a null owner, and on the next line one with a null member function, are both
  // added, but the expected log shows neither ever runs.
  control.AddHandler(Controls::Click, new OwnerDelegate(nullptr, &Owner::B));
  control.AddHandler(Controls::Click, new OwnerDelegate(&owner, nullptr));
  control.FireEvent(Controls::Click);
  control.FireEvent(Controls::Click);
  // No handler is bound to Changed, so firing it adds nothing to the log.
  control.FireEvent(Controls::Changed);
  EXPECT_EQ(owner.log, (std::vector<std::string>{"A c", "B c", "A c", "B c"}));
}

TEST(Control, DestroyingAControlDeletesItsDelegates) {
  int deleted = 0;
  {
    Controls::Control control;
    control.AddHandler(Controls::Click, new CountedDelegate(deleted));
    control.AddHandler(Controls::Leave, new CountedDelegate(deleted));
  }
  // Both handlers, though bound to different events, were deleted when the control left the scope
  // above.
  EXPECT_EQ(deleted, 2);
}

TEST(Control, TheHitRectangleIsHalfOpenAtThePositionTruncated) {
  struct Case {
    float x, offsetX;
    int width, height;
    Input::Point at;
    int hit;
  };
  // Worked example: x 10.7 truncates to 10, so with width 5 columns 10 to 14 hit and 15 misses; x
  // 0 with offsetX -0.5 still starts at 0, so -1 misses; a zero width or height hits nothing.
  const Case cases[] = {
      {10.7f, 0, 5, 5, {10, 20}, 1}, {10.7f, 0, 5, 5, {14, 24}, 1}, {10.7f, 0, 5, 5, {15, 20}, 0},
      {10.7f, 0, 5, 5, {10, 25}, 0}, {10.7f, 0, 5, 5, {9, 20}, 0},  {0, -0.5f, 5, 5, {0, 20}, 1},
      {0, -0.5f, 5, 5, {-1, 20}, 0}, {3, 4, 5, 5, {7, 20}, 1},      {3, 4, 5, 5, {6, 20}, 0},
      {10, 0, 0, 5, {10, 20}, 0},    {10, 0, 5, 0, {10, 20}, 0},
  };
  for (const Case& c : cases) {
    Controls::Control control;
    control.x = c.x;
    control.y = 20;
    control.offsetX = c.offsetX;
    control.width = c.width;
    control.height = c.height;
    EXPECT_EQ(control.HitTest(c.at), c.hit) << c.x << "+" << c.offsetX << " at " << c.at.x << "," << c.at.y;
    control.OnMouseMove(c.at);
    EXPECT_EQ(control.mouseInside, c.hit);
  }
}
