/*
 * Implements four fade exchanges, each run as an inner exchange between a Start and an End effect.
 * Start builds and stages the inner exchange, which fades until the screen is held, sets state 1
 * and clears the current exchange so the script goes on. End finds the inner exchange on the front
 * layer by name and calls its family's Request. The inner exchange then finishes, either at once
 * or after a second fade, and End reads finished each frame. The colour fades and the plain fade
 * step an object's alpha; the left fade rewrites texture alpha in a band that moves right.
 */
#include "effects/exchange/FadeExchangeEffects.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "effects/exchange/ExchangeSteps.h"
#include "graphics/DirectXGraphics.h"
#include "graphics/EditablePicture.h"
#include "graphics/TextureBoardManager.h"

namespace Effects {
namespace {

// The Start and End effects of the four families.
template <class InnerClass, int kStart, bool kPass>
struct Family {
  using Inner = InnerClass;
  static constexpr const char* kInnerName = InnerClass::kName;
  static constexpr int kStartState = kStart;
  static constexpr bool kPassArgument = kPass;
  static void Begin(Inner&) {}
};

// The fade-in has no second fade: at its End step, Request marks it finished directly.
struct ColorFadeInFamily : Family<ColorFadeInExchangeEffect, 2, true> {
  static void Request(Inner& inner) { inner.finished = 1; }
};
struct ColorFadeOutFamily : Family<ColorFadeOutExchangeEffect, 2, true> {
  static void Request(Inner& inner) {
    if (inner.coverObject) inner.endRequested = 1;
  }
};
struct FadeOutFamily : Family<FadeOutExchangeEffect, 2, false> {
  static void Request(Inner& inner) {
    if (inner.state == 1 && inner.coverObject) inner.endRequested = 1;
  }
};
struct LeftFadeOutFamily : Family<LeftFadeOutExchangeEffect, 2, false> {
  static void Request(Inner& inner) { inner.state = 2; }
};

ORVANE_REGISTER(EffectRegistrar, ColorFadeInExchangeEffect::kName, &Make<ColorFadeInExchangeEffect>);
ORVANE_REGISTER(EffectRegistrar, "フェードイン開始", &Make<ExchangeStart<ColorFadeInFamily>>);
ORVANE_REGISTER(EffectRegistrar, "フェードイン終了", &Make<ExchangeEnd<ColorFadeInFamily>>);
ORVANE_REGISTER(EffectRegistrar, ColorFadeOutExchangeEffect::kName, &Make<ColorFadeOutExchangeEffect>);
ORVANE_REGISTER(EffectRegistrar, "フェードアウト開始", &Make<ExchangeStart<ColorFadeOutFamily>>);
ORVANE_REGISTER(EffectRegistrar, "フェードアウト終了", &Make<ExchangeEnd<ColorFadeOutFamily>>);
ORVANE_REGISTER(EffectRegistrar, FadeOutExchangeEffect::kName, &Make<FadeOutExchangeEffect>);
ORVANE_REGISTER(EffectRegistrar, "ゆっくり暗転", &Make<ExchangeStart<FadeOutFamily>>);
ORVANE_REGISTER(EffectRegistrar, "ゆっくり暗転終了", &Make<ExchangeEnd<FadeOutFamily>>);
ORVANE_REGISTER(EffectRegistrar, LeftFadeOutExchangeEffect::kName, &Make<LeftFadeOutExchangeEffect>);
ORVANE_REGISTER(EffectRegistrar, "フェード開始左から", &Make<ExchangeStart<LeftFadeOutFamily>>);
ORVANE_REGISTER(EffectRegistrar, "フェード終了左から", &Make<ExchangeEnd<LeftFadeOutFamily>>);

// A blank board of the game size, drawn in the corner colours of its object.
Drawing::TextureBoard* GameSizeBlank() {
  auto* boards = Drawing::TextureBoardManager::GetInstance();
  auto* graphics = Drawing::DirectXGraphics::GetInstance();
  return boards && graphics ? boards->CreateBlankBoard(graphics->gameWidth, graphics->gameHeight, 0) : nullptr;
}

void Paint(Objects::Object& object, std::uint32_t colour) {
  object.colorLeftTop = object.colorLeftBottom = object.colorRightTop = object.colorRightBottom = colour;
}

// One step of an object's alpha towards a bound; true once it reached the bound, or with
// `past` once it would go beyond it. The alpha then stays at the bound.
bool StepTowards(Objects::Object& object, int step, int bound, bool past = false) {
  // Example with past: alpha 5 and step -5 reach 0 with beyond 0, which is below 1, so the call
  // returns false. The next call gives -5 and beyond 5, so the alpha is clamped to 0 and the call
  // returns true, one frame later than it would without past.
  object.alpha += step;
  const int beyond = step < 0 ? bound - object.alpha : object.alpha - bound;
  if (beyond < (past ? 1 : 0)) return false;
  object.alpha = bound;
  return true;
}

}  // namespace

void ColorFadeInExchangeEffect::Initialize() {
  MakeCapture();
  MakeCover(GameSizeBlank(), kName);
  // The cover starts at alpha 255 from NewPart, and Update lowers it by step each frame down to 0.
  if (ExchangePart* cover = coverObject.Get()) Paint(*cover, ParseOpaqueColour(argument));
  PlaceCapture();
  PlaceCover();
}

void ColorFadeInExchangeEffect::Update() {
  ExchangePart* cover = coverObject.Get();
  // Once the effect is finished or past covering, nothing more happens here. A missing cover skips
  // straight to the holding state, so the script is not held.
  if (finished == 1 || state != 0) return;
  if (!cover) {
    LogMissing(kName, "no cover");
  } else if (!StepTowards(*cover, -step, 0)) {
    return;
  }
  state = 1;
  ClearCurrentExchange();
}

void ColorFadeOutExchangeEffect::Initialize() {
  MakeCapture();
  MakeCover(GameSizeBlank(), kName);
  if (ExchangePart* cover = coverObject.Get()) {
    Paint(*cover, ParseOpaqueColour(argument));
    // The cover starts transparent and rises by step to 255. Once it is opaque, the capture is
    // taken off the stage; on request the cover falls back to 0 and the effect finishes.
    cover->alpha = 0;
  }
  PlaceCapture();
  PlaceCover();
}

void ColorFadeOutExchangeEffect::Update() {
  ExchangePart* cover = coverObject.Get();
  if (finished == 1) return;
  if (endRequested == 1) {
    if (cover && !StepTowards(*cover, -step, 0)) return;
    state = 1;
    finished = 1;
    ClearCurrentExchange();
  } else if (state == 0) {
    if (!cover) LogMissing(kName, "no cover");
    if (cover && !StepTowards(*cover, step, 255)) return;
    state = 1;
    UnplaceCapture();
    ClearCurrentExchange();
  }
}

void FadeOutExchangeEffect::Initialize() {
  MakeCapture();
  MakeCover(GameSizeBlank(), kCoverName);
  if (ExchangePart* cover = coverObject.Get()) Paint(*cover, 0xFF000000u);
  // Here the cover is handed to the stage before the capture, the reverse of the colour fades. The
  // capture fades to 0 first, and the cover fades to 0 after a request.
  PlaceCover();
  PlaceCapture();
}

void FadeOutExchangeEffect::Update() {
  if (finished == 1) return;
  if (endRequested == 1) {
    ExchangePart* cover = coverObject.Get();
    // state stays 2 while the cover fades, and becomes 1 only after finished has been set.
    state = 2;
    if (cover && !StepTowards(*cover, -step, 0, true)) return;
    finished = 1;
    ClearCurrentExchange();
    state = 1;
  } else if (state == 0) {
    ExchangePart* capture = captureObject.Get();
    if (!capture) LogMissing(kName, "no copy of the screen");
    if (capture && !StepTowards(*capture, -step, 0, true)) return;
    state = 1;
    ClearCurrentExchange();
  }
}

void LeftFadeOutExchangeEffect::Initialize() {
  MakeCapture();
  const std::string path = EffectPicturePath("画面転換\\", "黒演出.png");
  MakeCover(path.empty() ? nullptr : Drawing::CreateEditableBoardFromImage(path), kCoverName);
  PlaceCover();
  PlaceCapture();
  state = 0;
}

void LeftFadeOutExchangeEffect::Update() {
  if (endRequested == 1 || state == 1) return;
  // The lock is taken anew each frame and released when pixels goes out of scope. State 0 works on
  // the capture, and state 2, set by the End's Request, works on the cover.
  LockedPixels pixels(state == 0 ? CaptureBoard() : CoverBoard());
  if (!pixels.Locked()) {
    LogMissing(kName, state == 0 ? "no copy of the screen" : "the picture \"黒演出.png\" cannot be shown");
  } else {
    // One alpha a column, written row by row, the order the pixels lie in memory.
    const int columns = std::min(edge, pixels.width);
    std::vector<std::uint8_t> alphas(static_cast<std::size_t>(std::max(columns, 0)));
    for (int x = 0; x < columns; ++x) {
      const int behind = edge - x;
      // Columns at least kEdgeWidth behind the edge get alpha 0, and the rest ramp up to 255 at
      // the edge: with kEdgeWidth above 50, behind = 50 gives 255 - 127 = 128. Columns beyond the
      // edge keep their alpha.
      alphas[x] = behind >= kEdgeWidth ? 0 : static_cast<std::uint8_t>(255 - static_cast<int>(behind / 100.0 * 255));
    }
    for (int y = 0; y < pixels.height; ++y) {
      std::uint8_t* row = &pixels.Alpha(0, y);
      for (int x = 0; x < columns; ++x) row[4 * x] = alphas[x];
    }
    edge += kEdgeWidth;
    // A pass ends only once the bottom-right pixel is transparent, which needs the band to have
    // passed the last column.
    if (pixels.Alpha(pixels.width - 1, pixels.height - 1) != 0) return;
  }
  if (state == 0) {
    // After the capture's pass, the edge restarts at 0 so that the cover's pass begins at the
    // left. After the cover's pass, the effect finishes.
    edge = 0;
  } else {
    endRequested = 1;
    finished = 1;
  }
  state = 1;
  ClearCurrentExchange();
}

}  // namespace Effects
