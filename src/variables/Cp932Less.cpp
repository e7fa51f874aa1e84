#include "variables/Cp932Less.h"

#include "util/TextUtility.h"

namespace Variable {
namespace {

unsigned CharacterCode(const std::string& text, std::size_t pos, std::size_t length) {
  unsigned code = static_cast<unsigned char>(text[pos]);
  if (length == 2) code = code * 256 + static_cast<unsigned char>(text[pos + 1]);
  return code;
}

}  // namespace

bool Cp932Less::operator()(const std::string& left, const std::string& right) const {
  std::size_t l = 0;
  std::size_t r = 0;
  while (l < left.size() && r < right.size()) {
    std::size_t leftLength = Utility::CharLength(left, l);
    std::size_t rightLength = Utility::CharLength(right, r);
    unsigned leftCode = CharacterCode(left, l, leftLength);
    unsigned rightCode = CharacterCode(right, r, rightLength);
    if (leftCode != rightCode) return leftCode < rightCode;
    l += leftLength;
    r += rightLength;
  }
  return l == left.size() && r < right.size();
}

}  // namespace Variable
