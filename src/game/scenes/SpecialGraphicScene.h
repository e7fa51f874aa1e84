#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/scenes/EventGraphicItem.h"
#include "scenes/Scene.h"

namespace Controls {
class Control;
}

namespace Scenes {

// The event-graphic gallery, an extras page: a thumbnail for every row of the game
// database's `special_eventgraphic`, locked until the row's flags are set, marked new
// until its graphic has been seen here; a click opens the graphic in the viewer.
class SpecialGraphicScene : public Scene {
public:
  static constexpr const char* kSceneName = "SpecialGraphicScene";
  static constexpr const char* kLayoutName = "SP_Graphic";
  static constexpr const char* kBackgroundName = "sp_graphic_bg";
  static constexpr const char* kViewerName = "EventGraphicScene";

  struct GalleryRow {
    std::string buttonName;
    std::string markName;
    // The system variable that records the graphic as seen, and the viewer's event.
    std::string graphicName;
    std::vector<std::string> requiredFlags;
    EventGraphicItem::Area area{};
  };

  static std::unique_ptr<Scene> Create();

  // Tables and flags are read here only.
  void Initialize() override;
  void Release() override;

  void OpenEventGraphic(Controls::Control* control);

  std::vector<std::unique_ptr<GalleryRow>> rows;
  std::vector<std::unique_ptr<EventGraphicItem>> items;

private:
  void LoadRows();
  void CreateItems();
  void CreateItem(const GalleryRow& row);
  static void ShowLockAndMark(EventGraphicItem& item, const GalleryRow& row);
};

}  // namespace Scenes
