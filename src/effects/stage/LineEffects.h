#pragma once
#include <array>
#include <memory>
#include <vector>

#include "effects/Effect.h"
#include "objects/Layer.h"

namespace Effects {

// "カメラフラッシュ": three flashes one after another, each growing to twice its size
// while it brightens and dims; the effect finishes when the third is done.
class CameraEffect : public Effect {
public:
  enum FlashState : int { Brightening = 0, Dimming = 1, Waiting = 2, Done = 3 };
  struct Flash {
    Drawing::TextureBoard* board = nullptr;
    int x = 0;
    int y = 0;
    float scale = 0.1f;
    float maxScale = 2.0f;
    float alpha = 0.0f;
    int delay = 0;
    int state = Waiting;
  };

  ~CameraEffect() override { CameraEffect::Release(); }

  void Initialize() override;
  void Release() override;
  void Update() override;
  using Effect::Draw;
  void Draw() override;
  int IsFinished() override;
  int GetLayer() const override { return Objects::EffectUpper; }

  std::array<std::unique_ptr<Flash>, 3> flashes;

private:
  static void Step(Flash& flash);
};

// "テレビ画面": a flickering monitor texture with a rolling scan line over the picture,
// above the faces unless the argument is "フェイスなし".
class TVEffect : public Effect {
public:
  struct Tile {
    Drawing::TextureBoard* board = nullptr;
    int counter = 0;
  };

  ~TVEffect() override { TVEffect::Release(); }

  void Initialize() override;
  void Release() override;
  void Update() override;
  using Effect::Draw;
  void Draw() override;
  int IsFinished() override { return 0; }
  int GetLayer() const override { return layerChosen; }

  std::vector<std::unique_ptr<Tile>> tiles;
  Drawing::TextureBoard* scanLine = nullptr;

private:
  int layerChosen = Objects::EffectFace;
};

// "集中線": three full-screen speed-line pictures shown in turn, four frames each.
class CenterLineEffect : public Effect {
public:
  ~CenterLineEffect() override { CenterLineEffect::Release(); }

  void Initialize() override;
  void Release() override;
  void Update() override;
  using Effect::Draw;
  void Draw() override;
  int IsFinished() override { return 0; }
  int GetLayer() const override { return Objects::BackgroundLower; }

  std::array<Drawing::TextureBoard*, 3> boards{};
  int cycleFrame = 0;
};

// "疾走": fifty dash lines streaking from left to right behind the characters.
class RunEffect : public Effect {
public:
  enum LineState : int { Waiting = 0, Moving = 1 };
  struct Line {
    Drawing::TextureBoard* board = nullptr;
    // The line's centre.
    int x = 0;
    int y = 0;
    float speedX = 45.0f;
    float speedY = 0.0f;
    int delay = 0;
    int state = Waiting;
  };

  ~RunEffect() override { RunEffect::Release(); }

  void Initialize() override;
  void Release() override;
  void Update() override;
  using Effect::Draw;
  void Draw() override;
  int IsFinished() override { return 0; }
  int GetLayer() const override { return Objects::EffectLower; }

  std::vector<std::unique_ptr<Line>> lines;
};

}  // namespace Effects
