#pragma once
#include <memory>

#include "controls/Button.h"
#include "controls/PolygonRegion.h"

namespace Controls {

// A button whose hit area is a polygon: `baseRegion` while it rests, and `activeRegion`,
// when there is one, once the cursor is on it. Its creator copies a layout button into
// it, initialises it and attaches the regions.
class RegionButton : public Button {
public:
  RegionButton() = default;

  // No opacity test.
  int HitTest(const Input::Point& position) override;

  PolygonRegion baseRegion;
  std::unique_ptr<PolygonRegion> activeRegion;
};

}  // namespace Controls
