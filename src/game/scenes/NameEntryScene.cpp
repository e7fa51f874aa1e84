/*
 * Runs the name entry: two text fields, the family name as number 1 and the first name as number
 * 2, put at their places in the layout. Buttons whose names end in a number act on the field with
 * that number, and focus is passed between the fields. The decide button needs both fields filled;
 * it then plays its sound, stores the names in the play data and the system variables, and pushes
 * the scenario selection. Every Update places the input method over the focused field.
 */
#include "game/scenes/NameEntryScene.h"

#include <cstdio>

#include "audio/SoundManager.h"
#include "controls/Button.h"
#include "graphics/DirectXGraphics.h"
#include "platform/window/MainWindow.h"
#include "platform/window/Window.h"
#include "scenes/LayoutButtons.h"
#include "scenes/SceneManager.h"
#include "util/Delegate.h"
#include "variables/PlayData.h"
#include "variables/SystemVariableManager.h"

namespace Scenes {
namespace {

using Handler = Utility::Delegate<NameEntryScene, Controls::Control>;

ORVANE_REGISTER(SceneRegistrar, "NameEntryScene", &NameEntryScene::Create);

// The "%c" added to the format makes sscanf return 2 when anything follows the number, so only an
// exact name with number 1 or 2 matches.
bool Matches(const std::string& name, const char* format) {
  int number = 0;
  char rest = 0;
  return std::sscanf(name.c_str(), (std::string(format) + "%c").c_str(), &number, &rest) == 1 &&
         (number == 1 || number == 2);
}

bool Empty(const Controls::TextEdit& field) { return field.content.text.empty(); }

}  // namespace

std::unique_ptr<Scene> NameEntryScene::Create() { return std::make_unique<NameEntryScene>(); }

void NameEntryScene::Initialize() {
  SetupCamera();
  LoadShownLayout(layout, kLayoutName);
  BindButtons();
  BindStandardButtons();
  BindEditFields();
  // The family name field takes focus first.
  familyNameEdit.focused = 1;
  firstNameEdit.focused = 0;
}

void NameEntryScene::BindButtons() {
  for (const auto& child : layout.children) {
    auto* button = dynamic_cast<Controls::Button*>(child.get());
    if (!button) continue;
    Handler::Method method = nullptr;
    if (Matches(button->name, kOkFormat)) {
      method = &NameEntryScene::OnOkButton;
    } else if (Matches(button->name, kResetFormat)) {
      method = &NameEntryScene::OnResetButton;
    } else if (button->name == kDecideButton) {
      method = &NameEntryScene::OnDecide;
      // The decide sound is taken off the button, so a click plays it only when OnDecide accepts
      // both names.
      decideSound = button->clickSound;
      button->clickSound.clear();
    } else {
      continue;
    }
    button->clickEffect = Controls::Button::kZoomEffect;
    button->AddHandler(Controls::Click, new Handler(this, method));
  }
}

// A field without its place in the layout stays inert.
void NameEntryScene::BindEditFields() {
  for (int number = 1; number <= 2; ++number) {
    Controls::TextEdit& field = *Field(number);
    char placeName[32];
    std::snprintf(placeName, sizeof placeName, kFieldFormat, number);
    // A field whose place is missing is not initialized, but its click handler is still added.
    if (Objects::Object* place = layout.Find(placeName)) {
      field.Initialize();
      field.x = place->x;
      field.y = place->y;
      field.name = place->name;
      // The place is hidden so that only the field is drawn there.
      place->alpha = 0;
      place->visible = 0;
    }
    field.AddHandler(Controls::Click, new Handler(this, &NameEntryScene::OnEditClick));
  }
}

void NameEntryScene::Release() {
  layout.Release();
  objectManager.Shutdown();
  familyNameEdit.Release();
  firstNameEdit.Release();
}

void NameEntryScene::Update() {
  layout.Update();
  familyNameEdit.Update();
  firstNameEdit.Update();
  // Runs after the fields update, so a focus change shows in the same frame.
  PlaceInputMethod();
}

// Game pixels to the window's client pixels, which differ in full screen.
void NameEntryScene::PlaceInputMethod() {
  const Controls::TextEdit* active =
      familyNameEdit.focused != 0 ? &familyNameEdit : firstNameEdit.focused != 0 ? &firstNameEdit : nullptr;
  Platform::IMainWindow* frame = Platform::MainWindow();
  const auto* graphics = Drawing::DirectXGraphics::GetInstance();
  if (!active || !frame || !graphics || graphics->gameWidth <= 0 || graphics->gameHeight <= 0) return;
  int clientWidth = 0, clientHeight = 0;
  frame->GetWindow().GetClientSize(clientWidth, clientHeight);
  // For example, a game 1280 wide in a client 1920 wide gives 1.5, so a field at x 100 is placed
  // at 150.
  const double scaleX = static_cast<double>(clientWidth) / graphics->gameWidth;
  const double scaleY = static_cast<double>(clientHeight) / graphics->gameHeight;
  frame->GetWindow().SetInputMethodRect(static_cast<int>(active->x * scaleX), static_cast<int>(active->y * scaleY),
                                        static_cast<int>(active->width * scaleX),
                                        static_cast<int>(active->height * scaleY));
}

void NameEntryScene::Render() {
  ApplyCamera(camera, Device());
  layout.Draw();
  familyNameEdit.Draw();
  firstNameEdit.Draw();
}

void NameEntryScene::OnLButtonDown(const Input::Point& position) {
  // The layout and both fields each get the press.
  layout.OnLButtonDown(position);
  familyNameEdit.OnLButtonDown(position);
  firstNameEdit.OnLButtonDown(position);
}

void NameEntryScene::OnKeyUp(std::int32_t key) {
  layout.OnKeyUp(key);
  if (!IsEnterKey(key)) return;
  if (familyNameEdit.focused != 0) {
    // Enter in the family name moves to the first name only when the family name is filled.
    if (!Empty(familyNameEdit)) Activate(firstNameEdit);
  } else if (firstNameEdit.focused != 0 && !Empty(firstNameEdit)) {
    // Enter in a filled first name only drops focus.
    firstNameEdit.focused = 0;
  }
}

Controls::TextEdit* NameEntryScene::Field(int number) {
  if (number == 1) return &familyNameEdit;
  if (number == 2) return &firstNameEdit;
  return nullptr;
}

Controls::TextEdit& NameEntryScene::Other(const Controls::TextEdit& field) {
  // Any field other than familyNameEdit gives familyNameEdit.
  return &field == &familyNameEdit ? firstNameEdit : familyNameEdit;
}

void NameEntryScene::Activate(Controls::TextEdit& active) {
  active.focused = 1;
  Other(active).focused = 0;
}

// The field makes itself active after its Click.
void NameEntryScene::OnEditClick(Controls::Control* sender) {
  // Drops the other field's focus so that only the clicked one stays focused.
  if (auto* field = dynamic_cast<Controls::TextEdit*>(sender)) Other(*field).focused = 0;
}

void NameEntryScene::OnOkButton(Controls::Control* sender) {
  Controls::TextEdit* field = Field(NumberInName(sender, kOkFormat));
  // A number other than 1 or 2 gives no field, and the click does nothing.
  if (!field) return;
  field->focused = 0;
  // After the family name, focus goes on to an empty first name.
  if (field == &familyNameEdit && Empty(firstNameEdit)) firstNameEdit.focused = 1;
}

void NameEntryScene::OnResetButton(Controls::Control* sender) {
  Controls::TextEdit* field = Field(NumberInName(sender, kResetFormat));
  if (!field) return;
  field->content.Clear();
  Activate(*field);
}

// Enter never decides; only the decide button does.
void NameEntryScene::OnDecide(Controls::Control*) {
  // The first empty field takes focus and the decision waits.
  if (Empty(familyNameEdit)) {
    Activate(familyNameEdit);
    return;
  }
  if (Empty(firstNameEdit)) {
    Activate(firstNameEdit);
    return;
  }
  if (auto* sounds = Audio::SoundManager::GetInstance()) {
    // The sound is loaded only when the button had one; the channel is played either way.
    if (!decideSound.empty()) sounds->Load(decideSound, Audio::Se);
    sounds->PlayChannel(Audio::Se);
  }
  if (auto* play = Variable::PlayData::GetInstance()) {
    play->familyName = familyNameEdit.content.text;
    play->firstName = firstNameEdit.content.text;
  }
  if (auto* system = Variable::SystemVariableManager::GetInstance()) {
    // The names are kept under these keys in the system variables as well as in the play data.
    system->SetString("lastfirstname", firstNameEdit.content.text);
    system->SetString("lastfamilyname", familyNameEdit.content.text);
  }
  auto* manager = SceneManager::GetInstance();
  // The scenario selection is pushed with this scene given as well.
  if (manager) manager->PushScene(manager->CreateScene("ScenarioSelectScene"), this);
}

}  // namespace Scenes
