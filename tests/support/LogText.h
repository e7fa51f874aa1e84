#pragma once
#include <string>

#include "platform/system/LogOutput.h"

namespace TestSupport {

// The lines the recorder kept, the way the debug window shows its log: each one followed
// by "\r\n".
inline std::string LogText(const Platform::LogRecorder& log) {
  std::string text;
  for (const std::string& line : log.Lines()) text += line + "\r\n";
  return text;
}

}  // namespace TestSupport
