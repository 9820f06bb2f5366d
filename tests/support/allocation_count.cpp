#include "support/allocation_count.h"

#include "engine/core/memory.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define SKERWIND_UNDER_SANITIZER 1
#endif
#endif

#ifdef SKERWIND_UNDER_SANITIZER
#include <sanitizer/allocator_interface.h>
#endif

#ifdef SKERWIND_UNDER_SANITIZER
namespace {
// Each thread's own: a thread beside the test (a font's glyphs made ahead, a loader) may
// allocate while the test counts its own work.
thread_local long allocations = 0;
void CountAllocation(const volatile void*, size_t) { ++allocations; }
void IgnoreFree(const volatile void*) {}
// The allocator takes a pair of hooks or none.
const int countingHooks = __sanitizer_install_malloc_and_free_hooks(CountAllocation, IgnoreFree);
}  // namespace
#else
namespace {
// The game's own `operator new` counts once asked.
[[maybe_unused]] const bool countingNew = (engine::Memory::CountAllocations(), true);
}  // namespace
#endif

namespace test {

long AllocationCount() {
#ifdef SKERWIND_UNDER_SANITIZER
  return allocations;
#else
  return engine::Memory::AllocationsCountedHere();
#endif
}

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
