#pragma once

#include <array>

namespace skerwind {

/// Four integers that can also be reached by index.
struct Int4 {
  static constexpr int length = 4;

  int x = 0, y = 0, z = 0, w = 0;

  /// Throws std::out_of_range outside 0..3.
  int& operator[](int index) { return *std::array{&x, &y, &z, &w}.at(index); }
  int operator[](int index) const { return std::array{x, y, z, w}.at(index); }

  int GetHashCode() const { return x * 107 + y * 199 + z + w * 47; }

  friend bool operator==(const Int4&, const Int4&) = default;
};

}  // namespace skerwind
