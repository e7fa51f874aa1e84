#pragma once
#include <string>

#include "platform/gl/GraphicsTypes.h"

namespace Drawing {

// The log line of a texture that could not be created: `head` followed by the result in
// parentheses and a line break.
std::string CreateFailureMessage(const std::string& head, Platform::DeviceResult result);

}  // namespace Drawing
