#include "engine/core/memory.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <thread>
#include <utility>
#include <vector>

// Under a sanitizer its allocator's checks are worth more than where things lie: the replaced
// allocation below is left out, and nothing is gathered.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#define SKERWIND_PLAIN_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define SKERWIND_PLAIN_ALLOCATOR 1
#endif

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

/// The gathered blocks, all in one reserved range, so that a free tells its own at a glance.
namespace gathered {

constexpr size_t kBlockBytes = size_t{64} << 10;
constexpr size_t kBlocks = 16384;  ///< A gibibyte of address space, backed only as it is used.
/// Larger allocations are the allocator's: what is gathered is the small pieces of a whole.
constexpr size_t kMostBytes = 2048;
constexpr size_t kAlignment = alignof(std::max_align_t);

/// Each block counts what lives in it, and one more while it is a thread's block to carve from.
std::atomic<uint32_t> live[kBlocks];
std::atomic<char*> base{nullptr};

/// Nothing in here allocates, since a free that a carving makes may come in.
struct Pool {
  std::mutex mutex;
  uint32_t free[kBlocks];  ///< Blocks to carve from again, the last freed on top.
  uint32_t freeCount = 0;
  uint32_t unused = 0;  ///< Blocks from here on were never carved.
  bool reserved = false;
};
Pool& pool() {
  static Pool* instance = new Pool;
  return *instance;
}

struct Carver {
  int depth = 0;  ///< Of the gatherings open on the thread.
  uint32_t gatherings = 0;
  uint32_t block = UINT32_MAX;
  char* at = nullptr;
  char* end = nullptr;
};
thread_local Carver carver;

[[maybe_unused]] bool Owns(const void* room) {
  const char* const start = base.load(std::memory_order_relaxed);
  return start && room >= start && room < start + kBlocks * kBlockBytes;
}

void FreeBlock(uint32_t block) {
  Pool& blocks = pool();
  const std::lock_guard lock(blocks.mutex);
  blocks.free[blocks.freeCount++] = block;
}

/// The carver lets go of its block, which is freed once all in it is.
void Seal(Carver& own) {
  if (own.block == UINT32_MAX) return;
  if (live[own.block].fetch_sub(1, std::memory_order_acq_rel) == 1) FreeBlock(own.block);
  own.block = UINT32_MAX;
  own.at = own.end = nullptr;
}

bool TakeBlock(Carver& own) {
  Pool& blocks = pool();
  uint32_t block = UINT32_MAX;
  {
    const std::lock_guard lock(blocks.mutex);
    if (!std::exchange(blocks.reserved, true)) {
      // On large pages: a fight's units take tens of megabytes, which in small pages would miss
      // the processor's page cache at nearly every unit. One more large page leaves room to start
      // on a whole one.
      constexpr size_t kRange = kBlocks * kBlockBytes;
      void* range = mmap(nullptr, kRange + kLargePage, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
      if (range != MAP_FAILED) {
        const auto start =
            (reinterpret_cast<uintptr_t>(range) + kLargePage - 1) & ~(kLargePage - 1);
        // Only advice: without large pages the range is the same, in small ones.
        madvise(reinterpret_cast<void*>(start), kRange, MADV_HUGEPAGE);
        base.store(reinterpret_cast<char*>(start), std::memory_order_relaxed);
      }
    }
    if (!base.load(std::memory_order_relaxed)) return false;
    if (blocks.freeCount > 0) {
      block = blocks.free[--blocks.freeCount];
    } else if (blocks.unused < kBlocks) {
      block = blocks.unused++;
    } else {
      return false;
    }
  }
  live[block].store(1, std::memory_order_relaxed);
  own.block = block;
  own.at = base.load(std::memory_order_relaxed) + block * kBlockBytes;
  own.end = own.at + kBlockBytes;
  return true;
}

/// The most that a piece is gathered aligned to: a cache line. A block begins on one.
constexpr size_t kMostAlignment = 64;

/// The room that `at` leaves before a boundary of `alignment`, a power of two.
size_t PaddingAt(const char* at, size_t alignment) {
  return (alignment - reinterpret_cast<uintptr_t>(at) % alignment) % alignment;
}

/// Null when the thread is not gathering, or for a large allocation.
[[maybe_unused]] void* Carve(size_t bytes, size_t alignment = kAlignment) {
  Carver& own = carver;
  if (own.depth == 0 || bytes > kMostBytes || alignment > kMostAlignment) return nullptr;
  bytes = (std::max<size_t>(bytes, 1) + kAlignment - 1) & ~(kAlignment - 1);
  if (own.at == nullptr ||
      static_cast<size_t>(own.end - own.at) < PaddingAt(own.at, alignment) + bytes) {
    Seal(own);
    if (!TakeBlock(own)) return nullptr;
  }
  own.at += PaddingAt(own.at, alignment);
  void* room = own.at;
  own.at += bytes;
  live[own.block].fetch_add(1, std::memory_order_relaxed);
  return room;
}

[[maybe_unused]] void Release(void* room) {
  const auto block = static_cast<uint32_t>(
      (static_cast<char*>(room) - base.load(std::memory_order_relaxed)) / kBlockBytes);
  if (live[block].fetch_sub(1, std::memory_order_acq_rel) == 1) FreeBlock(block);
}

/// Hands the pages of the free blocks back to the system, which keeps the range for them.
void ReturnFreeBlocks() {
  Pool& blocks = pool();
  const std::lock_guard lock(blocks.mutex);
  char* const start = base.load(std::memory_order_relaxed);
  for (uint32_t i = 0; i < blocks.freeCount; ++i) {
    madvise(start + size_t{blocks.free[i]} * kBlockBytes, kBlockBytes, MADV_DONTNEED);
  }
}

}  // namespace gathered

/// Whether `operator new` counts, for a test or a benchmark, and how many it has counted.
std::atomic<bool> counting{false};
std::atomic<long> counted{0};
/// Of them, the calling thread's: a test of its own work is not moved by a thread beside it.
thread_local long countedHere = 0;

// Under a sanitizer, whose allocator stays, nothing counts here.
[[maybe_unused]] void Count() {
  counted.fetch_add(1, std::memory_order_relaxed);
  ++countedHere;
}

}  // namespace

