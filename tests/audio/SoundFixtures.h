#pragma once
#include <string>

namespace SoundFixtures {

inline std::string Path(const std::string& name) { return std::string(ORVANE_FIXTURES) + "/sound/" + name; }

}  // namespace SoundFixtures
