#pragma once
#include <memory>

#include "objects/Object.h"

namespace Objects {

class ObjectLoader;

// Reads the body of one kind of object file, after its kind string: the object filled
// in file order and initialized, or null when a field is missing.
class IObjectLoader {
public:
  virtual ~IObjectLoader() = default;
  virtual std::unique_ptr<Object> Load(ObjectLoader& loader) = 0;
};

}  // namespace Objects
