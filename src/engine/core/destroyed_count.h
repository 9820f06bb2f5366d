#pragma once

#include <cstdint>

namespace engine {

struct Class;

/// How many objects of this class, or of a class below it, have been destroyed so far; each one's
/// handles test false from the moment it is counted. A list of handles that was swept of its dead
/// ones has none again until this moves, so the sweep may wait for it. Main thread only.
uint64_t DestroyedCount(const Class& objectClass);

}  // namespace engine
