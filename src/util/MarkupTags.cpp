#include "util/MarkupTags.h"

namespace Utility {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

void TagScanner::ReadEnds() {
  const std::size_t size = text.size();
  ends.assign(size + 2, kNone);
  std::size_t nextQuote = kNone;
  for (std::size_t at = size; at-- > 0;) {
    const char c = text[at];
    if (c == '>') {
      ends[at] = at + 1;
    } else if (c == '"') {
      // A quoted stretch runs to the next double quote and holds at least one byte.
      ends[at] = nextQuote == kNone || nextQuote == at + 1 ? kNone : ends[nextQuote + 1];
      nextQuote = at;
    } else {
      ends[at] = ends[at + 1];
    }
  }
}

std::size_t TagScanner::TagLength(std::size_t position) {
  if (position + 1 >= text.size() || text[position] != '<') return 0;
  if (ends.empty()) ReadEnds();
  // The first byte belongs to the tag even when it is ">".
  const std::size_t end = text[position + 1] == '>' ? ends[position + 2] : ends[position + 1];
  return end == kNone ? 0 : end - position;
}

std::vector<std::pair<std::string, std::string>> TagAttributes(std::string_view text) {
  const std::size_t size = text.size();
  // Read from the end: the first non-blank and the first double quote at or after each
  // position, and the first position from which blanks, "=", blanks and a quoted value follow.
  std::vector<std::size_t> nonBlank(size + 1, size), quote(size + 2, kNone), valueFrom(size + 2, kNone);
  for (std::size_t at = size; at-- > 0;) {
    nonBlank[at] = IsBlank(text[at]) ? nonBlank[at + 1] : at;
    quote[at] = text[at] == '"' ? at : quote[at + 1];
  }
  auto opensValue = [&](std::size_t equals) {
    if (equals >= size || text[equals] != '=') return false;
    const std::size_t open = nonBlank[equals + 1];
    return open + 1 < size && text[open] == '"' && quote[open + 2] != kNone;
  };
  for (std::size_t at = size + 1; at-- > 0;)
    valueFrom[at] = opensValue(nonBlank[at]) ? at : valueFrom[at + 1];

  std::vector<std::pair<std::string, std::string>> pairs;
  for (std::size_t start = 0; start < size;) {
    const std::size_t first = nonBlank[start];
    std::size_t name = first, nameEnd = first < size ? valueFrom[first + 1] : kNone;
    if (nameEnd == kNone) {
      // Only a blank can still be a name: the one right before an "=" that opens a value.
      if (first == start || !opensValue(first)) break;
      name = first - 1;
      nameEnd = first;
    }
    const std::size_t value = nonBlank[nonBlank[nameEnd] + 1] + 1;
    const std::size_t valueEnd = quote[value + 1];
    pairs.emplace_back(text.substr(name, nameEnd - name), text.substr(value, valueEnd - value));
    start = valueEnd + 1;
  }
  return pairs;
}

}  // namespace Utility
