/*
 * Builds and runs the yes/no dialog. Show makes a screen-sized veil, loads the dialog layout from
 * the settings and sets the message. It also binds both buttons' clicks to OnButtonClick, which
 * records the answer in result. Update, Draw and the mouse calls are passed on to the layout and
 * the message, and Release resets the answer and frees the layout and the veil.
 */
#include "objects/Dialog.h"

#include "controls/Button.h"
#include "graphics/DirectXGraphics.h"
#include "graphics/TextureBoardManager.h"
#include "input/InputManager.h"
#include "settings/SettingManager.h"
#include "util/Delegate.h"
#include "variables/Preference.h"

namespace Objects {
namespace {

constexpr int kVeilAlpha = 128;
constexpr std::uint32_t kVeilColour = 0xFF000000u;

}  // namespace

Dialog::~Dialog() {
  layout.Release();
  ReleaseBoard(overlayBoard);
}

void Dialog::Show(const std::string& dialogName, const std::string& text) {
  name = dialogName;
  const auto* graphics = Drawing::DirectXGraphics::GetInstance();
  auto* boards = Drawing::TextureBoardManager::GetInstance();
  // The veil covers the game's full width and height; without the graphics or the board manager
  // there is no veil, and Draw skips it.
  if (graphics && boards) overlayBoard = boards->CreateBlankBoard(graphics->gameWidth, graphics->gameHeight, 0);
  if (overlayBoard) {
    Drawing::Vertex& veil = *overlayBoard->vertex;
    veil.alpha = kVeilAlpha;
    veil.colorLeftTop = veil.colorLeftBottom = veil.colorRightTop = veil.colorRightBottom = kVeilColour;
  }
  const auto* settings = Setting::SettingManager::GetInstance();
  // Without settings the dialog has only its veil: no layout, message or buttons.
  if (!settings) return;
  const Setting::DialogueSetting& dialog = settings->dialog;
  layout.Load(dialog.object);
  layout.visible = 1;
  layout.alpha = 255;
  const Setting::SettingFont& font = dialog.font;
  message.SetText(text, font);
  message.x = static_cast<float>(dialog.position.x);
  message.y = static_cast<float>(dialog.position.y);
  Controls::Control* yes = HookButton(kYesButton);
  const auto* preference = Variable::Preference::GetInstance();
  auto* input = Input::InputManager::GetInstance();
  // With the automatic cursor preference on, the cursor jumps to the centre of the yes button; a
  // button at x 400 that is 120 wide puts it at x 460.
  if (yes && preference && preference->cursorautomode != 0 && input)
    input->SetCursorPosition({static_cast<int>(yes->x) + yes->width / 2, static_cast<int>(yes->y) + yes->height / 2});
  HookButton(kNoButton);
}

Controls::Control* Dialog::HookButton(const char* buttonName) {
  // A control of that name that is not a button is not hooked.
  auto* button = dynamic_cast<Controls::Button*>(layout.Find(buttonName));
  if (!button) return nullptr;
  button->clickEffect = Controls::Button::kZoomEffect;
  button->AddHandler(Controls::Click, new Utility::Delegate<Dialog, Controls::Control>(this, &Dialog::OnButtonClick));
  return button;
}

void Dialog::OnButtonClick(Controls::Control* sender) {
  if (!sender) return;
  if (sender->name == kYesButton)
    result = kDialogYes;
  else if (sender->name == kNoButton)
    result = kDialogNo;
}

void Dialog::Release() {
  result = kDialogNone;
  layout.Release();
  ReleaseBoard(overlayBoard);
}

void Dialog::Update() {
  layout.Update();
  message.Update();
}

void Dialog::Draw() {
  // The veil is drawn first, with no matrix, so the layout and the message sit on top of it.
  if (overlayBoard) overlayBoard->Draw(nullptr);
  layout.Draw();
  message.Draw();
}

void Dialog::OnLButtonDown(const Input::Point& position) { layout.OnLButtonDown(position); }
void Dialog::OnLButtonUp(const Input::Point& position) { layout.OnLButtonUp(position); }
void Dialog::OnMouseMove(const Input::Point& position) { layout.OnMouseMove(position); }

}  // namespace Objects
