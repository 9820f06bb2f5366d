/*
 * Holds the colour and box shorthands that are not defined inline in the header.
 */
#include "game/foundation/math/extensions.h"

namespace skerwind {
inline namespace Extensions {

Color32 TruncateToBytes(Color color) {
  const auto toByte = [](float channel) {
    // Clamping first keeps the product within a byte. A channel of 0.999 gives 254.745 and so 254.
    return static_cast<std::uint8_t>(TruncateToInt(Clamp01(channel) * 255));
  };
  return {toByte(color.r), toByte(color.g), toByte(color.b), toByte(color.a)};
}

Bounds GetClamped(const Bounds& box, const Bounds& clampBox) {
  return Bounds::FromMinMax(glm::max(box.Min(), clampBox.Min()),
                            glm::min(box.Max(), clampBox.Max()));
}

// Both boxes are aligned to the axes, so two opposite corners stand for the whole box.
bool Contains(const Bounds& box, const Bounds& otherBox) {
  return box.Contains(otherBox.Min()) && box.Contains(otherBox.Max());
}

}  // namespace Extensions
}  // namespace skerwind
