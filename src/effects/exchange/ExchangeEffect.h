#pragma once
#include <cstdint>
#include <memory>

#include "effects/Effect.h"
#include "objects/BoardObject.h"
#include "objects/Layer.h"

namespace Objects {
class ObjectManager;
}
namespace Platform {
class DeviceTexture;
}

namespace Effects {

// A picture an exchange shows on layer 21 "最前面": owned by the stage while it is there,
// else by the exchange, which deletes it wherever it is when it is released.
class ExchangePart : public Objects::BoardObject {};

// Level 0 of a board's texture over the part of the game area it has (the smaller of the
// two sizes each way), locked while the object lives. A shared texture is first copied,
// so that the edit shows on this board alone.
class LockedPixels {
public:
  explicit LockedPixels(Drawing::TextureBoard* board);
  ~LockedPixels();
  LockedPixels(const LockedPixels&) = delete;
  LockedPixels& operator=(const LockedPixels&) = delete;

  bool Locked() const { return bits != nullptr; }
  std::uint8_t& Alpha(int x, int y) { return Pixel(x, y)[3]; }

  int width = 0;
  int height = 0;

private:
  std::uint8_t* Pixel(int x, int y) {
    return bits + static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch) + static_cast<std::size_t>(x) * 4;
  }
  Platform::DeviceTexture* texture = nullptr;
  std::uint8_t* bits = nullptr;
  int pitch = 0;
};

// Base of the screen exchanges, registered itself as "場面転換": a copy of the screen as
// last drawn, frozen in front of every layer until the effect is removed.
class ExchangeEffect : public Effect {
public:
  static constexpr const char* kCaptureName = "BackBufferBoard";

  explicit ExchangeEffect(int state = 0) : state(state) {}
  ~ExchangeEffect() override;

  void Initialize() override;
  // Deletes the capture, then the cover.
  void Release() override;
  void Update() override;
  void Draw() override;
  int IsFinished() override { return 0; }
  int GetLayer() const override { return Objects::Mostfront; }

  // 0 covering (or not begun), 1 holding: covered, or the reveal complete; 2 revealing.
  int state = 0;
  // Wherever they are; null once deleted.
  Handle<ExchangePart> captureObject;
  Handle<ExchangePart> coverObject;

protected:
  Drawing::TextureBoard* CaptureBoard() const;
  Drawing::TextureBoard* CoverBoard() const;
  // The capture only; the inner exchanges put it on the stage themselves.
  void MakeCapture();
  // A cover over the game area: a new picture, or a blank board of the colour.
  void MakeCover(Drawing::TextureBoard* board, const char* coverName);
  // Hands the part to layer 21 of the stage the exchange was made on.
  void PlaceCapture() { Place(heldCapture); }
  void PlaceCover() { Place(heldCover); }
  // Takes the capture off the stage that holds it; the exchange keeps it.
  void UnplaceCapture() { Unplace(captureObject, heldCapture); }
  // The wait for the running exchange ends.
  static void ClearCurrentExchange();
  // A phase that cannot run (a picture or a lock missing) ends at once, so that the
  // script is never held.
  static void LogMissing(const std::string& effectName, const char* what);

  Objects::ObjectManager* home = nullptr;

private:
  static std::unique_ptr<ExchangePart> NewPart(Drawing::TextureBoard* board, const char* partName);
  void Place(std::unique_ptr<ExchangePart>& held) const;
  static void Unplace(const Handle<ExchangePart>& part, std::unique_ptr<ExchangePart>& held);
  static void DeletePart(Handle<ExchangePart>& part, std::unique_ptr<ExchangePart>& held);

  // The parts while no stage holds them.
  std::unique_ptr<ExchangePart> heldCapture;
  std::unique_ptr<ExchangePart> heldCover;
};

// The colour of a colour text: hexadecimal RGB with an optional "0x", made opaque.
// Only the last eight digits count, as a 32-bit value keeps them; text that starts with
// no hexadecimal digit gives black.
std::uint32_t ParseOpaqueColour(const std::string& text);

}  // namespace Effects
