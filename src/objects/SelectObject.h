#pragma once
#include <memory>
#include <string>
#include <vector>

#include "input/IKeyboardListener.h"
#include "input/IMouseListener.h"
#include "objects/LayoutObject.h"
#include "objects/Object.h"
#include "objects/SelectBoxParts.h"

namespace Controls {
class Control;
}

namespace Objects {

// The choices of a script's choice block: one box per choice at the slots of the list
// layout for that many choices; the list fades in, the highlight follows the cursor and
// the arrow keys, a click or Enter decides, the list fades out and reports itself
// finished with the chosen position in `chosenIndex`. The owner passes it the player's
// mouse and key events.
class SelectObject : public Object, public Input::IKeyboardListener, public Input::IMouseListener {
public:
  enum State : int { FadingIn = 0, Waiting = 1, FadingOut = 2, Finished = 3 };
  static constexpr std::uint32_t kNormalColour = 0xFFA0A0A0u;
  static constexpr std::uint32_t kHighlightColour = 0xFFFFFFFFu;

  SelectObject();
  ~SelectObject() override;

  void Initialize() override;
  // Deletes the boxes and the list layout's children.
  void Release() override;
  void Update() override;
  void Draw(const Platform::Matrix* parent) override;
  using Object::Draw;

  virtual int UpdateFadeIn();
  virtual int UpdateWaiting();
  virtual int UpdateFadeOut();
  virtual void OnDecided();
  virtual void StartFadeOut();
  virtual void SetTextNormal(Text& text);
  virtual void SetBoxNormal(Object& object);
  virtual void SetTextHighlight(Text& text);
  virtual void SetBoxHighlight(Object& object);
  // Builds the list, one box per choice, highlighting the first, and starts its fade-in.
  // A list still shown is replaced.
  virtual void SetChoices(std::vector<std::string> choices);
  virtual void OnChoiceClicked(Controls::Control* sender);

  void OnKeyDown(std::int32_t key) override;
  void OnLButtonDown(const Input::Point& position) override;
  void OnLButtonUp(const Input::Point& position) override;
  void OnMouseMove(const Input::Point& position) override;

  int state = Finished;
  int chosenIndex = 0;
  std::vector<std::unique_ptr<SelectBoxParts>> boxes;
  LayoutObject layout;
  int decided = 0;

protected:
  // An empty list, shown and fading in, undecided.
  void Restart();
  // Loads the list layout "ADV_select" + count when its file exists; whether it did.
  bool LoadLayoutForCount(int count);
  // Loads the layout of that name when its file exists; whether it did.
  bool LoadLayoutIfExists(const std::string& layoutName);
  // Each choice takes the next slot of the loaded layout, which starts transparent;
  // choices beyond its slots are not shown.
  void AddBoxes(const std::vector<std::string>& choices);

private:
  void AddBox(const std::string& choice, const Object& slot, int position);
};

}  // namespace Objects
