#pragma once
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace TestSupport {

// While one lives, what the process writes to standard error is read as a player's terminal
// reads it, and passed on to where it went before, so that a sanitizer's report still shows.
class TerminalLines {
public:
  TerminalLines();
  ~TerminalLines();
  TerminalLines(const TerminalLines&) = delete;
  TerminalLines& operator=(const TerminalLines&) = delete;

  // Ends the reading: the lines the game wrote for its player or its content author, after
  // the program's name, without it.
  std::vector<std::string> End();

private:
  int original = -1;
  int reader = -1;
  std::thread copier;
  std::mutex lock;
  std::string written;
};

}  // namespace TestSupport
