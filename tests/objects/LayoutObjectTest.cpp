/*
 * Tests the layout object that reads a layout file into an ordered list of named children and
 * passes drawing and input on to them. Load reads the named file from the layout folder and
 * creates boards, accessories, buttons and scrollbars in file order. When the file cannot be read
 * whole, it adds nothing and logs the path. Insert and Find work by name on that list, the order
 * in which events are passed on depends on their kind, and Draw hands each child an alpha based on
 * its visibility and ownAlpha flag. Probe records what it receives so that order and alpha can be
 * checked.
 */
#include "objects/LayoutObject.h"

#include <memory>
#include <string>
#include <vector>

#include "controls/Accessory.h"
#include "controls/Button.h"
#include "controls/Scrollbar.h"
#include "graphics/GraphicsTestBase.h"
#include "io/FileManager.h"
#include "objects/BoardObject.h"
#include "support/ContentFixtures.h"
#include "support/TestFolder.h"
#include "util/TextUtility.h"

namespace {

using Objects::LayoutObject;

// Records the events it receives and the alpha it is drawn with.
class Probe : public Objects::Object, public Input::IMouseListener, public Input::IKeyboardListener {
public:
  explicit Probe(std::vector<std::string>& log) : log(log) {}
  void OnLButtonDown(const Input::Point&) override { log.push_back(name + " press"); }
  void OnLButtonUp(const Input::Point&) override { log.push_back(name + " release"); }
  void OnRButtonDown(const Input::Point&) override { log.push_back(name + " right press"); }
  void OnRButtonUp(const Input::Point&) override { log.push_back(name + " right release"); }
  void OnWheel(std::int32_t) override { log.push_back(name + " wheel"); }
  void OnMouseMove(const Input::Point&) override { log.push_back(name + " move"); }
  void OnKeyDown(std::int32_t) override { log.push_back(name + " key down"); }
  void OnKeyUp(std::int32_t) override { log.push_back(name + " key up"); }
  // Records the alpha field as it stands when drawn, so the test sees what the layout wrote into
  // it.
  void Draw(const Platform::Matrix*) override { drawnAlpha = alpha; }

  // A log owned by the fixture and shared by every probe, so events from all children interleave
  // in one order.
  std::vector<std::string>& log;
  int drawnAlpha = -1;
};

// The children's names in list order, used to check placement and ordering.
std::vector<std::string> Names(const LayoutObject& layout) {
  std::vector<std::string> names;
  for (const auto& child : layout.children) names.push_back(child->name);
  return names;
}

// The layouts of tests/fixtures/content.
class LayoutObjectTest : public GraphicsTestBase {
protected:
  void SetUp() override {
    Start(160, 120);
    TestSupport::InstallContentFixtures();
    // Full alpha, so children that take the layout's alpha draw at 255.
    layout.alpha = 255;
    ClearLog();
  }
  // Layout files are looked up in the layout folder under the name plus the .qzlay extension.
  std::string LayoutPath(const std::string& name) const {
    return IO::FileManager::GetInstance()->GetPath(IO::Layout) + name + ".qzlay";
  }
  Probe* AddProbe(const std::string& probeName) {
    auto probe = std::make_unique<Probe>(events);
    Probe* added = probe.get();
    // An empty predecessor name appends the probe at the end.
    layout.Insert(probeName, std::move(probe), "");
    return added;
  }

  std::vector<std::string> events;
  LayoutObject layout;
};

}  // namespace

