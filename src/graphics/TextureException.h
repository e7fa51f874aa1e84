#pragma once
#include <string>

namespace Drawing {

// A texture that could not be made; thrown by value, caught by const reference.
class TextureException {
public:
  TextureException(const std::string& message, const std::string& path) : message(message), path(path) {}
  virtual ~TextureException() = default;

  std::string message;
  std::string path;
};

}  // namespace Drawing
