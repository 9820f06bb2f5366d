#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/reflect.h"

namespace engine {

/// The names of the 32 layers that scene objects can be on, from content/layers.yaml.
namespace Layers {

inline constexpr int kCount = 32;

void SetNames(std::vector<std::string> names);
/// -1 for an unknown name. Layer 0 is "Default".
int Index(std::string_view name);
/// Empty for a layer without one.
std::string_view Name(int layer);

}  // namespace Layers

/// A set of layers. Content writes a list of names, `all`, or `{except: [names]}`.
struct LayerMask {
  REFLECT_FIELDS(LayerMask, bits);

  static constexpr LayerMask All() { return {~0u}; }
  static constexpr LayerMask Of(int layer) {
    return {layer >= 0 && layer < Layers::kCount ? 1u << layer : 0u};
  }
  /// Empty for an unknown name.
  static LayerMask Named(std::string_view name) { return Of(Layers::Index(name)); }

  constexpr bool Has(int layer) const { return (bits & Of(layer).bits) != 0; }

  constexpr LayerMask operator|(LayerMask other) const { return {bits | other.bits}; }
  constexpr LayerMask operator&(LayerMask other) const { return {bits & other.bits}; }
  constexpr LayerMask operator~() const { return {~bits}; }
  bool operator==(const LayerMask&) const = default;

  uint32_t bits = 0;
};

}  // namespace engine