Gathering::Gathering() {
  gathered::Carver& own = gathered::carver;
  if (own.depth++ > 0) return;
  // Things made alike take the same room each, and so lie at a fixed distance from their like:
  // when that distance is a multiple of a large power of two, all of them fall into the same few
  // sets of a cache, which then keeps only a few of them. Each gathering starts from zero to
  // fifteen lines further on, in turn, so that they spread over the sets.
  constexpr size_t kLine = 64;
  const size_t skip = (own.gatherings++ * 5 % 16) * kLine;
  if (static_cast<size_t>(own.end - own.at) > skip) own.at += skip;
}

Gathering::~Gathering() { --gathered::carver.depth; }

bool Gathers() {
#ifdef SKERWIND_PLAIN_ALLOCATOR
  return false;
#else
  return true;
#endif
}

void CountAllocations() { counting.store(true, std::memory_order_relaxed); }

long AllocationsCounted() { return counted.load(std::memory_order_relaxed); }

long AllocationsCountedHere() { return countedHere; }

void ReturnFree() {
  gathered::ReturnFreeBlocks();
  void* room = nullptr;
  {
    const std::lock_guard lock(kept().mutex);
    room = std::exchange(kept().room, nullptr);
    kept().bytes = 0;
  }
  std::free(room);
  malloc_trim(0);
}

namespace {

/// The thread that hands free memory back for `ReturnFreeAside` and frees what `FreeAside` gives
/// it, made at the first call. It sleeps until asked, and the program's end waits for a hand-back
/// under way; what is left to free then is freed as the program ends.
struct Aside {
  std::mutex mutex;
  std::condition_variable wake;
  bool asked = false;
  bool ending = false;
  std::vector<std::unique_ptr<detail::Held>> held;
  std::thread thread;

  ~Aside() {
    {
      const std::lock_guard lock(mutex);
      ending = true;
    }
    wake.notify_one();
    if (thread.joinable()) thread.join();
  }

  void Run() {
    std::unique_lock lock(mutex);
    while (true) {
      wake.wait(lock, [this] { return asked || ending || !held.empty(); });
      if (ending) return;
      std::vector<std::unique_ptr<detail::Held>> freeing;
      freeing.swap(held);
      const bool handBack = std::exchange(asked, false);
      lock.unlock();
      freeing.clear();
      if (handBack) ReturnFree();
      lock.lock();
    }
  }

  /// Asks, and wakes the thread, made first if need be, unless the program is ending.
  template <class Ask>
  void Wake(Ask ask) {
    {
      const std::lock_guard lock(mutex);
      if (ending) return;
      ask();
      if (!thread.joinable()) thread = std::thread([this] { Run(); });
    }
    wake.notify_one();
  }
};

Aside& TheAside() {
  // What it hands back is made first, and so ends after the thread has.
  kept();
  static Aside aside;
  return aside;
}

}  // namespace

void ReturnFreeAside() {
  Aside& aside = TheAside();
  aside.Wake([&] { aside.asked = true; });
}

