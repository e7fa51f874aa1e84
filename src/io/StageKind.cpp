/*
 * Gives the registered stage kinds, sorted by rising rank.
 */
#include "io/StageKind.h"

namespace IO {

std::vector<StageKind> StageKindsByRank() { return Utility::RegisteredInOrder(&StageKind::rank); }

}  // namespace IO
