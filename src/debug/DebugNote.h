#pragma once
#include <string>

namespace Debug {

// How the engine goes about its work (a device reset and its result), for the debug window
// only: the terminal gets what a player or a content author can act on, which goes through
// DebugManager::Log.
void Note(const std::string& text);

}  // namespace Debug
