/*
 * Tests ObjectManager's layered ownership: adding, finding, moving objects between layers, queued
 * removal, drawing, clearing and shutdown, plus the fixed layer table and routing mouse presses to
 * controls. DrawProbe and PressProbe write each call they receive (release, update, draw,
 * deletion, a press with its point) into a vector the fixture owns, so each test compares an exact
 * event sequence. Put hands a new probe to the manager and keeps only the observer it returns,
 * which is null when the manager refuses. The checks show that a refused new object is deleted at
 * once, Clear releases and then deletes in layer order, and a queued removal is carried out only
 * by the manager that holds the object.
 */
#include "objects/ObjectManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "controls/Control.h"
#include "input/InputManager.h"
#include "objects/Object.h"
#include "settings/SettingManager.h"

namespace {

// Writes what happens to it into a log shared by the test.
class DrawProbe : public Objects::Object {
public:
  // The log is held by reference and must outlive the probe; the fixture's log is declared before
  // its manager, so it is destroyed after it.
  DrawProbe(std::string probeName, std::vector<std::string>& log) : log(log) { name = std::move(probeName); }
  // Deletion is recorded here, whichever owner does it, so double deletions would show as repeated
  // lines.
  ~DrawProbe() override { log.push_back("delete " + name); }
  void Release() override { log.push_back("release " + name); }
  void Update() override {
    log.push_back("update " + name);
    // Lets a test act in the middle of the update pass.
    if (onUpdate) onUpdate(*this);
  }
  void Draw() override { log.push_back("draw " + name); }
  // What a picture that finished its fade does.
  void RemoveItself() { QueueRemoval(); }

  std::function<void(DrawProbe&)> onUpdate;
  std::vector<std::string>& log;
};

class PressProbe : public Controls::Control {
public:
  // The control is a square of the given size, with its top-left corner at (left, top).
  PressProbe(std::string probeName, float left, float top, int size, std::vector<std::string>& log) : log(log) {
    name = std::move(probeName);
    x = left;
    y = top;
    width = height = size;
  }
  int GetWidth() const override { return width; }
  int GetHeight() const override { return height; }
  // The point is logged as received, so a test can tell which control got which press.
  void OnLButtonDown(const Input::Point& p) override {
    log.push_back(name + " pressed at " + std::to_string(p.x) + "," + std::to_string(p.y));
  }
  std::vector<std::string>& log;
};

class ObjectManagerTest : public testing::Test {
protected:
  std::unique_ptr<DrawProbe> Make(const std::string& probeName) { return std::make_unique<DrawProbe>(probeName, log); }
  // Hands a new probe to the manager; the observer it gives back.
  DrawProbe* Put(const std::string& probeName, int layer) {
    // The static_cast is valid because Make always builds a DrawProbe; a null result means the
    // manager refused and deleted it.
    return static_cast<DrawProbe*>(manager.Add(Make(probeName), layer));
  }
  // Returns everything logged so far and leaves the log empty for the next check.
  std::vector<std::string> Take() { return std::exchange(log, {}); }

  // Shared by every probe of the test.
  std::vector<std::string> log;
  Objects::ObjectManager manager;
};

using Log = std::vector<std::string>;

}  // namespace

// Each table name maps to its index. Any other name maps to 22, one past the last layer, including
// the empty name and names that differ only in letter case or digit width.
TEST(LayerTable, NamesGiveTheirLayerAndAnythingElseTheCount) {
  struct Case {
    const char* name;
    int layer;
  };
  const Case cases[] = {
      {"背景下", 0},    {"立ち絵４", 13}, {"UI", 20},   {"最前面", 21}, {"エフェクトフェイス", 19},
      {"", 22},        {"背景", 22},     {"立ち絵1", 22}, {"ui", 22},
  };
  for (const Case& c : cases) EXPECT_EQ(Objects::ObjectManager::GetLayerIndex(c.name), c.layer) << c.layer;
  // Every entry of the table round-trips to its own index.
  for (int layer = 0; layer < Objects::LayerCount; ++layer)
    EXPECT_EQ(Objects::ObjectManager::GetLayerIndex(Objects::kLayerTable[layer]), layer);
}

