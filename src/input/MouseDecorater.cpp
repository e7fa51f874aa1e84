#include "input/MouseDecorater.h"

#include <string>

#include "graphics/TextureBoardManager.h"
#include "io/FileManager.h"
#include "objects/BoardObject.h"
#include "platform/window/MainWindow.h"
#include "settings/SettingManager.h"
#include "variables/Preference.h"

namespace Input {
namespace {

int DesignCursorOption() {
  const auto* preference = Variable::Preference::GetInstance();
  return preference ? preference->designcursor : 0;
}

int FullscreenOption() {
  const auto* preference = Variable::Preference::GetInstance();
  return preference ? preference->fullscreen : 0;
}

const Platform::Window* CursorWindow() {
  Platform::IMainWindow* frame = Platform::MainWindow();
  return frame ? &frame->GetWindow() : nullptr;
}

std::string CursorImagePath(const std::string& fileName) {
  IO::FileManager* files = IO::FileManager::GetInstance();
  std::string folder = files ? files->GetPath(IO::FolderKind::Texture) : std::string();
  return folder + "UI\\" + fileName;
}

}  // namespace

MouseDecorater::MouseDecorater() : device(Platform::OpenInputDevice(CursorWindow())) {}

MouseDecorater::~MouseDecorater() { Release(); }

// A missing image leaves its shape without one; the board manager has logged why.
int MouseDecorater::Initialize() {
  auto* boards = Drawing::TextureBoardManager::GetInstance();
  const Setting::SettingManager* settings = Setting::SettingManager::GetInstance();
  if (!boards || !settings) return 1;
  const auto& system = settings->system;
  for (const std::string* file : {&system.cursorArrow, &system.cursorHand, &system.cursorIBeam}) {
    auto image = std::make_unique<Objects::BoardObject>();
    image->board = boards->CreateBoardFromImage(CursorImagePath(*file));
    image->alpha = 255;
    images.push_back(std::move(image));
  }
  return 1;
}

// Within a frame an arrow does not undo a hand or a text beam another control asked for.
void MouseDecorater::SetCursorState(std::uint32_t newState) {
  if (newState > IBeam) return;
  if (newState == Arrow && state != Arrow) return;
  state = newState;
  if (DesignCursorOption() == 1) {
    current = ImageOf(state);
    HideSystemCursor();
  } else {
    current = nullptr;
    ShowSystemCursor(state);
  }
}

// The shape the frame settled on is shown, whatever shows now. A button under the pointer
// asks for the hand as it is drawn, after this; the frame in which the pointer leaves it
// still counts that hand and refuses the arrow its leaving asks for, and where nothing else
// asks, the next frame's end is what brings the arrow back.
void MouseDecorater::Update() {
  const std::uint32_t asked = state;
  state = Arrow;
  int x = 0, y = 0;
  if (device) device->GetCursorPosition(x, y);
  for (const auto& image : images) {
    image->x = static_cast<float>(x);
    image->y = static_cast<float>(y);
  }
  if (DesignCursorOption() != 1) {
    current = nullptr;
    ShowSystemCursor(asked);
    return;
  }
  current = ImageOf(asked);
  // In a window the system arrow shows outside the picture.
  if (FullscreenOption() == 0 && device && !device->CursorInWindow())
    ShowSystemCursor(Arrow);
  else
    HideSystemCursor();
}

// Each image gives its board back as it is deleted.
void MouseDecorater::Release() {
  current = nullptr;
  images.clear();
}

Objects::BoardObject* MouseDecorater::ImageOf(std::uint32_t shape) const {
  return shape < images.size() ? images[shape].get() : nullptr;
}

void MouseDecorater::HideSystemCursor() {
  if (device) device->ShowCursor(false);
}

void MouseDecorater::ShowSystemCursor(std::uint32_t shape) {
  if (!device) return;
  device->SetCursorShape(static_cast<Platform::PointerShape>(shape));
  device->ShowCursor(true);
}

}  // namespace Input
