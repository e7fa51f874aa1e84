#pragma once
#include <string>

namespace TestSupport {

// This test process's own temporary folder (UTF-8, ending in "/"), made under the
// system's temporary folder on first use and removed when the process ends. Test
// processes running side by side never meet in it.
const std::string& TestRoot();

// A new empty folder under the test process's own temporary folder, removed with all it
// holds when the object goes. The name only helps whoever reads a failure.
class TestFolder {
public:
  explicit TestFolder(const std::string& name);
  ~TestFolder();
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  // UTF-8, ending in "/".
  const std::string& Path() const { return path; }

private:
  std::string path;
};

std::string ReadBytes(const std::string& path);
// Writes the whole file, making the folders above it.
void WriteBytes(const std::string& path, const std::string& bytes);

}  // namespace TestSupport
