/*
 * Sends each log line either to an installed sink or, when none is set, to every live recorder and
 * then to standard error as one line with the program's name in front. Recorders form a chain,
 * newest first, under their own mutex. The sink has a separate mutex and is copied out before it
 * is called, so it runs without that mutex held.
 */
#include "platform/system/LogOutput.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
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

// Guards the chain of live recorders and the lines they keep.
std::mutex& RecorderMutex() {
  static std::mutex m;
  return m;
}

LogRecorder*& LastRecorder() {
  static LogRecorder* recorder = nullptr;
  return recorder;
}

// Converts to UTF-8, drops trailing line breaks, then turns inner ones into spaces: "a\nb\r\n"
// becomes "a b".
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
  // A write may take only part of the line; the loop carries on from where it stopped, retries
  // after EINTR, and gives up on an error or a zero-byte write.
  while (done < line.size()) {
    ssize_t written = write(STDERR_FILENO, line.data() + done, line.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    done += static_cast<std::size_t>(written);
  }
}

void IgnoreBrokenPipes() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
}

void OpenClosedStandardStreams() {
  for (int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    // Skips a stream that is open, and one whose check failed for any reason other than EBADF.
    if (fcntl(stream, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number: this one, as those below it are open.
    const int nothing = open("/dev/null", O_RDWR);
    // When a different number came back, dup2 puts /dev/null on the stream and the spare
    // descriptor is closed.
    if (nothing >= 0 && nothing != stream) {
      dup2(nothing, stream);
      close(nothing);
    }
  }
}

void Log(const std::string& text) {
  std::function<void(const std::string&)> sink;
  {
    std::lock_guard<std::mutex> lock(SinkMutex());
    sink = Sink();
  }
  if (sink) {
    sink(text);
    return;
  }
  KeepLogLine(text);
  WriteLogLine(text);
}

void SetLogSink(std::function<void(const std::string&)> sink) {
  std::lock_guard<std::mutex> lock(SinkMutex());
  Sink() = std::move(sink);
}

void KeepLogLine(const std::string& text) {
  std::lock_guard<std::mutex> lock(RecorderMutex());
  // Each live recorder, newest first, gets its own copy of the line.
  for (LogRecorder* recorder = LastRecorder(); recorder; recorder = recorder->previous)
    recorder->lines.push_back(text);
}

LogRecorder::LogRecorder() {
  std::lock_guard<std::mutex> lock(RecorderMutex());
  previous = LastRecorder();
  LastRecorder() = this;
}

LogRecorder::~LogRecorder() {
  std::lock_guard<std::mutex> lock(RecorderMutex());
  // Walks the links rather than the recorders, so this one is cut out wherever it lies and
  // recorders may be destroyed in any order.
  LogRecorder** link = &LastRecorder();
  while (*link && *link != this) link = &(*link)->previous;
  if (*link) *link = previous;
}

std::vector<std::string> LogRecorder::Lines() const {
  std::lock_guard<std::mutex> lock(RecorderMutex());
  return lines;
}

void LogRecorder::Clear() {
  std::lock_guard<std::mutex> lock(RecorderMutex());
  lines.clear();
}

}  // namespace Platform
