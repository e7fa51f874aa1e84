#include "util/TextUtility.h"

#include <iconv.h>

#include <algorithm>
#include <boost/regex.hpp>
#include <cerrno>
#include <cstdio>

namespace Utility {
namespace {

// Length of the character at the start of `input` in each source encoding, so that an
// unconvertible character is replaced once, whatever its length.
std::size_t Utf8Unit(std::string_view input) {
  std::size_t n = 1;
  while (n < input.size() && (static_cast<unsigned char>(input[n]) & 0xC0) == 0x80) ++n;
  return n;
}
std::size_t Utf16Unit(std::string_view input) {
  if (input.size() < 4) return std::min<std::size_t>(2, input.size());
  unsigned high = static_cast<unsigned char>(input[1]);
  unsigned lowOfNext = static_cast<unsigned char>(input[3]);
  return (high >= 0xD8 && high <= 0xDB && lowOfNext >= 0xDC && lowOfNext <= 0xDF) ? 4 : 2;
}
std::size_t Cp932Unit(std::string_view input) { return Utility::CharLength(input, 0); }

// One iconv descriptor per direction and thread.
class Converter {
public:
  using UnitLength = std::size_t (*)(std::string_view);
  Converter(const char* to, const char* from, std::string_view replacement, UnitLength unit)
      : handle(iconv_open(to, from)), replacement(replacement), unit(unit) {}
  ~Converter() {
    if (handle != reinterpret_cast<iconv_t>(-1)) iconv_close(handle);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  std::string Convert(std::string_view input) {
    std::string out;
    if (handle == reinterpret_cast<iconv_t>(-1)) return out;
    iconv(handle, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char buffer[1024];
    while (inLeft > 0) {
      char* dst = buffer;
      std::size_t dstLeft = sizeof buffer;
      std::size_t rc = iconv(handle, &in, &inLeft, &dst, &dstLeft);
      out.append(buffer, dst - buffer);
      if (rc != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
      // An invalid or unmappable unit: substitute and step over it.
      out.append(replacement);
      std::size_t skip = unit(std::string_view(in, inLeft));
      in += skip;
      inLeft -= skip;
    }
    return out;
  }

private:
  iconv_t handle;
  std::string replacement;
  UnitLength unit;
};

Converter& Cp932ToUtf16() {
  thread_local Converter c("UTF-16LE", "CP932", std::string_view("?\0", 2), Cp932Unit);
  return c;
}
Converter& Utf16ToCp932() {
  thread_local Converter c("CP932", "UTF-16LE", "?", Utf16Unit);
  return c;
}
Converter& Cp932ToUtf8() {
  thread_local Converter c("UTF-8", "CP932", "?", Cp932Unit);
  return c;
}
Converter& Utf8ToCp932() {
  thread_local Converter c("CP932", "UTF-8", "?", Utf8Unit);
  return c;
}

// A byte kept by FromFileSystem: this lead, which no cp932 character uses, then the byte's
// two hexadecimal digits. Only the bytes FromFileSystem keeps are read back, so that no
// text can spell a "/", a "." or a NUL this way.
constexpr char kKeptByte = '\xFD';
constexpr char kHexDigits[] = "0123456789ABCDEF";

bool IsKeptByte(unsigned char byte) { return byte >= 0x80 || byte == '\\'; }

int HexValue(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  return -1;
}

// The byte kept at `pos`, or -1 where none is.
int KeptByteAt(std::string_view text, std::size_t pos) {
  if (text[pos] != kKeptByte || pos + 2 >= text.size()) return -1;
  const int high = HexValue(text[pos + 1]), low = HexValue(text[pos + 2]);
  if (high < 0 || low < 0 || !IsKeptByte(static_cast<unsigned char>(high * 16 + low))) return -1;
  return high * 16 + low;
}

void KeepByte(std::string& out, unsigned char byte) {
  out += kKeptByte;
  out += kHexDigits[byte >> 4];
  out += kHexDigits[byte & 0x0F];
}

}  // namespace

std::string ToMultiByte(std::u16string_view text) {
  return Utf16ToCp932().Convert(std::string_view(reinterpret_cast<const char*>(text.data()), text.size() * 2));
}

std::u16string ToWideChar(std::string_view text) {
  std::string bytes = Cp932ToUtf16().Convert(text);
  std::u16string out(bytes.size() / 2, u'\0');
  std::copy(bytes.begin(), bytes.begin() + out.size() * 2, reinterpret_cast<char*>(out.data()));
  return out;
}

std::string ToUtf8(std::string_view text) {
  if (text.find(kKeptByte) == std::string_view::npos) return Cp932ToUtf8().Convert(text);
  std::string out;
  std::size_t start = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const int kept = KeptByteAt(text, pos);
    if (kept < 0) {
      pos += CharLength(text, pos);
      continue;
    }
    out += Cp932ToUtf8().Convert(text.substr(start, pos - start));
    out += static_cast<char>(kept);
    pos += 3;
    start = pos;
  }
  return out + Cp932ToUtf8().Convert(text.substr(start));
}

std::string FromUtf8(std::string_view utf8) { return Utf8ToCp932().Convert(utf8); }

std::string HeldLetters(std::string_view utf8) {
  std::string held;
  for (std::size_t at = 0; at < utf8.size();) {
    const std::string_view letter = utf8.substr(at, Utf8Unit(utf8.substr(at)));
    if (std::string converted = FromUtf8(letter); converted != "?" || letter == "?") held += converted;
    at += letter.size();
  }
  return held;
}

std::string FromFileSystem(std::string_view bytes) {
  std::string out;
  for (std::size_t pos = 0; pos < bytes.size();) {
    const auto first = static_cast<unsigned char>(bytes[pos]);
    if (!IsKeptByte(first)) {
      out += bytes[pos++];
      continue;
    }
    const std::string_view character = bytes.substr(pos, first < 0x80 ? 1 : Utf8Unit(bytes.substr(pos)));
    const std::string converted = first < 0x80 ? std::string() : FromUtf8(character);
    if (!converted.empty() && Cp932ToUtf8().Convert(converted) == character) {
      out += converted;
    } else {
      for (char byte : character) KeepByte(out, static_cast<unsigned char>(byte));
    }
    pos += character.size();
  }
  return out;
}

int Cp932Offset(std::string_view utf8, int characters) {
  std::size_t pos = 0;
  for (int n = 0; n < characters && pos < utf8.size(); ++n) {
    ++pos;
    while (pos < utf8.size() && (static_cast<unsigned char>(utf8[pos]) & 0xC0) == 0x80) ++pos;
  }
  return static_cast<int>(HeldLetters(utf8.substr(0, pos)).size());
}

std::size_t FindMultiByte(std::string_view text, std::string_view needle) {
  if (needle.empty()) return 0;
  for (std::size_t pos = 0; pos < text.size(); pos += CharLength(text, pos)) {
    if (text.compare(pos, needle.size(), needle) == 0) return pos;
  }
  return std::string_view::npos;
}

void Split(std::string_view text, std::string_view delimiters, std::vector<std::string>& pieces) {
  std::string piece;
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t len = CharLength(text, pos);
    if (len == 1 && delimiters.find(text[pos]) != std::string_view::npos) {
      if (!piece.empty()) pieces.push_back(std::move(piece));
      piece.clear();
    } else {
      piece.append(text.substr(pos, len));
    }
    pos += len;
  }
  if (!piece.empty()) pieces.push_back(std::move(piece));
}

std::string AppendTwoDigits(const std::string& text, int number) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%02d", number);
  return text + digits;
}

std::string AppendNumber(const std::string& text, int number) { return text + std::to_string(number); }

std::string ToPhotoFlagName(const std::string& name) {
  static const std::string photo = "フォト";
  std::size_t pos = FindMultiByte(name, photo);
  if (pos == std::string::npos) return std::string();
  std::string result = name;
  result.insert(pos + photo.size(), "S");
  return result;
}

std::string RemoveTrailingNumber(const std::string& name) {
  static const boost::regex pattern("(.+?)[0-9]+", boost::regex::perl);
  boost::smatch match;
  if (!boost::regex_search(name, match, pattern)) return std::string();
  return match[1].str();
}

}  // namespace Utility
