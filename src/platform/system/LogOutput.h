#pragma once
#include <functional>
#include <string>
#include <vector>

namespace Platform {

// Writes one message (cp932) to standard error as one line, prefixed with the program's
// name, so that whoever runs the game from a terminal sees it with or without the debug
// window. Line breaks inside the message become spaces; several threads may write at once.
void WriteLogLine(const std::string& text);

// From the game's first instruction, a write whose reader has gone (a pipe whose reader
// ended) fails and its line is lost, instead of ending the game.
void IgnoreBrokenPipes();

// Opens each of standard input, output and error that the game was started without onto
// /dev/null, before the game opens anything else: a lock file or the display's connection
// would otherwise take its number, and the lines written to it would go into that file.
void OpenClosedStandardStreams();

// The engine's log, for the platform layer's own messages: the debug log once it exists
// (it installs itself as the sink), standard error alone before.
void Log(const std::string& text);
void SetLogSink(std::function<void(const std::string&)> sink);

// Hands a line of the engine's log to every live LogRecorder, as it was given (cp932, its
// own line breaks kept). Log does it for the lines it writes itself, the debug log for each
// of its lines and notes.
void KeepLogLine(const std::string& text);

// While one lives, every line of the engine's log is also kept here, the debug window's
// notes among them, whether or not the window is open: a headless run reads its log
// without opening the window. Several threads may log at once; each live recorder keeps
// every line.
class LogRecorder {
public:
  LogRecorder();
  ~LogRecorder();
  LogRecorder(const LogRecorder&) = delete;
  LogRecorder& operator=(const LogRecorder&) = delete;

  // In the order they were logged.
  std::vector<std::string> Lines() const;
  void Clear();

private:
  friend void KeepLogLine(const std::string& text);

  std::vector<std::string> lines;
  LogRecorder* previous = nullptr;
};

}  // namespace Platform
