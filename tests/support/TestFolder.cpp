/*
 * Each test process gets one root, made by mkdtemp under the system's temporary folder and removed
 * when its static object is destroyed at exit. Each TestFolder is a uniquely numbered folder under
 * that root, removed with its object.
 */
#include "support/TestFolder.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace TestSupport {
namespace {

class Root {
public:
  Root() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvane-test-XXXXXX").string();
    // If mkdtemp fails, the path stays empty and the destructor removes nothing.
    if (mkdtemp(pattern.data())) path = pattern + "/";
  }
  ~Root() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
  std::string path;
};

}  // namespace

const std::string& TestRoot() {
  static Root root;
  return root.path;
}

TestFolder::TestFolder(const std::string& name) {
  static std::atomic<int> counter{0};
  // The process id and a counter make each name unique: the second folder named movie in process
  // 100 is folders/movie-100-1/.
  path = TestRoot() + "folders/" + name + "-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + "/";
  // Clears anything left at that path before creating the folder empty.
  std::filesystem::remove_all(path);
  std::filesystem::create_directories(path);
}

TestFolder::~TestFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives an empty string.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace TestSupport
