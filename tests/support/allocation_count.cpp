#include "support/allocation_count.h"

#include <atomic>

#include "engine/canvas/text/glyph_atlas.h"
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
std::atomic<long> allocations = 0;
void CountAllocation(const volatile void*, size_t) {
  allocations.fetch_add(1, std::memory_order_relaxed);
}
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
  // What the engine began on a thread of its own before the count is not the test's.
  engine::GlyphAtlas::AwaitFieldsAhead();
#ifdef SKERWIND_UNDER_SANITIZER
  return allocations.load(std::memory_order_relaxed);
#else
  return engine::Memory::AllocationsCounted();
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
