/*
 * Gives the registered save parts, sorted by rising order.
 */
#include "io/SavePart.h"

namespace IO {

std::vector<SavePart> SavePartsInOrder() { return Utility::RegisteredInOrder(&SavePart::order); }

}  // namespace IO
