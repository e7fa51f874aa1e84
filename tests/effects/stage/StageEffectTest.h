#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "effects/EffectManager.h"
#include "graphics/GraphicsTestBase.h"

namespace Objects {
class BoardObject;
class ObjectManager;
}

// A full 1024 x 576 game with a red background on the bottom layer, the effects' random
// numbers seeded and pictures written into the texture folder on demand. Frames run in
// the play screen's order: the stage, the removal of finished effects, the drawing.
class StageEffectTest : public GraphicsTestBase {
protected:
  static constexpr std::uint32_t kRed = 0xFFFF0000u;

  void SetUp() override;

  // A flat picture (ARGB) at texture folder + relative path ("Effect/雨/rain02.png").
  void WritePicture(const std::string& relative, int width, int height, std::uint32_t argb) const;
  // "Animation/<name>.frm" over a picture of the same name, two 64 x 64 cells of one
  // colour each showing 100 ms.
  void WriteAnimation(const std::string& name, std::uint32_t argb) const;

  Effects::Effect* Add(const std::string& name, const std::string& argument = "");
  // Updates the stage `count` times, then draws it; the screen's pixels.
  std::vector<std::uint8_t> Frames(int count = 1);
  // True while the stage still holds the effect.
  bool OnStage(const Effects::Effect* effect) const;

  static bool Near(int a, int b, int slack = 3) { return a - b <= slack && b - a <= slack; }

  Effects::EffectManager* effects = nullptr;
  Objects::ObjectManager* stage = nullptr;
};
