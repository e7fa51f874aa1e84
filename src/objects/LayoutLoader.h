#pragma once
#include <memory>
#include <string>
#include <vector>

#include "io/FileLoader.h"
#include "objects/Object.h"

namespace Objects {

// Reads a layout file (".qzlay"): a count of placed elements, each an image board of
// the texture folder's "UI" folder or an object file (an accessory of the object
// folder's "Accessory" folder, a button or a scroll bar of its "UI" folder).
class LayoutLoader {
public:
  using ObjectList = std::vector<std::unique_ptr<Object>>;

  // 1 when the whole file was read, its objects then appended to `objects` in file
  // order; 0, with nothing appended, for a file that is missing, cut short or holds an
  // element that cannot be built.
  int Load(const std::string& path, ObjectList& objects);

private:
  std::unique_ptr<Object> ReadElement();
  std::unique_ptr<Object> ReadBoard();
  std::unique_ptr<Object> LoadAccessory();
  // "file#label": a label other than empty renames the button the file holds.
  std::unique_ptr<Object> LoadButton();
  std::unique_ptr<Object> LoadScrollbar();
  static std::unique_ptr<Object> LoadObject(const std::string& relative);

  IO::FileLoader file;
};

}  // namespace Objects
