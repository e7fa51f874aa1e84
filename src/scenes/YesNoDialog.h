#pragma once
#include <memory>
#include <string>

#include "objects/Dialog.h"
#include "scenes/IDialog.h"

namespace Scenes {

// The scene manager's modal dialog: the yes/no question of the "Dialog" setting, with its
// layout's buttons "adv_yes" and "adv_no".
class YesNoDialog : public IDialog {
public:
  static std::unique_ptr<IDialog> Create();

  void Show(const std::string& dialogName, const std::string& message) override;
  void Update() override;
  void Draw() override;
  void Release() override;
  const std::string& GetName() const override;
  int GetResult() const override;
  void SetResult(int result) override;

  void OnLButtonDown(const Input::Point& position) override;
  void OnLButtonUp(const Input::Point& position) override;
  void OnMouseMove(const Input::Point& position) override;

  Objects::Dialog dialog;
};

}  // namespace Scenes
