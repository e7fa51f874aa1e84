#include "input/MouseDecorater.h"

#include "app/OrvaneApp.h"
#include "io/FileManager.h"
#include "settings/SettingManager.h"

namespace Input {
namespace {

MouseDecorater::OptionSource& InstalledOptions() {
  static MouseDecorater::OptionSource source;
  return source;
}

MouseDecorater::ImageFactory& InstalledFactory() {
  static MouseDecorater::ImageFactory factory;
  return factory;
}

MouseDecorater::Options CurrentOptions() {
  const auto& source = InstalledOptions();
  return source ? source() : MouseDecorater::Options{};
}

SDL_Window* MainWindow() {
  CMainFrame* frame = theApp.GetMainWnd();
  return frame ? frame->GetWindow().Handle() : nullptr;
}

std::string CursorImagePath(const std::string& fileName) {
  IO::FileManager* files = IO::FileManager::GetInstance();
  std::string folder = files ? files->GetPath(IO::FolderKind::Texture) : std::string();
  return folder + "UI\\" + fileName;
}

}  // namespace

void MouseDecorater::SetOptionSource(OptionSource source) { InstalledOptions() = std::move(source); }
void MouseDecorater::SetImageFactory(ImageFactory factory) { InstalledFactory() = std::move(factory); }

MouseDecorater::MouseDecorater() : device(Platform::OpenInputDevice(MainWindow())) {}

MouseDecorater::~MouseDecorater() { Release(); }

int MouseDecorater::Initialize() {
  const ImageFactory& factory = InstalledFactory();
  const Setting::SettingManager* settings = Setting::SettingManager::GetInstance();
  if (!factory || !settings) return 1;
  const auto& system = settings->system;
  for (const std::string* file : {&system.cursorArrow, &system.cursorHand, &system.cursorIBeam})
    images.push_back(factory(CursorImagePath(*file)));
  return 1;
}

// Within a frame an arrow does not undo a hand or a text beam another control asked for.
void MouseDecorater::SetCursorState(std::uint32_t newState) {
  if (newState > IBeam) return;
  if (newState == Arrow && state != Arrow) return;
  state = newState;
  if (CurrentOptions().designcursor == 1) {
    current = ImageOf(state);
    HideSystemCursor();
  } else {
    current = nullptr;
    ShowSystemCursor(state);
  }
}

void MouseDecorater::Update() {
  state = Arrow;
  Options options = CurrentOptions();
  int x = 0, y = 0;
  if (device) device->GetCursorPosition(x, y);
  for (auto& image : images)
    if (image) image->SetPosition(x, y);
  if (options.fullscreen == 0 && options.designcursor == 1) {
    if (device && device->CursorInWindow())
      HideSystemCursor();
    else
      ShowSystemCursor(state);
  }
  if (options.designcursor == 1 && current == nullptr) {
    current = ImageOf(state);
    HideSystemCursor();
  }
}

void MouseDecorater::Release() {
  current = nullptr;
  for (auto& image : images)
    if (image) image->Release();
  images.clear();
}

CursorImage* MouseDecorater::ImageOf(std::uint32_t shape) const {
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
