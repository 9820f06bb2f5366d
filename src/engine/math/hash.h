#pragma once

#include <bit>
#include <cstdint>
#include <functional>
#include <string_view>
#include <type_traits>

#include "engine/math/vector.h"

namespace engine {

/// Scatters the bits of a number. Like every hash here, the same in every run and on every machine.
constexpr std::uint64_t MixBits(std::uint64_t bits) {
  bits += 0x9E3779B97F4A7C15;
  bits = (bits ^ bits >> 30) * 0xBF58476D1CE4E5B9;
  bits = (bits ^ bits >> 27) * 0x94D049BB133111EB;
  return bits ^ bits >> 31;
}

/// Folds one more value into a hash. The order matters.
constexpr std::uint64_t HashCombine(std::uint64_t hash, std::uint64_t value) {
  return MixBits(MixBits(hash) ^ value);
}

template <class T>
  requires std::is_integral_v<T> || std::is_enum_v<T>
constexpr std::uint64_t Hash(T value) {
  return MixBits(static_cast<std::uint64_t>(value));
}

/// Both zeros hash alike.
constexpr std::uint64_t Hash(float value) {
  return MixBits(value == 0 ? 0 : std::bit_cast<std::uint32_t>(value));
}

constexpr std::uint64_t Hash(std::string_view text) {
  std::uint64_t hash = 0xCBF29CE484222325;
  for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3;
  return MixBits(hash);
}

template <glm::length_t N, class T>
std::uint64_t Hash(const glm::vec<N, T>& v) {
  std::uint64_t hash = 0;
  for (glm::length_t i = 0; i < N; ++i) hash = HashCombine(hash, Hash(v[i]));
  return hash;
}

/// A hash cut to an int of either sign, as seeds and ids want it.
template <class T>
constexpr int HashCode(const T& value) {
  return static_cast<int>(Hash(value));
}

/// For hashed containers: std::hash, extended to vectors and pairs.
struct Hasher {
  template <class T>
  std::size_t operator()(const T& value) const {
    return std::hash<T>{}(value);
  }
  template <glm::length_t N, class T>
  std::size_t operator()(const glm::vec<N, T>& v) const {
    return Hash(v);
  }
  template <class A, class B>
  std::size_t operator()(const std::pair<A, B>& pair) const {
    return HashCombine((*this)(pair.first), (*this)(pair.second));
  }
};

}  // namespace engine
