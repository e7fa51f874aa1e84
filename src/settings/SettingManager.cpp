#include "settings/SettingManager.h"

#include <exception>
#include <sstream>

#include "debug/DebugManager.h"
#include "io/ByteInversion.h"
#include "io/FileManager.h"
#include "io/LoosePath.h"
#include "settings/SettingArchive.h"

namespace Setting {
namespace {

// The file is read as a text-mode stream would read it: CR LF pairs become LF.
std::string CrLfToLf(const std::vector<std::uint8_t>& bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    text.push_back(static_cast<char>(bytes[i]));
  }
  return text;
}

bool ReadSettingsFile(std::vector<std::uint8_t>& bytes) {
  std::string folder = IO::FileManager::GetInstance()->GetPath(IO::Executable);
  if (!IO::ResolveLooseFile(folder + "pf.dat").empty()) {
    if (!IO::ReadLooseFile(folder + "pf.dat", bytes)) return false;
    IO::InvertBytes(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    return true;
  }
  return IO::ReadLooseFile(folder + "Preference.xml", bytes);
}

// The archive reads the root's end tag when it is destroyed and throws from its
// destructor when the file ends before that tag. The records are all read by then, so
// the stream is marked failed and the archive leaves it alone.
class ArchiveEnd {
public:
  explicit ArchiveEnd(std::istream& stream) : stream(stream) {}
  ~ArchiveEnd() { stream.setstate(std::ios::failbit); }
  ArchiveEnd(const ArchiveEnd&) = delete;
  ArchiveEnd& operator=(const ArchiveEnd&) = delete;

private:
  std::istream& stream;
};

}  // namespace

bool SettingManager::Load() {
  bool read = false;
  try {
    read = ReadFile();
  } catch (...) {
  }
  ApplyFallbacks();
  return read;
}

bool SettingManager::ReadFile() {
  std::vector<std::uint8_t> bytes;
  if (!ReadSettingsFile(bytes)) return false;
  try {
    ReadRecords(CrLfToLf(bytes));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void SettingManager::ReadRecords(const std::string& text) {
  std::istringstream stream(text);
  Archive::ElementNames names(text.size());
  boost::archive::xml_iarchive archive(stream, 0);
  ArchiveEnd end(stream);
  Archive::Read(archive, "System", system);
  Archive::Read(archive, "Position", position);
  Archive::Read(archive, "Select", select);
  Archive::Read(archive, "Tips", tips);
  Archive::Read(archive, "Dialog", dialog);
  Archive::Read(archive, "Voice", voice);
  Archive::Read(archive, "Bgm", bgm);
  Archive::Read(archive, "TextBox", textBox);
  Archive::Read(archive, "Place", place);
  Archive::Read(archive, "History", history);
  Archive::Read(archive, "Skinship", skinship);
  Archive::Read(archive, "Special", special);
  Archive::Read(archive, "Config", config);
  Archive::Read(archive, "TextEdit", textEdit);
  ReadTitleSceneName(archive);
}

void SettingManager::ReadTitleSceneName(Archive::Reader& archive) {
  try {
    Archive::ReadText(archive, "TitleSceneName", titleSceneName);
  } catch (const std::exception&) {
    titleSceneName.clear();
  }
}

// Without a file (or with a damaged one) the rate and the size are not usable numbers.
void SettingManager::ApplyFallbacks() {
  if (system.gameFps <= 0) {
    Debug::DebugManager::Log("GameFps " + std::to_string(system.gameFps) +
                             " is not a frame rate; running at 60 frames per second.");
    system.gameFps = kFallbackFps;
  }
  auto& size = system.window.size;
  if (size.width <= 0 || size.height <= 0) {
    Debug::DebugManager::Log("Window size " + std::to_string(size.width) + "x" + std::to_string(size.height) +
                             " is not a game size; using 1024x576.");
    size.width = kFallbackWidth;
    size.height = kFallbackHeight;
  }
}

}  // namespace Setting
