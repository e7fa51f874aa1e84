/*
 * Helpers that locate the shared sound test files under ORVANE_FIXTURES and read a whole file into
 * bytes.
 */
#pragma once
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace SoundFixtures {

inline std::string Path(const std::string& name) { return std::string(ORVANE_FIXTURES) + "/sound/" + name; }

inline std::vector<std::uint8_t> Bytes(const std::string& name) {
  std::ifstream file(Path(name), std::ios::binary);
  // A file that cannot be opened yields an empty vector.
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace SoundFixtures
