#pragma once
#include <functional>
#include <string>

namespace Platform {

// Writes one message (cp932) to standard error as one line, prefixed with the program's
// name, so that whoever runs the game from a terminal sees it with or without the debug
// window. Line breaks inside the message become spaces; several threads may write at once.
void WriteLogLine(const std::string& text);

// The engine's log, for the platform layer's own messages: the debug log once it exists
// (it installs itself as the sink), standard error alone before.
void Log(const std::string& text);
void SetLogSink(std::function<void(const std::string&)> sink);

}  // namespace Platform
