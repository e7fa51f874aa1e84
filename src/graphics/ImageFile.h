#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Drawing {

// The bytes of an image file named by a cp932 path: from the resource packs when
// `fromPacks` is set, else the loose file. False when there is no such file.
bool ReadImageFile(const std::string& path, bool fromPacks, std::vector<std::uint8_t>& bytes);

}  // namespace Drawing
