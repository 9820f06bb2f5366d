#pragma once

namespace test {

/// How many allocations the test program has made so far. Every test program counts them: through
/// a replaced `operator new`, or under the address sanitizer through its allocator's hooks.
long AllocationCount();

/// Whether the count works in this build: the sanitizer's allocator may refuse the hooks.
bool CountsAllocations();

}  // namespace test
