#pragma once
#include <string>
#include <string_view>
#include <vector>

// Text inside the engine is code page 932 bytes in std::string; these are the
// conversions to and from the encodings that files, libraries and the platform use.
namespace Utility {

// UTF-16 to cp932. A character cp932 lacks becomes "?".
std::string ToMultiByte(std::u16string_view text);
// cp932 to UTF-16. Bytes that are not cp932 become "?".
std::u16string ToWideChar(std::string_view text);
// cp932 to UTF-8 (file names, SQLite and the platform libraries). A byte that
// FromFileSystem kept comes back as it was.
std::string ToUtf8(std::string_view text);
// UTF-8 to cp932.
std::string FromUtf8(std::string_view utf8);
// UTF-8 to cp932, each letter cp932 does not hold left out (where FromUtf8 gives "?").
std::string HeldLetters(std::string_view utf8);
// A folder the system names (its bytes as the file system keeps them, UTF-8 or not) in
// cp932 without loss: each character that cp932 holds and gives back alike is converted;
// every other byte, and the backslash that the engine reads as a separator, is kept in a
// form of its own, which no cp932 character has.
std::string FromFileSystem(std::string_view bytes);
// Byte length in cp932 of the first `characters` code points of a UTF-8 string, as
// HeldLetters converts it.
int Cp932Offset(std::string_view utf8, int characters);

// True for a byte that starts a double-byte cp932 character.
inline bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
// Length in bytes of the character at `pos` (2 for a lead byte with a trail byte, else 1).
inline std::size_t CharLength(std::string_view text, std::size_t pos) {
  return (IsLeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size()) ? 2 : 1;
}
// Position of `needle` in `text` at a character boundary, or npos.
std::size_t FindMultiByte(std::string_view text, std::string_view needle);

// Appends every non-empty piece of `text` between runs of the delimiter bytes.
void Split(std::string_view text, std::string_view delimiters, std::vector<std::string>& pieces);
std::string AppendTwoDigits(const std::string& text, int number);
std::string AppendNumber(const std::string& text, int number);
// "フォト01" gives "フォトS01"; empty when the name holds no "フォト".
std::string ToPhotoFlagName(const std::string& name);
// "Font24" gives "Font"; empty when nothing matches.
std::string RemoveTrailingNumber(const std::string& name);

}  // namespace Utility
