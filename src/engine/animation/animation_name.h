#pragma once

#include <concepts>
#include <string_view>

#include "engine/math/hash.h"

namespace engine {

/// A state, parameter or layer of an animator, by its name or by the hash of it.
struct AnimationName {
  template <std::convertible_to<std::string_view> Text>
  constexpr AnimationName(const Text& name) : hash(HashCode(std::string_view(name))) {}
  template <class Hashed>
    requires(!std::convertible_to<const Hashed&, std::string_view> &&
             requires(const Hashed& hashed) { static_cast<int>(hashed); })
  constexpr AnimationName(const Hashed& hashed) : hash(static_cast<int>(hashed)) {}

  bool operator==(const AnimationName&) const = default;

  int hash;
};

}  // namespace engine