void detail::FreeAside(std::unique_ptr<Held> held) {
  Aside& aside = TheAside();
  aside.Wake([&] { aside.held.push_back(std::move(held)); });
}

void MakeRoom(size_t bytes) {
#ifndef SKERWIND_PLAIN_ALLOCATOR
  // Each step lies below the size from which a piece gets pages of its own (4 MB, below), so that
  // it grows the heap with one call, and all of them well below the largest heap of a thread.
  constexpr size_t kStep = size_t{2} << 20;
  constexpr size_t kMost = size_t{32} << 20;
  const size_t room = std::min(bytes, kMost);
  // The main thread's heap hands room of more than a little back as soon as it is freed.
  if (room < kStep || gettid() == getpid()) return;
  void* steps[kMost / kStep];
  size_t made = 0;
  for (; made < room / kStep; ++made) {
    steps[made] = std::malloc(kStep);
    // Touched, or the compiler would leave the allocation out.
    if (steps[made]) *static_cast<volatile char*>(steps[made]) = 0;
  }
  while (made > 0) std::free(steps[--made]);
#else
  (void)bytes;
#endif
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

#ifndef SKERWIND_PLAIN_ALLOCATOR

// The program's allocation, which gathers what a `Gathering` asks for and leaves the rest to the C
// library's allocator.
namespace {

using namespace engine::Memory;

/// A piece of 4 MB or more (a picture, a texture of the software driver, a table) gets pages of
/// its own, which go back to the system when it is freed. Left to itself the allocator raises
/// that bound to the largest such piece freed so far, up to 32 MB; from then on a level's
/// pictures and textures are cut from its heap, where what is freed around what lives on cannot
/// be handed back, and each battle of a process left more of it behind.
[[maybe_unused]] const bool kLargePiecesMapped = mallopt(M_MMAP_THRESHOLD, 4 << 20) == 1;

void* Allocate(size_t bytes) {
  if (counting.load(std::memory_order_relaxed)) Count();
  if (void* room = gathered::Carve(bytes)) return room;
  if (void* room = std::malloc(bytes ? bytes : 1)) return room;
  throw std::bad_alloc();
}

void* AllocateAligned(size_t bytes, std::align_val_t alignment) {
  const auto align = static_cast<size_t>(alignment);
  if (align <= gathered::kAlignment) return Allocate(bytes);
  if (counting.load(std::memory_order_relaxed)) Count();
  if (void* room = gathered::Carve(bytes, align)) return room;
  void* room = nullptr;
  if (posix_memalign(&room, align, bytes ? bytes : 1) != 0) throw std::bad_alloc();
  return room;
}

void Free(void* room) noexcept {
  if (gathered::Owns(room)) {
    gathered::Release(room);
  } else {
    std::free(room);
  }
}

template <class Make>
void* OrNull(Make make) noexcept {
  try {
    return make();
  } catch (...) {
    return nullptr;
  }
}

}  // namespace

void* operator new(size_t bytes) { return Allocate(bytes); }
void* operator new[](size_t bytes) { return Allocate(bytes); }
void* operator new(size_t bytes, std::align_val_t alignment) {
  return AllocateAligned(bytes, alignment);
}
void* operator new[](size_t bytes, std::align_val_t alignment) {
  return AllocateAligned(bytes, alignment);
}
void* operator new(size_t bytes, const std::nothrow_t&) noexcept {
  return OrNull([&] { return Allocate(bytes); });
}
void* operator new[](size_t bytes, const std::nothrow_t&) noexcept {
  return OrNull([&] { return Allocate(bytes); });
}
void* operator new(size_t bytes, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return OrNull([&] { return AllocateAligned(bytes, alignment); });
}
void* operator new[](size_t bytes, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return OrNull([&] { return AllocateAligned(bytes, alignment); });
}

void operator delete(void* room) noexcept { Free(room); }
void operator delete[](void* room) noexcept { Free(room); }
void operator delete(void* room, size_t) noexcept { Free(room); }
void operator delete[](void* room, size_t) noexcept { Free(room); }
void operator delete(void* room, std::align_val_t) noexcept { Free(room); }
void operator delete[](void* room, std::align_val_t) noexcept { Free(room); }
void operator delete(void* room, size_t, std::align_val_t) noexcept { Free(room); }
void operator delete[](void* room, size_t, std::align_val_t) noexcept { Free(room); }
void operator delete(void* room, const std::nothrow_t&) noexcept { Free(room); }
void operator delete[](void* room, const std::nothrow_t&) noexcept { Free(room); }
void operator delete(void* room, std::align_val_t, const std::nothrow_t&) noexcept { Free(room); }
void operator delete[](void* room, std::align_val_t, const std::nothrow_t&) noexcept { Free(room); }

#endif
