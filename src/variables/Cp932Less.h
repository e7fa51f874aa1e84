#pragma once
#include <string>

namespace Variable {

// Orders cp932 names character by character: a double-byte character counts as
// lead byte × 256 + trail byte, a single-byte one as its byte; a name that begins a
// longer one comes first.
struct Cp932Less {
  bool operator()(const std::string& left, const std::string& right) const;
};

}  // namespace Variable
