/*
 * Compares and copies whole words between bit sets, after RequireRoomFor has made sure that the
 * second set has at least as many words as the first.
 */
#include "game/foundation/math/bitmask.h"

#include <algorithm>
#include <stdexcept>

namespace skerwind {

// Further words of `b` are ignored, so swapping the arguments can throw where this order does not.
bool Bitmask::SameAs(const Bitmask& a, const Bitmask& b) {
  b.RequireRoomFor(a);
  return std::equal(a.longs.begin(), a.longs.end(), b.longs.begin());
}

// Words of the destination beyond the source's length keep their bits.
void Bitmask::Copy(const Bitmask& source, Bitmask& destination) {
  destination.RequireRoomFor(source);
  std::ranges::copy(source.longs, destination.longs.begin());
}

void Bitmask::RequireRoomFor(const Bitmask& other) const {
  if (Capacity() < other.Capacity()) throw std::out_of_range("The second bit set is too small");
}

}  // namespace skerwind
