#pragma once
#include <functional>
#include <string>

namespace TestSupport {

// Writes the generated movie of that kind (tools/orvtools/movies.py) into this test
// process's private folder once and returns its path; empty when it could not be made.
std::string GeneratedMovie(const std::string& kind);

// Polls `condition` until it holds or `seconds` have passed; true when it held. Slow
// machines only make it wait longer.
bool WaitUntil(const std::function<bool()>& condition, double seconds = 60);

}  // namespace TestSupport
