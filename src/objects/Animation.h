#pragma once
#include <memory>
#include <string>
#include <vector>

#include "objects/AnimationParts.h"
#include "objects/Object.h"

namespace Drawing {
class Texture;
}

namespace Objects {

enum AnimationPlayMode : int {
  Stopped = 0,
  Loop = 1,
  Once = 2,
  // A `Once` animation that reached its last frame and stays on it.
  Finished = 3,
};

// Frames cut from one sheet, each shown for a whole number of updates. An accessory
// draws its animations as boards; a character composes them into its own picture.
class Animation : public Object {
public:
  Animation() = default;
  ~Animation() override;

  // The first frame's size; 0 without frames.
  int GetWidth() const override;
  int GetHeight() const override;
  // A board of the first frame's size over `imageFile`; every frame is drawn through it.
  void Initialize() override;
  // One tick of the current frame; a frame of duration d shows for d + 1 updates.
  void Update() override;
  using Object::Draw;
  void Draw(const Platform::Matrix* parent) override;

  // Blends the current frame of the sheet `source` over `destination` at the position,
  // clipped to both textures; nothing when either is null.
  void ComposeInto(Drawing::Texture* source, Drawing::Texture* destination);

  // Full path of the sheet, set by the owner.
  std::string imageFile;
  std::vector<std::unique_ptr<AnimationParts>> frames;
  Drawing::TextureBoard* board = nullptr;
  int playMode = Stopped;
  int frameIndex = 0;
  int ticks = 0;
  // 1 when the frame shown changed since the last draw or composition.
  int dirty = 1;

protected:
  // Points the board at the cell of the frame shown: the cell's top-left, at the board's
  // size.
  virtual void ShowFrame(const Board& cell);

private:
  bool ValidFrame() const { return frameIndex >= 0 && frameIndex < static_cast<int>(frames.size()); }
};

}  // namespace Objects
