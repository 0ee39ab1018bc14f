// How the process keeps its memory.
#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <system_error>
#include <thread>

#include "platform/driver.h"
#include "platform/internal.h"

namespace platform {

namespace {

// What a play scene takes from the heap while it is built (the map file, its
// decoded picture, the world grid), with room to spare. Only glibc's heap
// needs warming (the browser's has no threads and no pages to fault in).
[[maybe_unused]] constexpr std::size_t SceneHeapBytes = 8u << 20;

// A block as large as a play scene needs, whose pages a thread of its own
// touches while the title is up; freed once that is done, it stays in the
// heap (see keepLargeBlocksInHeap) and the first play scene is built on
// pages that are already there. On a virtual machine each fresh page costs
// tens of microseconds to fault in: some 1,200 of them made the first new
// game of a session take 35 ms, two frames.
struct HeapWarmer {
  std::thread worker;
  std::atomic<bool> done{false};
  char* block = nullptr;
  bool running = false;
};

HeapWarmer warmer;

[[maybe_unused]] void touchPages(char* block, std::size_t bytes) {
  const long size = sysconf(_SC_PAGESIZE);
  const std::size_t page = size > 0 ? static_cast<std::size_t>(size) : 4096;
  volatile char* bytesOf = block;
  for (std::size_t i = 0; i < bytes; i += page) bytesOf[i] = 0;
}

}  // namespace

namespace internal {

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

void warmHeapForScenes() {
#if defined(__GLIBC__)
  if (warmer.running) return;
  warmer.block = static_cast<char*>(std::malloc(SceneHeapBytes));
  if (warmer.block == nullptr) return;
  warmer.done.store(false);
  try {
    warmer.worker = std::thread([] {
      touchPages(warmer.block, SceneHeapBytes);
      warmer.done.store(true, std::memory_order_release);
    });
    warmer.running = true;
  } catch (const std::system_error&) {
    // No thread to spare: the first scene faults its pages in itself.
    std::free(warmer.block);
    warmer.block = nullptr;
  }
#endif
}

void finishWarmingHeap(bool wait) {
  if (!warmer.running) return;
  if (!wait && !warmer.done.load(std::memory_order_acquire)) return;
  warmer.worker.join();
  std::free(warmer.block);
  warmer.block = nullptr;
  warmer.running = false;
}

}  // namespace internal

namespace driver {

void warmHeapNow() {
#if defined(__GLIBC__)
  internal::finishWarmingHeap(true);
  if (char* block = static_cast<char*>(std::malloc(SceneHeapBytes))) {
    touchPages(block, SceneHeapBytes);
    std::free(block);
  }
#endif
}

}  // namespace driver

}  // namespace platform
