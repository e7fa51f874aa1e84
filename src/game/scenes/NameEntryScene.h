#pragma once
#include <memory>
#include <string>

#include "controls/TextEdit.h"
#include "scenes/Scene.h"

namespace Scenes {

// The first screen of a new game: the heroine's family name and first name typed into
// two fields, at most one of them active. The decide button stores both names in the play
// and as the last names used, and opens the scenario selection over this screen.
class NameEntryScene : public Scene {
public:
  static constexpr const char* kLayoutName = "Nameentry";
  static constexpr const char* kFieldFormat = "nameentry_text%d";
  static constexpr const char* kOkFormat = "nameentry_ok%d";
  static constexpr const char* kResetFormat = "nameentry_reset%d";
  static constexpr const char* kDecideButton = "nameentry_entry";

  static std::unique_ptr<Scene> Create();

  void Initialize() override;
  void Release() override;
  void Update() override;
  void Render() override;
  void OnKeyUp(std::int32_t key) override;
  void OnLButtonDown(const Input::Point& position) override;

  void BindButtons();
  void BindEditFields();
  void OnOkButton(Controls::Control* sender);
  void OnResetButton(Controls::Control* sender);
  void OnDecide(Controls::Control* sender);
  void OnEditClick(Controls::Control* sender);

  // Field 1.
  Controls::TextEdit familyNameEdit;
  // Field 2.
  Controls::TextEdit firstNameEdit;
  std::string decideSound;

private:
  // Field 1 or 2; null for any other number.
  Controls::TextEdit* Field(int number);
  Controls::TextEdit& Other(const Controls::TextEdit& field);
  void Activate(Controls::TextEdit& active);
  // The input method composes at the active field.
  void PlaceInputMethod();
};

}  // namespace Scenes
