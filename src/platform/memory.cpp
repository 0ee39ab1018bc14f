// How the process keeps its memory.
#include <malloc.h>

#include "platform/internal.h"

namespace platform::internal {

void keepLargeBlocksInHeap() {
#if defined(__GLIBC__)
  // Every play scene frees and allocates the same large blocks again (the
  // world grid, the map picture and the buffers that decode it). glibc maps
  // blocks this large afresh each time and unmaps them on free, and on a
  // virtual machine the page faults of a fresh mapping cost more than a
  // frame. Kept in the heap, the next scene reuses the same pages.
  constexpr int LargestHeapBlock = 64 << 20;  // bytes
  mallopt(M_MMAP_THRESHOLD, LargestHeapBlock);
  mallopt(M_TRIM_THRESHOLD, 2 * LargestHeapBlock);
#endif
}

}  // namespace platform::internal
