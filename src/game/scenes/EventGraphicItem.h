#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "controls/Control.h"

namespace Controls {
class Button;
class RegionButton;
}  // namespace Controls
namespace Objects {
class BoardObject;
}

namespace Scenes {

// One thumbnail of the gallery: relays the click of its button, which stands in the
// layout in place of the layout's own, as its own click. It is neither drawn nor
// hit-tested itself; the layout owns its button and its new mark.
class EventGraphicItem : public Controls::Control {
public:
  // Four corners, x then y, in game coordinates.
  using Area = std::array<int, 8>;

  void Initialize() override {}
  void Update() override {}
  using Object::Draw;
  void Draw(const Platform::Matrix*) override {}
  // Forgets the button and the mark without deleting them.
  void Release() override;

  // A button copied from the layout's, hit only inside the quadrilateral and zooming on
  // a click, which this item relays; the caller puts it in the layout.
  std::unique_ptr<Controls::RegionButton> Setup(const Area& area, const std::vector<std::string>& flags,
                                                const Controls::Button& layoutButton, Objects::BoardObject* mark);
  void OnButtonClick(Controls::Control* control);

  Controls::RegionButton* button = nullptr;
  Objects::BoardObject* newMark = nullptr;
  std::vector<std::string> requiredFlags;
};

}  // namespace Scenes
