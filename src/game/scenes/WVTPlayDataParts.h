#pragma once
#include <array>

#include "scenes/save/PlayDataParts.h"

namespace Scenes {

// A save-slot panel of the product: the engine's panel with the route and the scenario
// title of the save as pictures cut from the sheet.
class WVTPlayDataParts : public PlayDataParts {
public:
  // Routes 1 to 3, then every other route and the empty slot.
  static constexpr std::array<GlyphPosition, 4> kRouteGlyphs{{{540, 576}, {588, 576}, {636, 576}, {684, 576}}};
  // Days 1 to 6, then day 0, every other day and the empty slot.
  static constexpr std::array<GlyphPosition, 7> kDayGlyphs{
      {{172, 576}, {172, 588}, {172, 600}, {172, 612}, {172, 624}, {172, 636}, {324, 660}}};

  void Refresh() override;

  static GlyphPosition RouteGlyph(int route);
  static GlyphPosition DayGlyph(int day);

  int day = 0;
  int route = 0;
};

}  // namespace Scenes
