#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "scenes/save/SlotControl.h"

namespace Scenes {

// One panel of the save and load screens: the slot's number, the date of its save as
// image digits, its thumbnail and the mark of the newest save. The game layer derives its
// own panel, sets the fields and calls Refresh; a click on the panel fires Click.
class PlayDataParts : public SlotControl {
public:
  static constexpr const char* kLayoutName = "Save_Box";
  static constexpr int kBlank = -1;
  // Digits 0 to 9, then the blank.
  static constexpr std::array<GlyphPosition, 11> kDateGlyphs{{{172, 648},
                                                              {180, 648},
                                                              {188, 648},
                                                              {196, 648},
                                                              {204, 648},
                                                              {212, 648},
                                                              {220, 648},
                                                              {228, 648},
                                                              {236, 648},
                                                              {244, 648},
                                                              {252, 648}}};
  static constexpr std::array<GlyphPosition, 10> kNumberGlyphs{
      {{172, 660}, {184, 660}, {196, 660}, {208, 660}, {220, 660}, {232, 660}, {244, 660}, {256, 660}, {268, 660}, {280, 660}}};

  PlayDataParts() : SlotControl(kLayoutName) {}

  virtual void Serialize() {}
  // Shows the fields: date, number, new mark and thumbnail.
  void Refresh() override;

  // The click sound, unless a slot shown empty is clicked to be loaded.
  void OnLButtonUp(const Input::Point& position) override;
  void OnMouseMove(const Input::Point& position) override;

  // -1 shows the blank, 0 to 9 the digit; any other value and an object that is not a
  // board leave it as it is.
  static void SetDigitGlyph(Objects::Object* object, int digit);
  // "YYYYMMDDhhmm" in local time; empty when the time has no local date.
  static std::string FormatSaveTime(std::int64_t time);
  // The twelve digits of a save time; empty unless the text is exactly twelve digits.
  static std::string SaveTimeDigits(std::int64_t time);
  std::string GetThumbnailName() const { return thumbnailName; }

  int loadMode = 0;
  int slotIndex = 0;
  std::int64_t saveTime = 0;
  // The slot is shown without a save: no date, and nothing to load. Any time is a save's
  // date, 0 included (a machine whose clock was reset).
  bool isEmpty = true;
  int isNew = 0;
  std::string thumbnailName;

private:
  void ShowThumbnail();
  bool InsideHitArea(const Input::Point& position) const;
};

}  // namespace Scenes
