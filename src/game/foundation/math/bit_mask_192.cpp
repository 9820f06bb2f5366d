/*
 * Stores flags in three 64-bit words; GetIndeces checks an index and finds its bit for both Get
 * and Set, and ToString reads through Get.
 */
#include "game/foundation/math/bit_mask_192.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace skerwind {

BitMask192::Indices BitMask192::GetIndeces(int index) {
  const int registerIdx = index / registerSize;
  if (index < 0 || index >= numBits) {
    throw std::out_of_range(fmt::format("index out of range ({0} / {1}) - using {2} registers",
                                        index, registerIdx, numRegisters));
  }
  // Flag 130 lies in register 2 at bit 2, so its mask is 4.
  const int subIdx = index % registerSize;
  return {registerIdx, subIdx, std::uint64_t{1} << subIdx};
}

bool BitMask192::Get(int index) const {
  const Indices place = GetIndeces(index);
  return registers[place.registerIdx] & place.subMask;
}

void BitMask192::Set(int index, bool value) {
  const Indices place = GetIndeces(index);
  std::uint64_t& bits = registers[place.registerIdx];
  bits = value ? bits | place.subMask : bits & ~place.subMask;
}

// Asking for more flags than exist shows them all. With flags 0 and 2 set, four flags read 0101.
std::string BitMask192::ToString(int bitsToShow) const {
  if (bitsToShow < 0) throw std::out_of_range("Cannot show a negative number of flags");
  std::string text;
  for (int i = std::min(bitsToShow, numBits) - 1; i >= 0; --i) text += Get(i) ? '1' : '0';
  return text;
}

}  // namespace skerwind
