/*
 * Declares the loader that builds a button from an object file.
 */
#pragma once
#include "objects/IObjectLoader.h"

namespace Objects {

class ButtonLoader : public IObjectLoader {
public:
  std::unique_ptr<Object> Load(ObjectLoader& loader) override;
};

}  // namespace Objects
