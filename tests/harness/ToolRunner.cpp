#include "harness/ToolRunner.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

extern char** environ;

namespace {

bool RunPython3(std::vector<std::string> words) {
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, "python3", nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool RunTool(const std::string& script, const std::vector<std::string>& arguments) {
  std::vector<std::string> words = {"python3", std::string(ORVANE_TOOLS) + "/" + script};
  words.insert(words.end(), arguments.begin(), arguments.end());
  return RunPython3(std::move(words));
}

bool RunPython(const std::string& program, const std::vector<std::string>& arguments) {
  std::vector<std::string> words = {"python3", "-c", program, ORVANE_TOOLS};
  words.insert(words.end(), arguments.begin(), arguments.end());
  return RunPython3(std::move(words));
}

std::string MakeTestFolder(const std::string& name) {
  static std::atomic<int> counter{0};
  const char* tmp = std::getenv("XDG_RUNTIME_DIR");
  std::filesystem::path folder = std::filesystem::path(tmp ? tmp : "/tmp") / "folders" /
                                 (name + "-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder.string() + "/";
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}
