#pragma once
#include <optional>
#include <string>

// The installed fonts that stand for the font face names the content uses. Face names are
// cp932; Windows face names ("メイリオ", "ＭＳ ゴシック", ...) map to the installed Japanese faces.
namespace Platform {

// A font file (UTF-8 path) and the index of the face inside it.
struct FontFile {
  std::string path;
  int index = 0;
};

// The installed family (UTF-8) that stands for a face name, or empty when none does.
std::string ResolveFontFace(const std::string& faceName);

// 1 when a face standing for the name is installed, else 0.
int IsFontInstalled(const std::string& faceName);

// The file of the installed face that stands for a face name; nothing when none does.
std::optional<FontFile> ResolveFontFile(const std::string& faceName);

// The installed face the system draws a face name with when it is not installed: the
// nearest match, preferring Japanese faces; nothing only when no font is installed.
std::optional<FontFile> NearestFontFile(const std::string& faceName);

}  // namespace Platform
