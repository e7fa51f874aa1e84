#pragma once
#include <array>

#include "scenes/save/QuickLoadPlayData.h"
#include "scenes/save/SlotControl.h"

namespace Scenes {

// A quick-load row of the product: its own places on the sheet for the date and the
// number, and the route and scenario title of the save as pictures.
class WVTQuickLoadPlayData : public QuickLoadPlayData {
public:
  static constexpr int kDateDigitX = 636;
  static constexpr int kNumberDigitX = 768;
  static constexpr int kDigitStep = 12;
  static constexpr GlyphPosition kBlankGlyph{756, 36};
  static constexpr int kGlyphRow = 36;
  // Routes 1 to 3, then every other route and the empty entry.
  static constexpr std::array<GlyphPosition, 4> kRouteGlyphs{{{716, 52}, {748, 52}, {780, 52}, {812, 52}}};
  // Days 1 to 6, then day 0, every other day and the empty entry.
  static constexpr std::array<GlyphPosition, 7> kDayGlyphs{
      {{556, 36}, {556, 48}, {556, 60}, {556, 72}, {556, 84}, {556, 96}, {556, 108}}};

  // The hovered and the normal row of glyphs are the same places.
  void SetDigitGlyph(Objects::Object* object, int digit) override;
  void Refresh() override;
  virtual void SetNumberGlyph(Objects::Object* object, int digit);

  int day = 0;
  int route = 0;
};

}  // namespace Scenes
