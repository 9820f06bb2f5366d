#include "engine/core/memory.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdlib>
#include <mutex>
#include <new>
#include <utility>

namespace engine::Memory {
namespace {

/// The large page of the processors that the game runs on.
constexpr size_t kLargePage = size_t{2} << 20;

size_t Rounded(size_t bytes) { return (bytes + kLargePage - 1) / kLargePage * kLargePage; }

/// The last large room let go. The same tables are made again and again (each island's solver
/// makes its own), and room that was touched before costs no faults.
struct Kept {
  std::mutex mutex;
  void* room = nullptr;
  size_t bytes = 0;
};
Kept& kept() {
  static Kept instance;
  return instance;
}

}  // namespace

void ReturnFree() {
  void* room = nullptr;
  {
    const std::lock_guard lock(kept().mutex);
    room = std::exchange(kept().room, nullptr);
    kept().bytes = 0;
  }
  std::free(room);
  malloc_trim(0);
}

void* AllocateLarge(size_t bytes) {
  const size_t rounded = Rounded(std::max<size_t>(bytes, 1));
  {
    const std::lock_guard lock(kept().mutex);
    if (kept().room && kept().bytes == rounded) {
      kept().bytes = 0;
      return std::exchange(kept().room, nullptr);
    }
  }
  void* room = std::aligned_alloc(kLargePage, rounded);
  if (!room) throw std::bad_alloc();
  // Only advice: without large pages the room is the same, in small ones.
  madvise(room, rounded, MADV_HUGEPAGE);
  return room;
}

void FreeLarge(void* room, size_t bytes) {
  if (!room) return;
  bytes = Rounded(std::max<size_t>(bytes, 1));
  {
    const std::lock_guard lock(kept().mutex);
    std::swap(kept().room, room);
    kept().bytes = std::exchange(bytes, kept().bytes);
  }
  std::free(room);
}

}  // namespace engine::Memory
