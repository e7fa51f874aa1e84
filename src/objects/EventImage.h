#pragma once
#include <string>

#include "objects/Object.h"

namespace Objects {

// A full-screen event picture that fades in and out; showing one unlocks its entry of
// the event-picture gallery.
class EventImage : public Object {
public:
  enum FadeState : int { Steady = 0, FadingIn = 1, FadingOut = 2 };
  static constexpr int kScreenWidth = 1024;
  static constexpr int kScreenHeight = 576;

  EventImage() = default;
  ~EventImage() override;

  void Release() override;
  // Fades by the board's own alpha; a picture faded out leaves its stage.
  void Update() override;
  using Object::Draw;
  // At the position plus offset whatever the parent, with the board's own alpha.
  void Draw(const Platform::Matrix* parent) override;

  // The picture at a full path, drawn over the whole screen, transparent, fading by 16.
  void Load(const std::string& path);
  // Unlocks the gallery entry of a picture named by the script ("pro04_2.png").
  static void MarkSeen(const std::string& pictureName);

  int fadeState = Steady;
  Drawing::TextureBoard* board = nullptr;
  // Change of the board's alpha per update while fading.
  int fadeStep = 0;
};

}  // namespace Objects