TEST(LayerTable, PositionsComeFromTheSettingsAndTheUILayerHasNone) {
  Setting::SettingManager settings;
  settings.position.backgroundLower = {1, 2};
  settings.position.effectFace = {19, 190};
  settings.position.mostfront = {21, 210};
  // Reads the position for a layer from the settings set above.
  auto at = [](int layer) {
    const Setting::SettingPoint p = Objects::ObjectManager::GetLayerPosition(layer);
    return std::pair{p.x, p.y};
  };
  EXPECT_EQ(at(0), std::pair(1, 2));
  EXPECT_EQ(at(19), std::pair(19, 190));
  EXPECT_EQ(at(21), std::pair(21, 210));
  // The UI layer gives (0, 0), as do the out-of-range layers 22 and -1.
  EXPECT_EQ(at(20), std::pair(0, 0));
  EXPECT_EQ(at(22), std::pair(0, 0));
  EXPECT_EQ(at(-1), std::pair(0, 0));
}

// Within a layer the most recently added match wins; across layers the lowest layer wins.
TEST_F(ObjectManagerTest, FindGivesTheLastOfANameInTheLowestLayerHoldingIt) {
  Put("a", 5);
  DrawProbe* later = Put("a", 5);
  EXPECT_EQ(manager.FindInLayer(5, "a"), later);
  EXPECT_EQ(manager.Find("a"), later);
  DrawProbe* lower = Put("a", 2);
  EXPECT_EQ(manager.Find("a"), lower);
  EXPECT_EQ(manager.Find("b"), nullptr);
  // Layer 22 is out of range, so the search there finds nothing.
  EXPECT_EQ(manager.FindInLayer(22, "a"), nullptr);
}

// One owner: an object handed over again stays in its one layer, and a layer holds it once.
TEST_F(ObjectManagerTest, AnObjectLivesInOneLayerAndARefusedOneIsDeleted) {
  DrawProbe* probe = Put("p", 3);
  EXPECT_EQ(probe->layer, 3);
  // An object the manager already holds is refused with null but not deleted: the only deletion
  // logged below is the fresh probe "outside".
  EXPECT_EQ(manager.Add(std::unique_ptr<Objects::Object>(probe), 3), nullptr);
  EXPECT_EQ(manager.Add(std::unique_ptr<Objects::Object>(probe), 4), nullptr);
  EXPECT_EQ(manager.layers[3].size(), 1u);
  EXPECT_TRUE(manager.layers[4].empty());
  EXPECT_EQ(probe->layer, 3);
  // A null object is refused without effect.
  EXPECT_EQ(manager.Add(nullptr, 3), nullptr);
  // Layer 22 is out of range, so the new probe is refused and deleted at once.
  EXPECT_EQ(Put("outside", 22), nullptr);
  EXPECT_EQ(Take(), (Log{"delete outside"}));

  // Moving between layers is taking it out, then handing it over.
  EXPECT_EQ(manager.Add(manager.RemoveFromLayer(probe, 3), 4), probe);
  // Removing from a layer that no longer holds the object gives null.
  EXPECT_EQ(manager.RemoveFromLayer(probe, 3), nullptr);
  EXPECT_EQ(probe->layer, 4);
  EXPECT_TRUE(manager.layers[3].empty());
  manager.Clear();
  // Clear calls Release before deleting each object.
  EXPECT_EQ(Take(), (Log{"release p", "delete p"}));
}

TEST_F(ObjectManagerTest, ARemovalQueuedInTheUpdatePassHappensAfterItAndTheObjectIsStillUpdated) {
  DrawProbe* early = Put("early", 0);
  Put("other", 1);
  DrawProbe* late = Put("late", 7);
  // The probe in layer 0 queues the removal of the probe in layer 7 before that one's update has
  // run.
  early->onUpdate = [late](DrawProbe&) { late->RemoveItself(); };
  manager.UpdateAll();
  // The queued object still gets its update in the same pass and is deleted after all updates.
  EXPECT_EQ(Take(), (Log{"update early", "update other", "update late", "delete late"}));
  EXPECT_EQ(manager.Find("late"), nullptr);
  early->onUpdate = nullptr;
  manager.UpdateAll();
  EXPECT_EQ(Take(), (Log{"update early", "update other"}));
}

TEST_F(ObjectManagerTest, DrawingSkipsInvisibleObjectsAndBelowUIStopsUnderTheUILayer) {
  Put("ui", Objects::UI);
  Put("back", 0);
  DrawProbe* hidden = Put("hidden", 0);
  DrawProbe* front = Put("front", Objects::Mostfront);
  hidden->visible = 0;
  front->visible = 2;  // only exactly 1 is drawn
  manager.DrawAll();
  // The hidden probe (visible 0) and the front one (visible 2) are skipped; layer 0 draws before
  // layer 20.
  EXPECT_EQ(Take(), (Log{"draw back", "draw ui"}));
  front->visible = 1;
  // With front now visible, layer 21 is still left out, and so is the UI layer itself.
  manager.DrawBelowUI();
  EXPECT_EQ(Take(), (Log{"draw back"}));
}

