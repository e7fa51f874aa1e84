#pragma once
#include <cstdint>
#include <string>

namespace IO {

// The keyless inversion of packs, "pf.dat" and the inverted databases: every byte is
// stored as its bitwise complement, so inverting twice restores the bytes.
void InvertBytes(void* buffer, std::uint32_t length);
// Inverts a whole file in place; a file that cannot be read or rewritten is left as it was.
void InvertFile(const std::string& path);

}  // namespace IO
