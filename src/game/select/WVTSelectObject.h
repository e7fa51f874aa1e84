#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "effects/glitter/GlitterFlower.h"
#include "objects/SelectObject.h"
#include "util/IncrementCalculator.h"

namespace Drawing {
class TextureBoard;
}

namespace Objects {

// The product's choice list: a little bell animation plays first, then the boxes slide
// in from the right while the list fades in; the choice made bursts into sparkles at the
// cursor, and the list is finished once it has faded out and the last sparkle is gone.
class WVTSelectObject : public SelectObject {
public:
  static constexpr int kOpeningFrameCount = 18;
  static constexpr const char* kOpeningFrameFormat = "suzu0_%02d.png";
  static constexpr int kOpeningX = 120;
  static constexpr int kOpeningY = 120;
  // A frame advances once more than this many milliseconds have passed.
  static constexpr std::uint32_t kFramePeriod = 49;
  static constexpr float kSlideDistance = 500.0f;
  static constexpr int kSlideFrames = 25;
  static constexpr int kFadeStep = 10;
  // Below this alpha of the fading list the sparkles stop coming.
  static constexpr int kFlowerStopAlpha = 180;
  // Half a sparkle's cell: the burst is centred on the cursor.
  static constexpr int kFlowerOffset = 32;

  // Gives an opening frame's board back to the board manager.
  struct FrameRelease {
    void operator()(Drawing::TextureBoard* board) const;
  };
  using FrameBoard = std::unique_ptr<Drawing::TextureBoard, FrameRelease>;

  WVTSelectObject();
  ~WVTSelectObject() override;

  // Gives back the opening frames, then deletes the boxes; safe twice. The burst stays.
  void Release() override;
  using SelectObject::Draw;
  void Draw(const Platform::Matrix* parent) override;
  int UpdateFadeIn() override;
  int UpdateFadeOut() override;
  void OnDecided() override;
  // The highlight stays where the previous choice left it.
  void SetChoices(std::vector<std::string> choices) override;
  void LoadOpeningFrames();

  std::vector<FrameBoard> openingFrames;
  int frameIndex = 0;
  std::uint32_t frameTime = 0;
  Utility::IncrementCalculator slideCurve;
  // Slide steps left, counting down to -1.
  int slideCounter = 0;
  Effects::GlitterFlower glitterFlower;

private:
  void SlideStep();
  void SetFlowerAtRest();
};

}  // namespace Objects