TEST_F(LayoutObjectTest, TheExampleFileIsTheBoardItDescribesDrawnPixelExact) {
  const std::string bytes = TestSupport::ReadBytes(Utility::ToUtf8(LayoutPath("example")));
  // The exact bytes of the file are pinned, so the drawing checks below rest on a known file.
  EXPECT_EQ(bytes, std::string("\x01\x00\x00\x00\x00\x00\x00\x00\x0A\x00\x00\x00\x14\x00\x00\x00"
                               "\x05\x00\x00\x00" "board" "\x02\x00\x00\x00" "bg" "\x05\x00\x00\x00" "a.png"
                               "\x00\x00\x00\x00\x00\x00\x00\x00\x64\x00\x00\x00\x32\x00\x00\x00",
                               56));
  layout.Load("example");
  ASSERT_EQ(layout.children.size(), 1u);
  auto* board = dynamic_cast<Objects::BoardObject*>(layout.children[0].get());
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->name, "bg");
  // The image path gains the UI folder prefix.
  EXPECT_EQ(board->image, "UI\\a.png");
  EXPECT_EQ(board->rect.width, 100);
  EXPECT_EQ(board->rect.height, 50);

  // Texel (x, y) of a.png is (2x, 4y, 77); the layout adds its own position.
  layout.x = 5;
  DrawFrame([&] { layout.Draw(); });
  const auto screen = ReadTarget();
  struct Case {
    int x, y, r, g, b;
  } cases[] = {{15, 20, 0, 0, 77}, {114, 69, 198, 196, 77}, {64, 30, 98, 40, 77}, {14, 20, 255, 255, 255},
               {115, 20, 255, 255, 255}, {15, 70, 255, 255, 255}};
  // (114, 69) is texel (99, 49): 2 * 99 = 198 and 4 * 49 = 196. (64, 30) is texel (49, 10), giving
  // 98 and 40, and one pixel past each edge stays white.
  for (const Case& c : cases) {
    const Rgba pixel = TargetAt(screen, c.x, c.y);
    EXPECT_EQ(pixel.r, c.r) << c.x << "," << c.y;
    EXPECT_EQ(pixel.g, c.g) << c.x << "," << c.y;
    EXPECT_EQ(pixel.b, c.b) << c.x << "," << c.y;
  }
}

TEST_F(LayoutObjectTest, EveryKindOfElementIsPlacedInFileOrder) {
  layout.Load("stage");
  // Children are kept in the order of the file, one kind after another.
  EXPECT_EQ(Names(layout), (std::vector<std::string>{"bg", "star", "yes", "ok", "bar"}));
  EXPECT_NE(dynamic_cast<Objects::BoardObject*>(layout.Find("bg")), nullptr);
  auto* star = dynamic_cast<Controls::Accessory*>(layout.Find("star"));
  ASSERT_NE(star, nullptr);
  EXPECT_FLOAT_EQ(star->x, 110);
  // The placed x includes the accessory's offset of -10.
  EXPECT_FLOAT_EQ(star->offsetX, -10);
  // Initialized again once placed: its flight starts from where the layout put it.
  EXPECT_FLOAT_EQ(star->originX, 110);
  EXPECT_NE(dynamic_cast<Controls::Button*>(layout.Find("yes")), nullptr);
  EXPECT_FLOAT_EQ(layout.Find("yes")->y, 60);
  EXPECT_FLOAT_EQ(layout.Find("ok")->x, 30);
  EXPECT_NE(dynamic_cast<Controls::Scrollbar*>(layout.Find("bar")), nullptr);
  // Find matches names exactly, so case matters.
  EXPECT_EQ(layout.Find("Bar"), nullptr);
  // FindContaining returns the first child whose name contains the part; an empty part matches the
  // first child.
  EXPECT_EQ(layout.FindContaining("ta"), star);
  EXPECT_EQ(layout.FindContaining(""), layout.Find("bg"));
  EXPECT_EQ(layout.FindContaining("none"), nullptr);
  EXPECT_EQ(Log(), "");
}

TEST_F(LayoutObjectTest, ALabelRenamesButtonsOnly) {
  layout.Load("labels");
  EXPECT_EQ(Names(layout), (std::vector<std::string>{"yes", "ok", "bar"}));
  EXPECT_NE(dynamic_cast<Controls::Scrollbar*>(layout.children[2].get()), nullptr);
}

TEST_F(LayoutObjectTest, InsertPlacesAfterTheFirstChildOfThePredecessorsNameAndFindTakesTheFirst) {
  layout.Load("stage");
  Objects::Object* original = layout.Find("ok");
  // after-bg follows bg and after-last follows bar, while the empty predecessor and the unknown
  // name "missing" both append at the end.
  layout.Insert("after-last", std::make_unique<Objects::BoardObject>(), "bar");
  layout.Insert("ok", std::make_unique<Objects::BoardObject>(), "");
  layout.Insert("after-bg", std::make_unique<Objects::BoardObject>(), "bg");
  layout.Insert("no-such", std::make_unique<Objects::BoardObject>(), "missing");
  EXPECT_EQ(Names(layout), (std::vector<std::string>{"bg", "after-bg", "star", "yes", "ok", "bar", "after-last",
                                                     "ok", "no-such"}));
  // Find returns the first "ok", the one loaded from the file, not the later duplicate.
  EXPECT_EQ(layout.Find("ok"), original);
}

