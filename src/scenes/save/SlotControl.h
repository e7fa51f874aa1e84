#pragma once
#include <string>

#include "controls/Control.h"
#include "objects/LayoutObject.h"

namespace Scenes {

// A place on a glyph sheet.
struct GlyphPosition {
  int x = 0;
  int y = 0;
};

// What the save-slot panel and the quick-load entry share: a control drawn from a layout
// of its own at its position, whose glyphs are cut from a sheet by moving a board's
// source rectangle, and which shows its fields again on Refresh.
class SlotControl : public Controls::Control {
public:
  // How opaque a slot that could not be read is drawn over the screen.
  static constexpr int kGreyedAlpha = 96;

  explicit SlotControl(const char* layoutName) : layoutName(layoutName) {}
  ~SlotControl() override;

  // Loads the layout and shows the fields.
  void Initialize() override;
  void Release() override;
  void Update() override;
  void Draw(const Platform::Matrix*) override {}
  void Draw() override;
  virtual void Refresh() = 0;

  Objects::LayoutObject layout;
  // The slot could not be read (another program holds the save database): it is drawn
  // greyed, neither as empty nor as a save.
  bool unread = false;

protected:
  // Moves the board's source rectangle to the glyph, keeping its size; an object that is
  // not a board stays as it is.
  static void MoveGlyph(Objects::Object* object, const GlyphPosition& glyph);
  // The new mark opaque and shown, or clear and hidden.
  void ShowNewMark(int isNew);
  // Shown unless the slot could not be read: for the pictures in which an empty slot says
  // so ("NO DATA"), which a slot not read must not.
  void ShowUnlessUnread(Objects::Object* object) const;
  // Left and top edges inside, right and bottom outside.
  static bool InsideRect(const Input::Point& position, int left, int top, int width, int height);

private:
  const char* layoutName;
};

}  // namespace Scenes
