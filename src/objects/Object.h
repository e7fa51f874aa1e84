#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/gl/Matrix.h"

namespace Drawing {
class TextureBoard;
}

namespace Objects {

class ObjectManager;

// Base of everything the engine draws: boards, pictures, animations, texts, controls,
// characters, effects and scenes. An object is either a member of another object or
// made on the heap and owned by one container at a time: a layer of an object manager,
// a layout, or the object or scene that created it.
class Object {
public:
  static constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFFu;

  Object() = default;
  // An object deleted while a manager holds it leaves that manager's layers first.
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  virtual int GetWidth() const { return 0; }
  virtual int GetHeight() const { return 0; }
  // Creates the object's resources once its creator has set its fields.
  virtual void Initialize() {}
  virtual void Release() {}
  virtual void Update() {}
  // Draws under the parent's matrix; null for none.
  virtual void Draw(const Platform::Matrix* parent);
  // Draws without a parent; most kinds draw here as with a null matrix.
  virtual void Draw();

  // The object manager whose layers hold the object; null while none does.
  ObjectManager* GetManager() const { return manager; }
  // A token that expires when the object is deleted, by whatever path: what a weak
  // handle to an object someone else owns holds.
  std::weak_ptr<const void> LifeToken() const { return life; }

  std::string name;
  float x = 0.0f;
  float y = 0.0f;
  // Added to the position for drawing and for hit tests.
  float offsetX = 0.0f;
  float offsetY = 0.0f;
  // 0 transparent to 255 opaque; only the low byte reaches a board.
  int alpha = 0;
  // Only 1 is drawn by an object manager.
  int visible = 1;
  // The layer an object manager last added the object to.
  int layer = 0;
  // Pixels per frame.
  float velocityX = 0.0f;
  float velocityY = 0.0f;
  // Only red, green and blue are used; the opacity is `alpha`.
  std::uint32_t colorLeftTop = kOpaqueWhite;
  std::uint32_t colorLeftBottom = kOpaqueWhite;
  std::uint32_t colorRightTop = kOpaqueWhite;
  std::uint32_t colorRightBottom = kOpaqueWhite;
  // 1 keeps `alpha` inside a layout, whose own alpha otherwise overwrites it.
  int ownAlpha = 0;

protected:
  // Translation by position plus offset, applied after the parent's matrix.
  Platform::Matrix DrawMatrix(const Platform::Matrix* parent) const;
  // The corner colours and the low byte of `alpha` into a board's quad.
  void ApplyColours(Drawing::TextureBoard& board) const;
  // Asks the manager holding the object to delete it after its update pass; an object
  // no manager holds stays where it is.
  void QueueRemoval();
  // Gives a board back to the board manager and forgets it; nothing for null.
  static void ReleaseBoard(Drawing::TextureBoard*& board);
  // One step of a fade of a board's own alpha: in state 1 up to 255, where the state
  // becomes 0; in state 2 down to 0. True when a fade-out has reached 0.
  static bool StepBoardFade(Drawing::TextureBoard* board, int& fadeState, int step);

private:
  friend class ObjectManager;
  ObjectManager* manager = nullptr;
  std::shared_ptr<const int> life = std::make_shared<const int>(0);
};

}  // namespace Objects
