#pragma once

#include <cstdint>
#include <vector>

namespace skerwind {

/// A set of small numbers, sized when it is made. A key outside it throws std::out_of_range.
class Bitmask {
 public:
  static constexpr int size = 64;  ///< Keys in one word.

  /// `capacity` counts words, not keys.
  explicit Bitmask(int capacity) : longs(capacity) {}

  int Capacity() const { return static_cast<int>(longs.size()); }
  static std::uint64_t GetPower2(int key) { return std::uint64_t{1} << (key & (size - 1)); }

  bool Contains(int key) const { return longs.at(WordOf(key)) & GetPower2(key); }
  void Or(int key) { longs.at(WordOf(key)) |= GetPower2(key); }
  void Xor(int key) { longs.at(WordOf(key)) ^= GetPower2(key); }
  /// Clears the other keys of the same word, and only those.
  void And(int key) { longs.at(WordOf(key)) &= GetPower2(key); }

  /// These cover the words of the first set, and throw if the second has fewer.
  static bool SameAs(const Bitmask& a, const Bitmask& b);
  bool SameAs(const Bitmask& other) const { return SameAs(*this, other); }
  static void Copy(const Bitmask& source, Bitmask& destination);

 private:
  static unsigned WordOf(int key) { return static_cast<unsigned>(key) / size; }
  void RequireRoomFor(const Bitmask& other) const;

  std::vector<std::uint64_t> longs;
};

}  // namespace skerwind
