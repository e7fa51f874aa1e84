#include "objects/ButtonLoader.h"

#include "controls/Button.h"
#include "io/ContentPath.h"
#include "objects/ObjectLoader.h"

namespace Objects {

// The click effect and the string after it are optional: the file may end before either.
std::unique_ptr<Object> ButtonLoader::Load(ObjectLoader& loader) {
  auto button = std::make_unique<Controls::Button>();
  IO::FileLoader& file = loader.file;
  if (!file.ReadString(button->name) || !file.ReadString(button->imageFile) || !file.ReadString(button->clickSound) ||
      !loader.ReadBoard(button->normalRect) || !loader.ReadBoard(button->hoverRect) ||
      !loader.ReadBoard(button->pressedRect) || !loader.ReadBoard(button->disabledRect))
    return nullptr;
  if (file.ReadString(button->clickEffect)) {
    std::string unused;
    file.ReadString(unused);
  }
  // The click sound is named below the sound folder; a name that would leave it is dropped.
  if (!button->clickSound.empty() && IO::ContentPath(IO::Sound, button->clickSound).empty())
    button->clickSound.clear();
  button->Initialize();
  return button;
}

}  // namespace Objects
