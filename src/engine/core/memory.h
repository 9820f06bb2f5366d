#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

/// The process's own memory, as the system sees it.
namespace Memory {

/// Hands the free memory that the allocator holds back to the system. What a load parsed and
/// built, and has let go of again, lies scattered through the allocator's pools, and the system
/// counts it as in use until then. It takes a few milliseconds, so call it after a load.
void ReturnFree();
/// The same on a thread of its own, for a caller that must not wait, in a frame: on a busy machine
/// it takes tens of milliseconds. A call while one is asked for or under way adds nothing more.
void ReturnFreeAside();

namespace detail {
struct Held {
  virtual ~Held() = default;
};
template <class T>
struct HeldValue final : Held {
  explicit HeldValue(T value) : value(std::move(value)) {}
  T value;
};
void FreeAside(std::unique_ptr<Held> held);
}  // namespace detail

/// Frees `value` on the thread that `ReturnFreeAside` hands memory back on, for a caller in a
/// frame: the system takes its time to take back the pages of a large piece.
template <class T>
void FreeAside(T value) {
  detail::FreeAside(std::make_unique<detail::HeldValue<T>>(std::move(value)));
}

/// Grows the calling thread's own heap by about `bytes` (at most 32 MB) at once, for what the
/// thread is about to allocate piece by piece. The allocator grows a thread's heap by no more than
/// each allocation needs, with a system call each time that holds up the page faults of every
/// other thread; the heap keeps the room once it is freed, and its pages are backed only as they
/// are used.
void MakeRoom(size_t bytes);

/// Room of `bytes` for a table of megabytes that is read at random, which the system backs with
/// its large pages where it has them: each page then covers as much as five hundred small ones,
/// so that first touching the table faults far less often, and walking it misses the processor's
/// page cache far less. The room is not cleared. Free it with `FreeLarge` and the same size: the
/// last room freed is kept for the next of that size, until `ReturnFree`.
void* AllocateLarge(size_t bytes);
void FreeLarge(void* room, size_t bytes);

struct LargeDeleter {
  size_t bytes = 0;
  void operator()(void* room) const { FreeLarge(room, bytes); }
};

/// An array of `count` plain values in such room, left uncleared.
template <class T>
std::unique_ptr<T[], LargeDeleter> MakeLarge(size_t count) {
  static_assert(std::is_trivially_default_constructible_v<T> &&
                std::is_trivially_destructible_v<T>);
  return {static_cast<T*>(AllocateLarge(count * sizeof(T))), LargeDeleter{count * sizeof(T)}};
}

/// While one lives on a thread, the small allocations that the thread makes are laid one after
/// another in blocks of their own, instead of wherever the allocator has a free piece of each size:
/// what is made together (a unit's objects, components, states and lists) then lies together, and
/// a frame that visits it reads fewer cache lines. A block is reused once all that was made in it
/// is freed, on whatever thread. They nest. Under a sanitizer nothing is gathered.
class Gathering {
 public:
  Gathering();
  ~Gathering();
  Gathering(const Gathering&) = delete;
  Gathering& operator=(const Gathering&) = delete;
};

/// Hands out room that begins on a cache line, gathered as the rest is: a list of entries of a
/// half or a quarter of a line, walked whole every frame, then takes no more lines than it fills.
template <class T>
struct LineAllocator {
  using value_type = T;
  static constexpr std::align_val_t kLine{64};

  LineAllocator() = default;
  template <class U>
  LineAllocator(const LineAllocator<U>&) noexcept {}

  T* allocate(size_t count) { return static_cast<T*>(::operator new(count * sizeof(T), kLine)); }
  void deallocate(T* room, size_t count) noexcept {
    ::operator delete(room, count * sizeof(T), kLine);
  }
  template <class U>
  bool operator==(const LineAllocator<U>&) const noexcept {
    return true;
  }
};

/// Asks the processor to start loading the cache lines of `bytes` from `at`, which a loop will read
/// soon: a walk over many objects then waits for one load at a time less often. It reads nothing
/// and cannot fault, whatever the address.
inline void Prefetch(const void* at, size_t bytes) {
  const auto* byte = static_cast<const char*>(at);
  for (size_t offset = 0; offset < bytes; offset += 64) __builtin_prefetch(byte + offset);
}

/// Whether a gathering gathers in this build.
bool Gathers();

/// For tests and benchmarks: from this call on `operator new` counts every allocation, on every
/// thread. Not under a sanitizer, whose allocator has hooks of its own for that.
void CountAllocations();
long AllocationsCounted();
/// Those of the calling thread alone.
long AllocationsCountedHere();

}  // namespace Memory

}  // namespace engine
