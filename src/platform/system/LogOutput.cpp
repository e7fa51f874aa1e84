#include "platform/system/LogOutput.h"

#include <errno.h>
#include <unistd.h>

#include <mutex>

#include "util/TextUtility.h"

namespace Platform {
namespace {

std::mutex& SinkMutex() {
  static std::mutex m;
  return m;
}

std::function<void(const std::string&)>& Sink() {
  static std::function<void(const std::string&)> sink;
  return sink;
}

std::string OneLine(const std::string& text) {
  std::string line = Utility::ToUtf8(text);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';
  return line;
}

}  // namespace

void WriteLogLine(const std::string& text) {
  // One write per line, so that lines of different threads never interleave.
  const std::string line = std::string(program_invocation_short_name) + ": " + OneLine(text) + "\n";
  std::size_t done = 0;
  while (done < line.size()) {
    ssize_t written = write(STDERR_FILENO, line.data() + done, line.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    done += static_cast<std::size_t>(written);
  }
}

void Log(const std::string& text) {
  std::function<void(const std::string&)> sink;
  {
    std::lock_guard<std::mutex> lock(SinkMutex());
    sink = Sink();
  }
  if (sink)
    sink(text);
  else
    WriteLogLine(text);
}

void SetLogSink(std::function<void(const std::string&)> sink) {
  std::lock_guard<std::mutex> lock(SinkMutex());
  Sink() = std::move(sink);
}

}  // namespace Platform
