/*
 * Sets glibc's mmap and trim thresholds; with other C libraries it does nothing.
 */
#include "platform/system/Heap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Platform {

void KeepLargeBlocksApart() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, kMapApartBytes);
  mallopt(M_TRIM_THRESHOLD, kKeptFreeBytes);
#endif
}

}  // namespace Platform
