#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace skerwind {

/// 192 flags held by value, one for each nav spot of an island. An index outside them throws
/// std::out_of_range.
class BitMask192 {
 public:
  static constexpr int numRegisters = 3;
  static constexpr int registerSize = 64;
  static constexpr int numBits = numRegisters * registerSize;

  /// Where a flag is stored.
  struct Indices {
    int registerIdx;
    int subIdx;
    std::uint64_t subMask;
  };
  static Indices GetIndeces(int index);

  bool Get(int index) const;
  void Set(int index, bool value);
  bool AnySet() const { return (registers[0] | registers[1] | registers[2]) != 0; }

  /// Ones and zeros, with flag 0 last.
  std::string ToString(int bitsToShow = numBits) const;

 private:
  std::array<std::uint64_t, numRegisters> registers{};
};

}  // namespace skerwind
