/*
 * Replaces a file whole: the new bytes go to a mkstemp-named sibling, which is fsynced, renamed
 * over the target and then followed by a fsync of the folder. FileSetAside moves a file to its
 * ".before" name and back with the same rename-and-sync steps. IsLeftOver recognises both kinds of
 * sibling name, so those that a killed run left behind can be cleared.
 */
#include "io/PendingFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace IO {
namespace {

constexpr char kUniqueSuffix[] = ".XXXXXX";
constexpr std::size_t kUniqueLength = sizeof kUniqueSuffix - 1;

bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
    // write may take fewer bytes than asked, so the loop resumes where it stopped; a result of
    // zero or less ends it with false.
    if (written <= 0) return false;
    done += static_cast<std::size_t>(written);
  }
  return true;
}

std::string ContainingFolder(const std::string& path) {
  std::size_t slash = path.rfind('/');
  // Keeps the trailing slash: "/s/01.qzei" gives "/s/", and a bare name gives the current folder.
  return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

}  // namespace

PendingFile::PendingFile(std::string utf8Path) : path(std::move(utf8Path)) {}

PendingFile::~PendingFile() { Discard(); }

bool PendingFile::Write(const std::vector<std::uint8_t>& bytes) {
  // Removes an earlier uncommitted temporary first, so repeated writes leave at most one.
  Discard();
  temporary = WriteBeside(path, bytes);
  return !temporary.empty();
}

bool PendingFile::Commit() {
  if (temporary.empty() || std::rename(temporary.c_str(), path.c_str()) != 0) return false;
  temporary.clear();
  SyncFolderOf(path);
  return true;
}

void PendingFile::Discard() {
  if (temporary.empty()) return;
  unlink(temporary.c_str());
  temporary.clear();
}

bool PendingFile::IsLeftOver(const std::string& fileName, std::string& replaced) {
  // For "01.qzei.a1B2c3" the dot sits seven from the end and the six after it are alphanumeric, so
  // replaced is "01.qzei"; "x.before" passes the same way, giving "x".
  if (fileName.size() <= kUniqueLength || fileName[fileName.size() - kUniqueLength] != '.') return false;
  for (std::size_t i = fileName.size() - kUniqueLength + 1; i < fileName.size(); ++i) {
    const char c = fileName[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  replaced = fileName.substr(0, fileName.size() - kUniqueLength);
  return true;
}

FileSetAside::FileSetAside(std::string utf8Path) : path(std::move(utf8Path)) {}

FileSetAside::~FileSetAside() {
  if (setAside && std::rename(AsideName(path).c_str(), path.c_str()) == 0) SyncFolderOf(path);
}

bool FileSetAside::SetAside() {
  // A missing file counts as success but leaves setAside false, so the destructor attempts no
  // rename back.
  if (std::rename(path.c_str(), AsideName(path).c_str()) != 0) return errno == ENOENT;
  setAside = true;
  SyncFolderOf(path);
  return true;
}

void FileSetAside::Drop() {
  if (!setAside) return;
  setAside = false;
  if (unlink(AsideName(path).c_str()) == 0) SyncFolderOf(path);
}

bool FileSetAside::PutBack(const std::string& utf8Path) {
  // A file already at the path is newer than the one set aside, so it is left in place.
  if (access(utf8Path.c_str(), F_OK) == 0 || std::rename(AsideName(utf8Path).c_str(), utf8Path.c_str()) != 0)
    return false;
  SyncFolderOf(utf8Path);
  return true;
}

std::string WriteBeside(const std::string& utf8Path, const std::vector<std::uint8_t>& bytes) {
  std::string name = utf8Path + kUniqueSuffix;
  int fd = mkstemp(name.data());
  if (fd < 0) return std::string();
  bool written = WriteAll(fd, bytes) && fsync(fd) == 0;
  written = close(fd) == 0 && written;
  if (written) return name;
  // Saved so that unlink cannot overwrite the cause the caller reports.
  const int cause = errno;
  unlink(name.c_str());
  errno = cause;
  return std::string();
}

void SyncFolderOf(const std::string& utf8Path) {
  int fd = open(ContainingFolder(utf8Path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace IO
