#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "effects/EffectManager.h"
#include "graphics/GraphicsTestBase.h"

namespace Objects {
class BoardObject;
class Character;
class ObjectManager;
}

// The fixture of the effects: a full 1024 x 576 game with a red background on the bottom
// layer (`Paint` gives it another colour), the effects' random numbers seeded and
// pictures written into the texture folder on demand. Effects
// are made by name and put on their layer as the effect command does (`Add`, `AddAt`);
// frames run in the play screen's order: the stage, the removal of finished effects, the
// drawing (`Step` leaves the drawing out). A suite derives from it and adds only what is
// its own.
class StageEffectTest : public GraphicsTestBase {
protected:
  static constexpr int kWidth = 1024;
  static constexpr int kHeight = 576;
  static constexpr std::uint32_t kRed = 0xFFFF0000u;

  void SetUp() override;
  // The background's colour (ARGB) from now on.
  void Paint(std::uint32_t argb);
  // A board of one colour (ARGB) on a layer of the stage.
  Objects::BoardObject* AddBoard(int layer, int x, int y, int width, int height, std::uint32_t argb);
  // A character without pictures, fully shown, on a layer of the stage.
  Objects::Character* AddCharacter(int layer, const std::string& name, int x, int y);

  // A flat picture (ARGB) at texture folder + relative path ("Effect/雨/rain02.png").
  void WritePicture(const std::string& relative, int width, int height, std::uint32_t argb) const;
  // "Animation/<name>.frm" over a picture of the same name, two 64 x 64 cells of one
  // colour each showing 100 ms.
  void WriteAnimation(const std::string& name, std::uint32_t argb) const;

  Effects::Effect* Add(const std::string& name, const std::string& argument = "");
  // At a position word of the effect command ("left", "center", ...).
  Effects::Effect* AddAt(const std::string& name, const std::string& position, const std::string& argument = "");
  // One frame without drawing.
  void Step();
  // Updates the stage `count` times, then draws it; the screen's pixels.
  std::vector<std::uint8_t> Frames(int count = 1);
  // True while the stage still holds the effect.
  bool OnStage(const Effects::Effect* effect) const;
  // True while a layer holds an object of that name.
  bool Holds(int layer, const std::string& name) const;

  static bool Near(int a, int b, int slack = 3) { return a - b <= slack && b - a <= slack; }

  Effects::EffectManager* effects = nullptr;
  Objects::ObjectManager* stage = nullptr;

private:
  Objects::BoardObject* background = nullptr;
};
