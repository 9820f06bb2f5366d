#include "support/allocation_count.h"

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define SKERWIND_UNDER_SANITIZER 1
#endif
#endif

#ifdef SKERWIND_UNDER_SANITIZER
#include <sanitizer/allocator_interface.h>
#endif

namespace {
std::atomic<long> allocations = 0;
}  // namespace

#ifdef SKERWIND_UNDER_SANITIZER
namespace {
void CountAllocation(const volatile void*, size_t) {
  allocations.fetch_add(1, std::memory_order_relaxed);
}
void IgnoreFree(const volatile void*) {}
// The allocator takes a pair of hooks or none.
const int countingHooks = __sanitizer_install_malloc_and_free_hooks(CountAllocation, IgnoreFree);
}  // namespace
#else
void* operator new(size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, size_t) noexcept { std::free(memory); }
#endif

namespace test {

long AllocationCount() { return allocations.load(std::memory_order_relaxed); }

bool CountsAllocations() {
#ifdef SKERWIND_UNDER_SANITIZER
  return countingHooks > 0;
#else
  return true;
#endif
}

bool CountsLibraryAllocations() {
#ifdef SKERWIND_UNDER_SANITIZER
  return true;
#else
  return false;
#endif
}

}  // namespace test
