#include "io/StageKind.h"

#include <algorithm>

namespace IO {

std::vector<StageKind> StageKindsByRank() {
  std::vector<StageKind> kinds;
  for (const auto& [type, kind] : StageKindRegistry::Entries()) kinds.push_back(kind);
  std::stable_sort(kinds.begin(), kinds.end(), [](const StageKind& a, const StageKind& b) { return a.rank < b.rank; });
  return kinds;
}

}  // namespace IO