// A picture of another stage or of a layout that finishes its fade must not be deleted
// by the stage that happens to be current.
TEST_F(ObjectManagerTest, RemovalGoesToTheManagerHoldingTheObjectAndDeletesOnlyWhatItHolds) {
  Objects::ObjectManager other;
  auto* theirs = static_cast<DrawProbe*>(other.Add(Make("theirs"), 0));
  std::unique_ptr<DrawProbe> free = Make("free");
  theirs->RemoveItself();
  free->RemoveItself();
  // This manager does not hold the object, so its update pass neither deletes nor touches it.
  manager.QueueRemove(theirs);  // queued by mistake in the wrong manager
  manager.UpdateAll();
  EXPECT_EQ(Take(), Log{});
  EXPECT_EQ(other.Find("theirs"), theirs);
  // The holding manager updates the object and then carries out its own queued removal.
  other.UpdateAll();
  EXPECT_EQ(Take(), (Log{"update theirs", "delete theirs"}));

  // Taken over by the caller after it was queued: it stays the caller's.
  DrawProbe* queued = Put("taken", 2);
  queued->RemoveItself();
  // Taking the object out after its removal was queued detaches it from the manager and withdraws
  // it from the queue.
  std::unique_ptr<Objects::Object> taken = manager.RemoveFromLayer(queued, 2);
  EXPECT_EQ(taken.get(), queued);
  EXPECT_EQ(taken->GetManager(), nullptr);
  manager.FlushRemovals();
  EXPECT_EQ(Take(), Log{});
  taken.reset();
  free.reset();
  // The caller's pointers delete their objects only now, in the order they are reset.
  EXPECT_EQ(Take(), (Log{"delete taken", "delete free"}));
}

TEST_F(ObjectManagerTest, AnObjectIsNeverDeletedTwice) {
  DrawProbe* queued = Put("queued", 1);
  // Already held in layer 1, so it is refused for layer 2 and kept.
  EXPECT_EQ(manager.Add(std::unique_ptr<Objects::Object>(queued), 2), nullptr);
  queued->RemoveItself();
  // Queuing the same object twice still deletes it once.
  queued->RemoveItself();
  manager.FlushRemovals();
  EXPECT_EQ(Take(), (Log{"delete queued"}));

  // Queued outside the update pass, then cleared: Clear deletes it and the queue forgets it.
  DrawProbe* cleared = Put("cleared", 1);
  cleared->RemoveItself();
  // Clear deletes the queued object, and the flush after it does not touch the freed object.
  manager.Clear();
  manager.FlushRemovals();
  EXPECT_EQ(Take(), (Log{"release cleared", "delete cleared"}));

  // Deleted through an observer while held: its layer lets go of it and the queue forgets it.
  DrawProbe* deleted = Put("deleted", 4);
  deleted->RemoveItself();
  // Deleting through the observer takes the object out of its layer, and the update pass after it
  // finds nothing queued. The single delete line comes from this delete itself.
  delete deleted;
  EXPECT_TRUE(manager.layers[4].empty());
  manager.UpdateAll();
  EXPECT_EQ(Take(), (Log{"delete deleted"}));
}

TEST_F(ObjectManagerTest, ClearReleasesLayerByLayerAndShutdownEndsTheStage) {
  Put("b", 9);
  Put("a", 0);
  Put("c", 9);
  manager.Clear();
  // Layers are cleared from the lowest up; within layer 9, b goes before c in the order they were
  // added.
  EXPECT_EQ(Take(), (Log{"release a", "delete a", "release b", "delete b", "release c", "delete c"}));
  // Clear keeps all 22 layers for reuse.
  EXPECT_EQ(manager.layers.size(), 22u);

  Put("d", 3);
  // Shutdown releases what is held and then drops every layer.
  manager.Shutdown();
  EXPECT_EQ(Take(), (Log{"release d", "delete d"}));
  EXPECT_TRUE(manager.layers.empty());
  // After shutdown nothing is accepted, and a new object handed over is deleted.
  EXPECT_EQ(Put("late", 3), nullptr);
  EXPECT_EQ(Take(), (Log{"delete late"}));
  EXPECT_EQ(manager.Find("late"), nullptr);
  manager.Clear();
  manager.UpdateAll();
  manager.Shutdown();
  // Clear, UpdateAll and a second Shutdown after shutdown log nothing.
  EXPECT_EQ(Take(), Log{});
}

