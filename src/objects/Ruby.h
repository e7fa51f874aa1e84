#pragma once
#include <string>
#include <vector>

#include "objects/Text.h"
#include "platform/text/LetterStyle.h"

namespace Objects {

// A reading set in small letters above a run of base letters of a decorated text.
// While open it holds characters; once laid out, letters.
class Ruby {
public:
  static constexpr int kReadingSize = 12;

  virtual ~Ruby() = default;

  // Letters the decorated text held when the ruby was opened: where its base run starts.
  int firstLetterIndex = 0;
  // The reading's letters, positioned in the decorated text's parent coordinates.
  Text text;
  // The reading, one character (one or two bytes) an entry.
  std::vector<std::string> rubyCharacters;
  // The base characters collected while the ruby is open.
  std::vector<std::string> baseCharacters;
  // 1 once the reading's letters exist and are placed.
  int laidOut = 0;
  // The key the reading is drawn with: the base text's face at the reading size.
  Platform::FontKey fontName{"メイリオ", kReadingSize};
};

}  // namespace Objects
