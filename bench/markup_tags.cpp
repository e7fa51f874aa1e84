// Reading the tags of long malformed lines, through the script's element parser and the
// shown text's tokenizer: lines of "<" and no ">", a ruby tag of blanks and no "=", and
// double quotes left open. The time per line should double with the line's length.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ShortRun.h"
#include "objects/TextTokenizer.h"
#include "scenario/ElementParser.h"

namespace {

// Milliseconds of this thread's own CPU time: other work on the machine does not count.
double CpuMs() {
  timespec ts;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

// The shortest of seven runs.
double FastestMs(const std::function<void()>& run) {
  double fastest = 0;
  for (int i = 0, runs = FullOrShort(7, 1); i < runs; ++i) {
    const double start = CpuMs();
    run();
    const double took = CpuMs() - start;
    if (i == 0 || took < fastest) fastest = took;
  }
  return fastest;
}

void ParseLine(const std::string& line) {
  std::vector<std::unique_ptr<Scenario::Element>> elements;
  Scenario::ElementParser().Parse(line, elements);
}

void TokenizeLine(const std::string& line) {
  std::vector<std::string> tokens;
  Objects::TextTokenizer::Split(line, tokens);
  std::map<std::string, std::string> attributes;
  for (const std::string& token : tokens)
    if (token.starts_with("ruby")) Objects::TextTokenizer::ParseAttributes(token.substr(4), attributes);
}

std::string Repeated(const std::string& piece, std::size_t length) {
  std::string line;
  while (line.size() < length) line += piece;
  return line;
}

}  // namespace

int main() {
  const struct {
    const char* name;
    std::function<std::string(std::size_t)> line;
  } inputs[] = {
      {"\"<\" and no \">\"", [](std::size_t n) { return std::string(n, '<'); }},
      {"\"<\" then letters", [](std::size_t n) { return "<" + std::string(n, 'a'); }},
      {"ruby tag of blanks", [](std::size_t n) { return "<ruby value" + std::string(n, ' ') + "x>"; }},
      {"quotes left open", [](std::size_t n) { return Repeated("<\"", n); }},
  };
  // Each parse of such a line writes one log line; they are not what is measured.
  const int log = open("/dev/null", O_WRONLY);
  const int saved = dup(STDERR_FILENO);
  std::printf("%-22s %8s %12s %12s\n", "line", "bytes", "parser ms", "tokenizer ms");
  for (const auto& input : inputs) {
    for (std::size_t length : {8000u, 16000u, 32000u}) {
      const std::string line = input.line(length);
      dup2(log, STDERR_FILENO);
      const double parse = FastestMs([&] { ParseLine(line); });
      const double tokenize = FastestMs([&] { TokenizeLine(line); });
      dup2(saved, STDERR_FILENO);
      std::printf("%-22s %8zu %12.3f %12.3f\n", input.name, line.size(), parse, tokenize);
    }
  }
  return 0;
}