TEST_F(LayoutObjectTest, ResetAccessoriesLoopsEveryAnimationOfEveryAccessoryFromItsStart) {
  layout.Load("stage");
  auto* star = dynamic_cast<Controls::Accessory*>(layout.Find("star"));
  Objects::Animation& twinkle = *star->children[0];
  EXPECT_EQ(twinkle.visible, 0);
  // Mid-animation state that ResetAccessories has to clear.
  twinkle.frameIndex = 1;
  twinkle.ticks = 3;
  layout.ResetAccessories();
  // Reset makes the animation visible, looping, and back at frame 0 with no ticks.
  EXPECT_EQ(twinkle.visible, 1);
  EXPECT_EQ(twinkle.playMode, Objects::Loop);
  EXPECT_EQ(twinkle.frameIndex, 0);
  EXPECT_EQ(twinkle.ticks, 0);
}

TEST_F(LayoutObjectTest, ALayoutThatCannotBeReadWholeAddsNothingAndIsLogged) {
  AddProbe("kept");
  // Each of these files cannot be read whole, and the last one does not exist.
  for (const char* name : {"board-capital", "empty-file-part", "cut", "count-past-end", "count-huge",
                           "missing-object", "bad-object", "outside", "none"}) {
    ClearLog();
    const std::size_t boards = Boards().boards.size();
    layout.Load(name);
    EXPECT_EQ(Names(layout), std::vector<std::string>{"kept"}) << name;
    EXPECT_NE(Log().find("layout object initialize error(" + LayoutPath(name) + ")\r\n"), std::string::npos)
        << name << "\n" << Log();
    // A failed load leaves no board allocated.
    EXPECT_EQ(Boards().boards.size(), boards) << name;
  }
  // An empty file, "negative" and an empty name add nothing and log nothing.
  for (const char* name : {"empty", "negative", ""}) {
    ClearLog();
    layout.Load(name);
    EXPECT_EQ(Names(layout), std::vector<std::string>{"kept"}) << name;
    EXPECT_EQ(Log(), "") << name;
  }
}

TEST_F(LayoutObjectTest, APressGoesFirstToLastEveryOtherEventLastToFirstAndOnlyToListeners) {
  AddProbe("a");
  // A board that listens to nothing, placed between the probes, receives no events.
  layout.Insert("board", std::make_unique<Objects::BoardObject>(), "");
  AddProbe("b");
  // A press goes to a then b in list order; releases, right-button, wheel, move and key events go
  // b then a.
  layout.OnLButtonDown({1, 1});
  layout.OnLButtonUp({1, 1});
  layout.OnRButtonDown({1, 1});
  layout.OnRButtonUp({1, 1});
  layout.OnWheel(120);
  layout.OnMouseMove({1, 1});
  layout.OnKeyDown(28);
  layout.OnKeyUp(28);
  EXPECT_EQ(events, (std::vector<std::string>{"a press", "b press", "b release", "a release", "b right press",
                                              "a right press", "b right release", "a right release", "b wheel",
                                              "a wheel", "b move", "a move", "b key down", "a key down",
                                              "b key up", "a key up"}));
}

TEST_F(LayoutObjectTest, HiddenChildrenDrawAtZeroAndOthersTakeTheLayoutsAlphaUnlessTheyKeepTheirOwn) {
  struct Case {
    int ownAlpha, visible, drawn;
  } cases[] = {{1, 1, 100}, {0, 1, 255}, {1, 0, 0}, {0, 0, 0}};
  for (const Case& c : cases) {
    Probe* child = AddProbe("child");
    child->alpha = 100;
    child->ownAlpha = c.ownAlpha;
    child->visible = c.visible;
  }
  layout.Draw();
  for (std::size_t i = 0; i < layout.children.size(); ++i)
    EXPECT_EQ(static_cast<Probe&>(*layout.children[i]).drawnAlpha, cases[i].drawn) << i;
  // What was written stays: shown again, a child with its own alpha is still at 0.
  layout.children[2]->visible = 1;
  // The 0 written while the child was hidden stays in its alpha, so the child draws at 0 when
  // shown again.
  layout.Draw();
  EXPECT_EQ(static_cast<Probe&>(*layout.children[2]).drawnAlpha, 0);
}
