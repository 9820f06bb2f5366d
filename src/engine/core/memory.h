#pragma once

namespace engine {

/// The process's own memory, as the system sees it.
namespace Memory {

/// Hands the free memory that the allocator holds back to the system. What a load parsed and
/// built, and has let go of again, lies scattered through the allocator's pools, and the system
/// counts it as in use until then. It takes a few milliseconds, so call it after a load.
void ReturnFree();

}  // namespace Memory

}  // namespace engine
