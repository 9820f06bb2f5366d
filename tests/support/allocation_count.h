#pragma once

namespace test {

/// How many allocations the calling thread has made so far. Every test program counts them: through
/// a replaced `operator new`, or under the address sanitizer through its allocator's hooks.
long AllocationCount();

/// Whether the count works in this build: the sanitizer's allocator may refuse the hooks.
bool CountsAllocations();

/// Whether the count also takes the C allocations of the libraries beneath us, such as the graphics
/// driver's: the sanitizer's hooks see every allocation, the replaced `operator new` only ours.
bool CountsLibraryAllocations();

}  // namespace test
