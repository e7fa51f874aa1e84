/*
 * Reads a layout file as a count followed by that many elements, each a reserved int, a position,
 * a kind string and a body for that kind. Load builds every element into a local list and moves
 * them into the caller's list only once all have succeeded, so a failure leaves the caller's list
 * as it was. Boards are built here from the file's own fields. Accessories, buttons and scroll
 * bars name an object file, which a separate ObjectLoader reads and builds.
 */
#include "objects/LayoutLoader.h"

#include "controls/Button.h"
#include "io/ContentPath.h"
#include "objects/BoardObject.h"
#include "objects/ObjectLoader.h"

namespace Objects {
namespace {

// The fewest bytes an element can take: reserved, x, y, the kind and a body string.
constexpr std::size_t kElementBytes = 20;

}  // namespace

int LayoutLoader::Load(const std::string& path, ObjectList& objects) {
  std::int32_t count = 0;
  // ReadCount refuses a count that the remaining bytes cannot hold at 20 bytes per element; 10
  // elements, for example, need at least 200 bytes left.
  if (!file.Open(path) || !file.ReadCount(count, kElementBytes)) return 0;
  ObjectList read;
  for (std::int32_t i = 0; i < count; ++i) {
    auto element = ReadElement();
    // One failed element aborts the whole load; the elements read so far are destroyed with
    // `read`.
    if (!element) return 0;
    read.push_back(std::move(element));
  }
  file.Close();
  // Moved over only after every element was read, keeping file order.
  for (auto& object : read) objects.push_back(std::move(object));
  return 1;
}

std::unique_ptr<Object> LayoutLoader::ReadElement() {
  std::int32_t reserved = 0;
  std::pair<std::int32_t, std::int32_t> position;
  std::string kind;
  if (!file.ReadInt(reserved) || !file.ReadIntPair(position) || !file.ReadString(kind)) return nullptr;
  std::unique_ptr<Object> object;
  // Any other kind leaves `object` null, which fails the whole layout.
  if (kind == "board") object = ReadBoard();
  else if (kind == "accessory") object = LoadAccessory();
  else if (kind == "button") object = LoadButton();
  else if (kind == "scrollbar") object = LoadScrollbar();
  if (!object) return nullptr;
  // Set after the body is built, so the element's position replaces any position the object's own
  // file gave it.
  object->x = static_cast<float>(position.first);
  object->y = static_cast<float>(position.second);
  return object;
}

std::unique_ptr<Object> LayoutLoader::ReadBoard() {
  auto board = std::make_unique<BoardObject>();
  std::string image;
  std::pair<std::int32_t, std::int32_t> source, size;
  if (!file.ReadString(board->name) || !file.ReadString(image) || !file.ReadIntPair(source) ||
      !file.ReadIntPair(size))
    return nullptr;
  // Only the board's image path is stored here, prefixed with the "UI" folder.
  board->image = "UI\\" + image;
  board->rect = Board{source.first, source.second, size.first, size.second};
  return board;
}

std::unique_ptr<Object> LayoutLoader::LoadObject(const std::string& relative) {
  // An empty path means the content was not found. Each call uses its own ObjectLoader, so the
  // nested read never touches this loader's file.
  const std::string path = IO::ContentPath(IO::Object, relative);
  if (path.empty()) return nullptr;
  ObjectLoader loader;
  return loader.Load(path);
}

std::unique_ptr<Object> LayoutLoader::LoadAccessory() {
  std::string name;
  if (!file.ReadString(name)) return nullptr;
  return LoadObject("Accessory\\" + name);
}

std::unique_ptr<Object> LayoutLoader::LoadButton() {
  std::string text;
  if (!file.ReadString(text)) return nullptr;
  // The file name ends at the first '#', and the label starts after the whole run of '#': "ok#yes"
  // and "ok##yes" both give file "ok" and label "yes", while "ok#" gives an empty label.
  const std::size_t mark = text.find('#');
  std::string label;
  if (mark != std::string::npos) {
    const std::size_t start = text.find_first_not_of('#', mark);
    if (start != std::string::npos) label = text.substr(start);
    text.erase(mark);
  }
  auto object = LoadObject("UI\\" + text);
  // With an empty label the object keeps the name from its own file.
  if (!object || label.empty()) return object;
  // A label on an object that is not a Button is ignored.
  if (auto* button = dynamic_cast<Controls::Button*>(object.get())) button->name = label;
  return object;
}

std::unique_ptr<Object> LayoutLoader::LoadScrollbar() {
  std::string name;
  if (!file.ReadString(name)) return nullptr;
  return LoadObject("UI\\" + name);
}

}  // namespace Objects
