#pragma once

namespace Platform {

// Sets how the C library's allocator keeps freed memory; called as the program starts.
// Pictures and decoded sounds are the engine's large blocks, made and dropped all through
// play. Left to itself the allocator raises its threshold for mapping a block apart past
// the largest picture freed so far, after which every picture comes from a heap and its
// memory stays with the process once freed, a different amount at every moment of play.
// Fixed, blocks from the threshold up go back to the system when freed; the heaps keep at
// most the trim threshold free at their top, so that small blocks are not returned and
// asked for again at every frame.
void KeepLargeBlocksApart();

inline constexpr int kMapApartBytes = 1 << 20;
inline constexpr int kKeptFreeBytes = 4 << 20;

}  // namespace Platform
