#include "io/DataBaseManager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "debug/DebugManager.h"
#include "io/ByteInversion.h"
#include "io/FileManager.h"
#include "io/LoosePath.h"
#include "settings/SettingManager.h"
#include "util/TextUtility.h"

namespace IO {
namespace {

const Setting::SystemSetting& System() { return Setting::SettingManager::GetInstance()->system; }

const char* SaveDataFileName() { return System().saveDataCrypt != 0 ? "sd.dat" : "savedata.qzed"; }

std::string ExecutableFolder() { return FileManager::GetInstance()->GetPath(Executable); }

// The UTF-8 path of a file next to the executable, found whatever its letter case.
std::string ExecutableFile(const char* name) {
  std::string path = ExecutableFolder() + name;
  std::string found = ResolveLooseFile(path);
  return found.empty() ? Utility::ToUtf8(path) : found;
}

bool FileExists(const std::string& utf8Path) {
  struct stat info;
  return stat(utf8Path.c_str(), &info) == 0;
}

bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
    if (written <= 0) return false;
    done += static_cast<std::size_t>(written);
  }
  return true;
}

void SyncFolderOf(const std::string& utf8Path) {
  std::size_t slash = utf8Path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : utf8Path.substr(0, slash + 1);
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// The file appears complete or not at all: written beside its final name, flushed to
// disk, then renamed over it.
bool WriteFileAtomically(const std::string& utf8Path, const std::vector<std::uint8_t>& bytes) {
  std::string temporary = utf8Path + ".XXXXXX";
  int fd = mkstemp(temporary.data());
  if (fd < 0) return false;
  bool written = WriteAll(fd, bytes) && fsync(fd) == 0;
  written = close(fd) == 0 && written;
  if (!written || std::rename(temporary.c_str(), utf8Path.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  SyncFolderOf(utf8Path);
  return true;
}

// The working save database is always plain, whatever its name: an inverted template is
// inverted back on the way.
void CreateFromTemplate(const std::string& utf8Path) {
  std::vector<std::uint8_t> bytes;
  if (!ReadLooseFile(ExecutableFolder() + SaveDataFileName(), bytes)) return;
  if (System().saveDataCrypt != 0) InvertBytes(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  WriteFileAtomically(utf8Path, bytes);
}

}  // namespace

DataBaseManager::DataBaseManager() = default;

DataBaseManager::~DataBaseManager() { CloseAll(); }

std::string DataBaseManager::GetSaveDataPath() const {
  return FileManager::GetInstance()->GetPath(Save) + SaveDataFileName();
}

bool DataBaseManager::SaveDataExists() const { return FileExists(Utility::ToUtf8(GetSaveDataPath())); }

void DataBaseManager::OpenGameData() {
  bool opened = false;
  if (System().gameDataCrypt != 0) {
    std::vector<std::uint8_t> image;
    if (ReadLooseFile(ExecutableFolder() + "gd.dat", image)) {
      InvertBytes(image.data(), static_cast<std::uint32_t>(image.size()));
      opened = gameData.OpenImage(std::string_view(reinterpret_cast<const char*>(image.data()), image.size()));
    }
  } else {
    opened = gameData.Open(ExecutableFile("gamedata.qzed").c_str(), SQLite::Connection::kReadOnly);
  }
  if (!opened) Debug::DebugManager::Log("open game db error");
}

void DataBaseManager::OpenSaveData() {
  std::string path = Utility::ToUtf8(GetSaveDataPath());
  if (!FileExists(path)) CreateFromTemplate(path);
  if (!saveData.Open(path.c_str())) Debug::DebugManager::Log("open save db error");
}

void DataBaseManager::OpenHistory() {
  if (!history.Open(":memory:")) {
    Debug::DebugManager::Log("open history db error");
    return;
  }
  sqlite3* source = saveData.Handle();
  if (!source) {
    Debug::DebugManager::Log("backup error.");
    return;
  }
  if (sqlite3_backup* backup = sqlite3_backup_init(history.Handle(), "main", source, "main")) {
    sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
  }
  if (sqlite3_errcode(history.Handle()) != SQLITE_OK) Debug::DebugManager::Log("backup error.");
}

void DataBaseManager::CloseAll() {
  gameData.Close();
  saveData.Close();
  history.Close();
}

}  // namespace IO
