/*
 * Small fixed arrays kept as named members, with a default-built value standing for an empty slot.
 * Indexing returns a copy, so a write by index goes through `Set`, which checks the index before
 * it touches a slot.
 */
#pragma once

#include <stdexcept>

#include "game/prelude.h"

namespace skerwind {

/// Two values side by side. Reading past them gives an empty value; writing there throws.
template <class T>
struct StructArray2 {
  static constexpr int kLength = 2;

  const T operator[](int index) const { return index == 0 ? x : index == 1 ? y : T{}; }
  void Set(int index, T value) {
    if (index < 0 || index >= kLength) throw std::out_of_range("no such slot in a pair");
    (index == 0 ? x : y) = std::move(value);
  }
  void SetNull() { *this = {}; }
  // A slot that was never set counts too: a fresh pair of ints contains 0.
  bool Contains(const T& value) const { return x == value || y == value; }

  T x{}, y{};
};

/// The same for three.
template <class T>
struct StructArray3 {
  static constexpr int kLength = 3;

  const T operator[](int index) const {
    return index == 0 ? x : index == 1 ? y : index == 2 ? z : T{};
  }
  void Set(int index, T value) {
    // With other indices ruled out here, the last branch below can only mean slot 2.
    if (index < 0 || index >= kLength) throw std::out_of_range("no such slot in a triple");
    (index == 0 ? x : index == 1 ? y : z) = std::move(value);
  }
  void SetNull() { *this = {}; }
  bool Contains(const T& value) const { return x == value || y == value || z == value; }

  T x{}, y{}, z{};
};

}  // namespace skerwind
