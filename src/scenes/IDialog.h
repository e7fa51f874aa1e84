#pragma once
#include <string>

#include "input/IMouseListener.h"

namespace Scenes {

// The answers of the modal yes/no dialog.
constexpr int kDialogNone = 0;
constexpr int kDialogNo = 1;
constexpr int kDialogYes = 2;

// What the scene manager needs of the one modal yes/no dialog: it shows it by name,
// passes it the mouse while it is open, updates and draws it, and reads its answer.
class IDialog : public Input::IMouseListener {
public:
  virtual ~IDialog() = default;

  // Builds the dialog and shows the message ("<br>" breaks a line).
  virtual void Show(const std::string& dialogName, const std::string& message) = 0;
  virtual void Update() = 0;
  virtual void Draw() = 0;
  virtual void Release() = 0;
  virtual const std::string& GetName() const = 0;
  // kDialogNone while unanswered.
  virtual int GetResult() const = 0;
  virtual void SetResult(int result) = 0;
};

}  // namespace Scenes
