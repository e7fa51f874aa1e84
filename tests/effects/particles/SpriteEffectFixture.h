#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "effects/Effect.h"
#include "graphics/GraphicsTestBase.h"
#include "objects/ObjectManager.h"
#include "platform/system/Clock.h"

// The particle and picture effects on a 1024 x 576 game, headless: a black stage under
// them, characters' layers at x 160, 464 and 768, a clock stepped 16 ms a frame, the effects' generator seeded, and flat-coloured
// pictures and one-colour sheets written into the texture folder by the test.
class SpriteEffectFixture : public GraphicsTestBase {
protected:
  static constexpr std::uint32_t kBlack = 0xFF000000u;
  static constexpr int kLeftLayerX = 160;
  static constexpr int kCentreLayerX = 464;
  static constexpr int kRightLayerX = 768;
  // The colours of the content WriteContent writes.
  static constexpr std::uint32_t kLoveUpFirst = 0xFFFF00FFu;   // koukan_up_ch01
  static constexpr std::uint32_t kLoveUpSecond = 0xFFFFFF00u;  // koukan_up_ch02
  static constexpr std::uint32_t kVirusPicture = 0xFF00FFFFu;
  static constexpr std::uint32_t kVirusTile = 0xFF0000A0u;
  static constexpr std::uint32_t kCatInner = 0xFFFF0000u;
  static constexpr std::uint32_t kCatBase = 0xFF00FF00u;
  static constexpr std::uint32_t kWolfInner = 0xFFFF8000u;
  static constexpr std::uint32_t kWolfBase = 0xFF0080FFu;
  static constexpr std::uint32_t kHeartMark = 0xFFFF0000u;
  static constexpr std::uint32_t kHeartGlow = 0xFF0000FFu;
  static constexpr std::uint32_t kFeather = 0xFFC8C800u;
  static constexpr std::uint32_t kGreenSparkle = 0xFF00FF00u;  // LoveUp01, LoveUp02, Virus01
  static constexpr std::uint32_t kBlueSparkle = 0xFF0000FFu;   // hoshi_black01

  void SetUp() override;
  // Every picture, sheet and sound of the affection, heart, virus and feather effects.
  void WriteContent() const;

  // An effect picture of one colour (ARGB) in "Effect/<folder>/<file>".
  void WritePicture(const std::string& folder, const std::string& file, int size, std::uint32_t argb) const;
  void WritePicture(const std::string& folder, const std::string& file, int width, int height,
                    std::uint32_t argb) const;
  // "Animation/<name>.frm" over a sheet of `frames` 64 x 64 cells of one colour, each
  // shown for 50 ms.
  void WriteSheet(const std::string& name, std::uint32_t argb, int frames = 4) const;
  // A short tone as "SE/<name>.ogg" of the sound folder.
  void WriteSound(const std::string& name) const;
  // The stage's background colour (ARGB).
  void Paint(std::uint32_t argb);

  // Created by name and put on its layer of the current stage, as the effect command does.
  Effects::Effect* Add(const std::string& name, const std::string& position, const std::string& argument);
  // The play screen's frame without drawing: the stage's update, then the removal of
  // finished effects; the clock moves on by one frame.
  void Frame();
  void Frames(int count);
  // Frames until the effect has left the stage (at most `limit`); the count.
  int FramesUntilGone(const Effects::Effect* effect, int limit = 400);
  bool OnStage(const Effects::Effect* effect) const;
  // The stage drawn, as pixels of the screen target.
  std::vector<std::uint8_t> Screen();

  Platform::FakeClock clock{1000};
  Objects::ObjectManager* stage = nullptr;

private:
  Objects::Object* background = nullptr;
};
