/*
 * Keeps the screen exchanges' pictures. MakeCapture copies the screen into a board and MakeCover
 * wraps a cover board; each becomes an ExchangePart that the exchange owns through a unique
 * pointer and reaches through a handle. Place hands a part to the front layer of the stage that
 * was current at capture time, Unplace takes it back, and Release deletes both parts wherever they
 * are. LockedPixels gives direct access to a texture's alpha bytes, and ParseOpaqueColour reads
 * colour text.
 */
#include "effects/exchange/ExchangeEffect.h"

#include <algorithm>
#include <cctype>

#include "debug/DebugManager.h"
#include "effects/EffectManager.h"
#include "graphics/DirectXGraphics.h"
#include "graphics/TextureBoardManager.h"
#include "objects/ObjectManager.h"

namespace Effects {
namespace {

// Nothing to wait for: the frozen screen holds from its first frame, so a script that
// waits for it goes on at once.
ORVANE_REGISTER(EffectRegistrar, "場面転換", []() -> std::unique_ptr<Effect> { return std::make_unique<ExchangeEffect>(1); });

// Returns -1 for any character that is not a hexadecimal digit, which is what stops
// ParseOpaqueColour's digit loop.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

LockedPixels::LockedPixels(Drawing::TextureBoard* board) {
  auto* graphics = Drawing::DirectXGraphics::GetInstance();
  Drawing::Texture* writable = board && graphics ? board->GetWritableTexture() : nullptr;
  // Any missing piece makes it return with bits still null, so Locked is false and the destructor
  // unlocks nothing.
  if (!writable || !writable->d3dTexture) return;
  Platform::DeviceTexture& device = *writable->d3dTexture;
  width = std::min(graphics->gameWidth, device.Width());
  height = std::min(graphics->gameHeight, device.Height());
  if (width <= 0 || height <= 0) return;
  Platform::LockedRect locked;
  if (!device.LockRect(0, 0, width, height, locked) || !locked.pBits) return;
  // texture is set only after a lock has succeeded, so the destructor unlocks exactly what was
  // locked.
  texture = &device;
  bits = locked.pBits;
  pitch = locked.Pitch;
}

LockedPixels::~LockedPixels() {
  if (texture) texture->UnlockRect();
}

ExchangeEffect::~ExchangeEffect() { ExchangeEffect::Release(); }

void ExchangeEffect::Initialize() { MakeCapture(); }

void ExchangeEffect::MakeCapture() {
  // The stage is recorded here, so the parts later go to the stage the exchange was made on even
  // if another stage has become current.
  home = EffectManager::CurrentStage();
  auto* boards = Drawing::TextureBoardManager::GetInstance();
  heldCapture = NewPart(boards ? boards->CreateScreenBoard(1) : nullptr, kCaptureName);
  captureObject = heldCapture.get();
}

void ExchangeEffect::MakeCover(Drawing::TextureBoard* board, const char* coverName) {
  heldCover = NewPart(board, coverName);
  coverObject = heldCover.get();
}

// Opaque at (0, 0), showing the board from its top-left corner; null without a board.
std::unique_ptr<ExchangePart> ExchangeEffect::NewPart(Drawing::TextureBoard* board, const char* partName) {
  if (!board) return nullptr;
  auto part = std::make_unique<ExchangePart>();
  part->name = partName;
  part->board = board;
  // A board without a vertex gives an empty source rect.
  part->rect = {0, 0, board->vertex ? board->vertex->width : 0, board->vertex ? board->vertex->height : 0};
  part->alpha = 255;
  board->SetSourceRect(0, 0);
  return part;
}

Drawing::TextureBoard* ExchangeEffect::CaptureBoard() const {
  return captureObject ? captureObject->board : nullptr;
}

Drawing::TextureBoard* ExchangeEffect::CoverBoard() const { return coverObject ? coverObject->board : nullptr; }

void ExchangeEffect::Place(std::unique_ptr<ExchangePart>& held) const {
  // Without a stage the part stays owned by the exchange and is deleted with it on Release.
  if (held && home) home->Add(std::move(held), Objects::Mostfront);
}

void ExchangeEffect::Unplace(const Handle<ExchangePart>& part, std::unique_ptr<ExchangePart>& held) {
  ExchangePart* object = part.Get();
  Objects::ObjectManager* stage = object ? object->GetManager() : nullptr;
  // Every layer is tried in turn, and the first one that gives the object back hands its ownership
  // to held.
  for (int layer = 0; stage && layer < static_cast<int>(stage->layers.size()); ++layer)
    if (std::unique_ptr<Objects::Object> taken = stage->RemoveFromLayer(object, layer)) {
      held.reset(static_cast<ExchangePart*>(taken.release()));
      return;
    }
}

// A part a cleared stage deleted first is gone already.
void ExchangeEffect::DeletePart(Handle<ExchangePart>& part, std::unique_ptr<ExchangePart>& held) {
  Unplace(part, held);
  if (held) held->Release();
  held.reset();
  part = {};
}

void ExchangeEffect::Release() {
  DeletePart(captureObject, heldCapture);
  DeletePart(coverObject, heldCover);
}

void ExchangeEffect::Update() {
  if (ExchangePart* capture = captureObject.Get()) capture->Update();
}

void ExchangeEffect::Draw() {
  if (ExchangePart* capture = captureObject.Get()) capture->Draw();
}

void ExchangeEffect::ClearCurrentExchange() {
  if (auto* effects = EffectManager::GetInstance()) effects->currentExchange = {};
}

void ExchangeEffect::LogMissing(const std::string& effectName, const char* what) {
  Debug::DebugManager::Log(effectName + ": " + what + "; the step ends at once");
}

std::uint32_t ParseOpaqueColour(const std::string& text) {
  std::size_t at = 0;
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  // The "0x" is skipped only when a hexadecimal digit follows it. For "0x" alone, the 0 is read as
  // a digit, the x stops the loop, and the result is 0xFF000000. For "  0x1A2B3C" the result is
  // 0xFF1A2B3C.
  if (text.size() > at + 2 && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X') &&
      HexDigit(text[at + 2]) >= 0)
    at += 2;
  std::uint32_t value = 0;
  for (; at < text.size() && HexDigit(text[at]) >= 0; ++at)
    value = (value << 4) | static_cast<std::uint32_t>(HexDigit(text[at]));
  return value | 0xFF000000u;
}

}  // namespace Effects
