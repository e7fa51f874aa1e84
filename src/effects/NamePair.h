#pragma once
#include <cstddef>
#include <string>

namespace Effects {

// One row of an effect's name table: a character name (or another key word) and the
// picture or animation that belongs to it.
struct NamePair {
  const char* name;
  const char* image;
};

// The nine characters of the cast, in the one order every character table of the effects
// lists them: row k of a table keyed by the protagonist first, row k - 1 of one without.
inline constexpr const char* kCast[9] = {"ミナ", "ユイ", "サキ", "レイ", "アヤ", "ノア", "リコ", "マオ", "ハル"};

// The image of the first row whose name equals the key byte for byte, or `fallback` when
// no row does.
template <std::size_t N>
std::string LookUpName(const NamePair (&table)[N], const std::string& key, const std::string& fallback) {
  for (const NamePair& row : table) {
    if (key == row.name) return row.image;
  }
  return fallback;
}

}  // namespace Effects
