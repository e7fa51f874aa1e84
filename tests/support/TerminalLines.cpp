/*
 * Puts a pipe's writing end in place of descriptor 2. A thread copies each read both to the saved
 * original descriptor and into a buffer. End restores descriptor 2, which closes the pipe's last
 * writer, so the thread sees end of file. End then keeps only the lines that start with the
 * program's name and ": ".
 */
#include "support/TerminalLines.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <sstream>

namespace TestSupport {

TerminalLines::TerminalLines() {
  int ends[2];
  // The copy is close-on-exec, so programs a test starts do not inherit the saved descriptor.
  original = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  // On failure no capture runs, and End returns no lines.
  if (original < 0 || pipe2(ends, O_CLOEXEC) != 0) return;
  dup2(ends[1], STDERR_FILENO);
  close(ends[1]);
  reader = ends[0];
  copier = std::thread([this] {
    char buffer[4096];
    for (ssize_t got; (got = read(reader, buffer, sizeof buffer)) != 0;) {
      // An interrupted read is retried; any other error stops the copying.
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) return;
      [[maybe_unused]] const ssize_t passed = write(original, buffer, static_cast<std::size_t>(got));
      std::lock_guard guard(lock);
      written.append(buffer, static_cast<std::size_t>(got));
    }
  });
}

TerminalLines::~TerminalLines() { End(); }

// A second call, such as the destructor's after an explicit End, finds both descriptors at -1 and
// parses the same text again.
std::vector<std::string> TerminalLines::End() {
  if (original >= 0) {
    // The pipe's last writing end closes: the copier reads to its end.
    dup2(original, STDERR_FILENO);
    if (copier.joinable()) copier.join();
    close(original);
    original = -1;
  }
  if (reader >= 0) close(reader);
  reader = -1;
  const std::string prefix = std::string(program_invocation_short_name) + ": ";
  std::vector<std::string> lines;
  std::lock_guard guard(lock);
  std::istringstream text(written);
  for (std::string line; std::getline(text, line);)
    if (line.rfind(prefix, 0) == 0) lines.push_back(line.substr(prefix.size()));
  return lines;
}

}  // namespace TestSupport
