#pragma once
#include <cstdint>

namespace IO {

enum FolderKind : std::int32_t {
  Base = 0,
  Module = 1,
  Resource = 2,
  Movie = 3,
  Object = 4,
  Scenario = 5,
  Sound = 6,
  Texture = 7,
  Executable = 8,
  Save = 9,
  Temp = 10,
  Layout = 11,
};

// Names below the base folder of the fixed kinds; kinds 8, 9 and 10 are computed.
extern const char* const kFolderNames[12];

}  // namespace IO
