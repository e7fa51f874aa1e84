/*
 * Builds a RegionButton from a copy of a layout button's name, place, pictures and sound, limited
 * to a quadrilateral, and hands it to the caller while keeping a pointer to it. A click on that
 * button reaches OnButtonClick, which fires this item's own Click to the handlers added to the
 * item. Release only drops the pointers.
 */
#include "game/scenes/EventGraphicItem.h"

#include "controls/RegionButton.h"
#include "objects/BoardObject.h"
#include "util/Delegate.h"

namespace Scenes {

void EventGraphicItem::Release() {
  button = nullptr;
  newMark = nullptr;
}

std::unique_ptr<Controls::RegionButton> EventGraphicItem::Setup(const Area& area, const std::vector<std::string>& flags,
                                                                const Controls::Button& layoutButton,
                                                                Objects::BoardObject* mark) {
  newMark = mark;
  requiredFlags = flags;
  auto made = std::make_unique<Controls::RegionButton>();
  made->name = layoutButton.name;
  made->x = layoutButton.x;
  made->y = layoutButton.y;
  made->imageFile = layoutButton.imageFile;
  made->clickSound = layoutButton.clickSound;
  made->normalRect = layoutButton.normalRect;
  made->hoverRect = layoutButton.hoverRect;
  made->pressedRect = layoutButton.pressedRect;
  made->disabledRect = layoutButton.disabledRect;
  // The button is initialized before its region and visibility are set.
  made->Initialize();
  for (std::size_t corner = 0; corner < area.size(); corner += 2)
    made->baseRegion.corners.push_back({area[corner], area[corner + 1]});
  made->visible = 1;
  made->alpha = 255;
  made->clickEffect = Controls::Button::kZoomEffect;
  made->AddHandler(Controls::Click,
                   new Utility::Delegate<EventGraphicItem, Controls::Control>(this, &EventGraphicItem::OnButtonClick));
  name = layoutButton.name;
  // The pointer stays valid only while the owner of the returned button keeps it.
  button = made.get();
  return made;
}

void EventGraphicItem::OnButtonClick(Controls::Control*) { FireEvent(Controls::Click); }

}  // namespace Scenes
