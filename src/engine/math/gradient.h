#pragma once

#include <vector>

#include "engine/math/color.h"

namespace engine {

/// Colour and opacity over time, each blended between its own keys and held beyond them.
struct Gradient {
  struct ColorKey {
    float time = 0;
    Color color = kWhite;  ///< Its alpha is ignored.

    friend bool operator==(const ColorKey&, const ColorKey&) = default;
  };
  struct AlphaKey {
    float time = 0;
    float alpha = 1;

    friend bool operator==(const AlphaKey&, const AlphaKey&) = default;
  };

  std::vector<ColorKey> colorKeys;  ///< In order of time. White without any.
  std::vector<AlphaKey> alphaKeys;  ///< In order of time. Opaque without any.

  Color Evaluate(float time) const;

  friend bool operator==(const Gradient&, const Gradient&) = default;
};

}  // namespace engine
