#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "effects/Handle.h"
#include "objects/Object.h"
#include "util/FactoryRegistry.h"

namespace Drawing {
class TextureBoard;
}

namespace Effects {

// Base of every effect: a stage object created by its registered name, placed on the layer
// its class reports, stepped once a frame and removed once it answers finished.
class Effect : public Objects::Object {
public:
  Effect() = default;
  ~Effect() override = default;

  int GetWidth() const override { return 0; }
  int GetHeight() const override { return 0; }
  // Called once, after the parameters are set.
  void Initialize() override = 0;
  // May run twice (by a removal, then by the destructor): every owned part is cleared
  // after it is freed.
  void Release() override = 0;
  void Update() override = 0;
  using Objects::Object::Draw;
  void Draw(const Platform::Matrix*) override {}
  void Draw() override = 0;
  virtual int IsFinished() = 0;
  virtual int GetLayer() const { return 0; }

  std::string GetArgument() const { return argument; }
  std::string GetPosition() const { return position; }

  std::int32_t anchorX = 0;
  std::int32_t anchorY = 0;
  std::string argument;
  std::string position;
};

// A new effect of one class with every field at its construction value.
using EffectFactory = std::unique_ptr<Effect> (*)();
using EffectRegistry = Utility::FactoryRegistry<EffectFactory>;
// Registers an effect class under its name while static objects are constructed:
//   ORVANE_REGISTER(Effects::EffectRegistrar, "花火", &Make<FireWorksEffect>);
using EffectRegistrar = Utility::Registrar<EffectFactory>;

template <class Kind>
std::unique_ptr<Effect> Make() {
  return std::make_unique<Kind>();
}

// A float alpha as a board's vertex alpha takes it: truncated, then held in 0 .. 255.
void SetBoardAlpha(Drawing::TextureBoard& board, float alpha);
std::uint8_t AlphaByte(float alpha);
// An effect picture: texture folder + "Effect\" + folder + file. Both separators reach
// the same file; empty when the path would leave the texture folder.
std::string EffectPicturePath(const std::string& folder, const std::string& file);

}  // namespace Effects
