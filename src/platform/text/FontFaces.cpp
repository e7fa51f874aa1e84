#include "platform/text/FontFaces.h"

#include <fontconfig/fontconfig.h>

#include <mutex>

#include "platform/system/StartupTrace.h"
#include "util/TextUtility.h"

namespace Platform {
namespace {

struct FaceMapping {
  const char* face;    // as the content names it (cp932)
  const char* family;  // installed family (UTF-8)
};

// Windows faces the content names, and the installed Japanese faces that stand for them.
constexpr FaceMapping kFaceMap[] = {
    {"メイリオ", "IPAPGothic"},   {"Meiryo", "IPAPGothic"},
    {"ＭＳ ゴシック", "IPAGothic"}, {"MS Gothic", "IPAGothic"},
    {"ＭＳ Ｐゴシック", "IPAPGothic"}, {"MS PGothic", "IPAPGothic"},
    {"MS UI Gothic", "IPAPGothic"}, {"MS Shell Dlg", "IPAPGothic"},
    {"ＭＳ 明朝", "IPAMincho"},     {"MS Mincho", "IPAMincho"},
    {"ＭＳ Ｐ明朝", "IPAPMincho"},  {"MS PMincho", "IPAPMincho"},
};

// Fontconfig's default configuration is shared by every thread that looks a face up.
std::mutex& FontconfigMutex() {
  static std::mutex m;
  return m;
}

// True when an installed family's name contains `family` (UTF-8). The caller holds the mutex.
bool FamilyInstalled(const std::string& family) {
  if (!FcInit()) return false;
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
  bool found = false;
  for (int i = 0; fonts && i < fonts->nfont && !found; ++i) {
    FcChar8* name = nullptr;
    for (int k = 0; !found && FcPatternGetString(fonts->fonts[i], FC_FAMILY, k, &name) == FcResultMatch; ++k)
      found = std::string(reinterpret_cast<const char*>(name)).find(family) != std::string::npos;
  }
  if (fonts) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  return found;
}

// The family (UTF-8) a face name asks for: its mapping, else the name itself.
std::string MappedFamily(const std::string& faceName) {
  for (const FaceMapping& m : kFaceMap)
    if (faceName == m.face) return m.family;
  return Utility::ToUtf8(faceName);
}

std::string ResolveLocked(const std::string& faceName) {
  if (faceName.empty()) return std::string();
  std::string family = MappedFamily(faceName);
  const bool installed = FamilyInstalled(family);
  MarkStartupStep("fonts");
  return installed ? family : std::string();
}

// Fontconfig's best installed face for a family, in a language when one is given. The
// caller holds the mutex.
std::optional<FontFile> MatchFile(const std::string& family, const char* language) {
  std::optional<FontFile> file;
  FcPattern* pattern = FcPatternCreate();
  if (!family.empty()) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  if (language) FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(language));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
    FcChar8* path = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
      file.emplace();
      file->path = reinterpret_cast<const char*>(path);
      if (FcPatternGetInteger(match, FC_INDEX, 0, &file->index) != FcResultMatch) file->index = 0;
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return file;
}

}  // namespace

std::string ResolveFontFace(const std::string& faceName) {
  std::lock_guard<std::mutex> lock(FontconfigMutex());
  return ResolveLocked(faceName);
}

int IsFontInstalled(const std::string& faceName) { return ResolveFontFace(faceName).empty() ? 0 : 1; }

std::optional<FontFile> ResolveFontFile(const std::string& faceName) {
  std::lock_guard<std::mutex> lock(FontconfigMutex());
  std::string family = ResolveLocked(faceName);
  if (family.empty()) return std::nullopt;
  return MatchFile(family, nullptr);
}

std::optional<FontFile> NearestFontFile(const std::string& faceName) {
  std::lock_guard<std::mutex> lock(FontconfigMutex());
  if (!FcInit()) return std::nullopt;
  return MatchFile(MappedFamily(faceName), "ja");
}

}  // namespace Platform
