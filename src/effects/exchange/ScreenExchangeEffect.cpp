/*
 * Runs a scene change in two halves with a wait between them. Begin loads the mask into the
 * cover's alpha and plays the exchange sound, and each Update then raises every pixel's alpha
 * until the cover is opaque. End reloads the mask, and each Update lowers the alpha until the
 * cover is clear. Between the halves the state is 1, and Update does nothing.
 */
#include "effects/exchange/ScreenExchangeEffect.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "effects/exchange/ExchangeSteps.h"
#include "graphics/EditablePicture.h"
#include "graphics/ImageFile.h"
#include "settings/SettingManager.h"

namespace Effects {
namespace {

// Gives the registered start and end effects their inner type and name, the start state 0 (the one
// Begin also sets) and the call for each end; no argument is passed on.
struct ScreenExchangeFamily {
  using Inner = ScreenExchangeEffect;
  static constexpr const char* kInnerName = ScreenExchangeEffect::kName;
  static constexpr int kStartState = 0;
  static constexpr bool kPassArgument = false;
  static void Begin(Inner& inner) { inner.Begin(); }
  static void Request(Inner& inner) { inner.End(); }
};

ORVANE_REGISTER(EffectRegistrar, ScreenExchangeEffect::kName, &Make<ScreenExchangeEffect>);
ORVANE_REGISTER(EffectRegistrar, "場面転換開始", &Make<ExchangeStart<ScreenExchangeFamily>>);
ORVANE_REGISTER(EffectRegistrar, "場面転換終了", &Make<ExchangeEnd<ScreenExchangeFamily>>);

// The cover's picture, in a texture of its own that holds its pixels for the per-pixel steps.
Drawing::TextureBoard* CoverPicture() {
  const std::string path = EffectPicturePath(ScreenExchangeEffect::kFolder, "screen.png");
  // An empty path gives a null board and no load is tried.
  return path.empty() ? nullptr : Drawing::CreateEditableBoardFromImage(path);
}

// The mask is only read, so it is decoded into memory and never becomes a texture.
bool DecodeMask(Platform::Image& mask) {
  const std::string path = EffectPicturePath(ScreenExchangeEffect::kFolder, "mask.png");
  Platform::ImageInfo info;
  return !path.empty() && Drawing::DecodeImageFile(path, Drawing::ImagesFromPacks(), mask, info);
}

void PlayExchangeSound() {
  const auto* settings = Setting::SettingManager::GetInstance();
  auto* sounds = Audio::SoundManager::GetInstance();
  if (!settings || !sounds || settings->system.screenExchangeSe.empty()) return;
  const std::string& name = settings->system.screenExchangeSe;
  sounds->Stop(name);
  sounds->Load(name, Audio::Se);
  sounds->Play(name, 0);
}

}  // namespace

void ScreenExchangeEffect::Initialize() {
  MakeCapture();
  MakeCover(CoverPicture(), "screen.png");
  PlaceCapture();
  PlaceCover();
}

void ScreenExchangeEffect::LoadMask() {
  Platform::Image mask;
  if (!DecodeMask(mask)) return;
  LockedPixels cover(CoverBoard());
  if (!cover.Locked()) return;
  // Only the overlap of cover and mask is written; cover pixels outside it keep their alpha. Each
  // mask pixel's green byte (byte 1 of 4) becomes that cover pixel's alpha.
  const int width = std::min(cover.width, mask.width);
  const int height = std::min(cover.height, mask.height);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* values = mask.pixels.data() + static_cast<std::size_t>(y) * mask.width * 4;
    std::uint8_t* alpha = &cover.Alpha(0, y);
    for (int x = 0; x < width; ++x) alpha[4 * x] = values[4 * x + 1];
  }
}

void ScreenExchangeEffect::Begin() {
  state = 0;
  LoadMask();
  PlayExchangeSound();
}

void ScreenExchangeEffect::End() {
  state = 2;
  LoadMask();
}

void ScreenExchangeEffect::Update() {
  if (finished == 1 || state == 1) return;
  LockedPixels cover(CoverBoard());
  if (!cover.Locked()) {
    LogMissing(kName, "the picture \"screen.png\" cannot be shown");
    // Ending the phase here keeps the exchange from waiting forever on a cover that cannot be
    // locked.
    CompletePhase();
    return;
  }
  // Every pixel steps without a branch, so that the loop runs as vector code.
  bool changed = false;
  for (int y = 0; y < cover.height; ++y) {
    std::uint8_t* alpha = &cover.Alpha(0, y);
    const int count = cover.width;
    if (state == 0) {
      for (int x = 0; x < count; ++x) {
        // changed records whether any pixel was still below 255 before this step, so a phase ends
        // on the first update that finds nothing to move. A pixel loaded as 0 reaches 255 on the
        // 26th step (250 + 10, clamped), and the 27th update completes the phase.
        changed |= alpha[4 * x] < 255;
        alpha[4 * x] = static_cast<std::uint8_t>(std::min(alpha[4 * x] + kStep, 255));
      }
    } else if (state == 2) {
      for (int x = 0; x < count; ++x) {
        changed |= alpha[4 * x] > 0;
        alpha[4 * x] = static_cast<std::uint8_t>(std::max(alpha[4 * x] - kStep, 0));
      }
    }
  }
  if (!changed) CompletePhase();
}

void ScreenExchangeEffect::CompletePhase() {
  // After revealing, the effect finishes. After covering, the capture is taken down while the
  // cover stays, and state 1 keeps Update idle until End.
  if (state == 2)
    finished = 1;
  else
    UnplaceCapture();
  ClearCurrentExchange();
  state = 1;
}

}  // namespace Effects
