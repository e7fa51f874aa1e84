/*
 * Turns element text into values for the settings records and keeps the padded element names that
 * the archive checks end tags against. Each reader takes the element's text through
 * ReadElementText, whose ElementName borrows a buffer from this thread's current ElementNames. The
 * text is converted only after the whole element has been read. Lists read their count first,
 * refuse it above kMaxListItems, and only then read their items. An ElementNames must be alive on
 * the reading thread before any of these functions is called.
 */
#include "settings/SettingArchive.h"

#include <cstdio>
#include <cstring>
#include <locale>
#include <sstream>
#include <stdexcept>

namespace Setting::Archive {
namespace {

// Holds the innermost ElementNames of this thread. Each constructor installs itself and each
// destructor restores the previous one, so nested readers unwind in order.
thread_local ElementNames* current = nullptr;

using boost::serialization::make_nvp;

// Standard stream extraction in the classic locale; white space may surround the number.
template <class Number>
Number ParseNumber(const char* name, const std::string& text) {
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  Number value{};
  in >> value;
  // Empty text or trailing characters throw: " 42 " gives 42, while "42px" throws and leaves the
  // member untouched.
  if (in.fail() || !(in >> std::ws).eof()) throw std::runtime_error(std::string("not a number in ") + name);
  return value;
}

std::string ReadElementText(Reader& archive, const char* name) {
  std::string text;
  ElementName padded(name);
  archive >> make_nvp(padded.get(), text);
  return text;
}

}  // namespace

// Each level's buffer is 64 bytes longer than the whole file, so it is longer than any name the
// file can hold.
ElementNames::ElementNames(std::size_t fileSize) : capacity(fileSize + 64), previous(current) { current = this; }

ElementNames::~ElementNames() { current = previous; }

// Requires a live ElementNames on this thread, because the pointer is dereferenced without a
// check.
ElementNames& ElementNames::Current() { return *current; }

const char* ElementNames::Push(const char* name) {
  // A level's buffer is created the first time that depth is reached and is reused by later
  // elements at the same depth.
  if (depth == buffers.size()) buffers.emplace_back(capacity, '\0');
  std::vector<char>& buffer = buffers[depth++];
  std::size_t length = std::strlen(name);
  // A name longer than the buffer grows it to the name's length plus the padding.
  if (length + 1 > buffer.size()) buffer.resize(length + 1 + capacity, '\0');
  std::memcpy(buffer.data(), name, length + 1);
  return buffer.data();
}

void ReadText(Reader& archive, const char* name, std::string& text) { text = ReadElementText(archive, name); }

void ReadInteger(Reader& archive, const char* name, int& value) {
  value = ParseNumber<int>(name, ReadElementText(archive, name));
}

void ReadUnsigned(Reader& archive, const char* name, std::uint32_t& value) {
  value = ParseNumber<std::uint32_t>(name, ReadElementText(archive, name));
}

void ReadColour(Reader& archive, const char* name, std::uint32_t& colour) {
  std::string text = ReadElementText(archive, name);
  unsigned int parsed = 0;
  // "FF8000C0" gives 0xFF8000C0. Characters after the hexadecimal digits are ignored.
  if (std::sscanf(text.c_str(), "%x", &parsed) == 1) colour = parsed;
}

std::uint32_t ReadCount(Reader& archive) {
  std::uint32_t count = 0;
  ReadUnsigned(archive, "count", count);
  // The limit is checked before the caller sizes any list, so a huge count in the file never
  // allocates items.
  if (count > kMaxListItems) throw std::length_error("list of " + std::to_string(count) + " items refused");
  // Archives newer than version 3 write an item version after the count; it is read and discarded.
  if (archive.get_library_version() > boost::serialization::library_version_type(3)) {
    int itemVersion = 0;
    ReadInteger(archive, "item_version", itemVersion);
  }
  return count;
}

void ReadContent(Reader& archive, std::vector<std::string>& texts) {
  std::vector<std::string> read(ReadCount(archive));
  for (std::string& text : read) ReadText(archive, "item", text);
  // The read texts are appended after any texts already in the list rather than replacing them.
  texts.insert(texts.end(), read.begin(), read.end());
}

}  // namespace Setting::Archive