TEST_F(ObjectManagerTest, AnObjectOfAnotherStageIsRefusedUntilItLeavesThatOne) {
  Objects::ObjectManager other;
  Objects::Object* probe = other.Add(Make("p"), 0);
  // The object still belongs to the other manager, so it is refused but not deleted.
  EXPECT_EQ(manager.Add(std::unique_ptr<Objects::Object>(probe), 0), nullptr);
  EXPECT_EQ(manager.Find("p"), nullptr);
  EXPECT_EQ(other.Find("p"), probe);
  // Once removed from the other manager it is accepted here, and its manager pointer follows.
  EXPECT_EQ(manager.Add(other.RemoveFromLayer(probe, 0), 0), probe);
  EXPECT_EQ(manager.Find("p"), probe);
  EXPECT_EQ(probe->GetManager(), &manager);
}

TEST_F(ObjectManagerTest, APressGoesToTheFirstControlUnderTheCursorFrontLayerFirst) {
  // Overlapping at (20, 20): two in layer 20, one in layer 21 that covers less.
  manager.Add(std::make_unique<PressProbe>("ui-first", 0, 0, 40, log), Objects::UI);
  manager.Add(std::make_unique<PressProbe>("ui-second", 10, 10, 40, log), Objects::UI);
  // The fractional corner counts from 15, so this probe covers 15 to 24 on each axis. That is why
  // (15, 15) and (24, 24) reach it and (25, 25) does not.
  manager.Add(std::make_unique<PressProbe>("front", 15.9f, 15.9f, 10, log), Objects::Mostfront);
  auto hidden = std::make_unique<PressProbe>("hidden", 100, 100, 10, log);
  hidden->visible = 0;
  hidden->alpha = 0;
  // Neither visible 0 nor alpha 0 keeps a control from receiving presses, as the (100, 100) case
  // shows.
  manager.Add(std::move(hidden), 0);
  manager.Add(std::make_unique<PressProbe>("edge", -0.5f, 200, 10, log), 0);

  const struct {
    Input::Point at;
    const char* receiver;
  } cases[] = {
      {{20, 20}, "front"},    {{15, 15}, "front"}, {{24, 24}, "front"},  {{25, 25}, "ui-first"},
      {{14, 14}, "ui-first"}, {{45, 45}, "ui-second"}, {{100, 100}, "hidden"}, {{0, 200}, "edge"},
      {{10, 200}, nullptr},   {{40, 5}, nullptr},
  };
  for (const auto& c : cases) {
    manager.OnLButtonDown(c.at);
    const std::string at = std::to_string(c.at.x) + "," + std::to_string(c.at.y);
    // In layer 20 the earlier control wins where two overlap. Right edges are exclusive: ui-first
    // spans 0 to 39, so (40, 5) reaches nothing.
    EXPECT_EQ(Take(), c.receiver ? Log{std::string(c.receiver) + " pressed at " + at} : Log{}) << at;
  }
}

TEST(ObjectManagerInput, EveryLiveManagerListensUntilItShutsDown) {
  Input::InputManager input;
  // Counts the manager across both the mouse and the keyboard listener lists.
  auto count = [&input](const Objects::ObjectManager& m) {
    return std::count(input.mouseListeners.begin(), input.mouseListeners.end(), &m) +
           std::count(input.keyboardListeners.begin(), input.keyboardListeners.end(), &m);
  };
  auto first = std::make_unique<Objects::ObjectManager>();
  Objects::ObjectManager second;
  // Each live manager is registered in the listener lists from construction.
  EXPECT_EQ(count(*first), 2);
  EXPECT_EQ(count(second), 2);
  first->Shutdown();
  EXPECT_EQ(count(*first), 0);
  // Kept as a listener pointer, so it can be compared after the manager is destroyed without being
  // dereferenced.
  const Input::IMouseListener* gone = first.get();
  first.reset();
  EXPECT_EQ(std::count(input.mouseListeners.begin(), input.mouseListeners.end(), gone), 0);
  EXPECT_EQ(count(second), 2);
}
