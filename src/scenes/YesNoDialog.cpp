/*
 * Adapts an Objects::Dialog to the IDialog interface the scene manager drives. Each call is
 * forwarded to the wrapped dialog, and the name and the result are read from and written to its
 * fields.
 */
#include "scenes/YesNoDialog.h"

namespace Scenes {

// Keeps the scene-level result constants equal to the dialog's own, so a result from GetResult
// compares correctly against either set.
static_assert(kDialogNone == Objects::Dialog::kDialogNone && kDialogNo == Objects::Dialog::kDialogNo &&
              kDialogYes == Objects::Dialog::kDialogYes);

std::unique_ptr<IDialog> YesNoDialog::Create() { return std::make_unique<YesNoDialog>(); }

void YesNoDialog::Show(const std::string& dialogName, const std::string& message) { dialog.Show(dialogName, message); }
void YesNoDialog::Update() { dialog.Update(); }
void YesNoDialog::Draw() { dialog.Draw(); }
void YesNoDialog::Release() { dialog.Release(); }
const std::string& YesNoDialog::GetName() const { return dialog.name; }
int YesNoDialog::GetResult() const { return dialog.result; }
void YesNoDialog::SetResult(int result) { dialog.result = result; }

void YesNoDialog::OnLButtonDown(const Input::Point& position) { dialog.OnLButtonDown(position); }
void YesNoDialog::OnLButtonUp(const Input::Point& position) { dialog.OnLButtonUp(position); }
void YesNoDialog::OnMouseMove(const Input::Point& position) { dialog.OnMouseMove(position); }

}  // namespace Scenes
