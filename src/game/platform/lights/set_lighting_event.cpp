/*
 * Stores the paint of each grid position in a map from layer to colour and blends it only when it
 * is read. Painting a position twice on one layer keeps the later colour.
 */
#include "game/platform/lights/set_lighting_event.h"

#include <algorithm>

namespace skerwind {
namespace {

bool IsInGrid(unsigned x, unsigned y, unsigned z) {
  // The coordinates are unsigned, so a negative argument wraps to a huge value and fails here too.
  return std::max({x, y, z}) < SetLightingEvent::kSize;
}

}  // namespace

Color BlendLight(Color colour, Color below) {
  return colour * colour.a + below * (below.a * (1 - colour.a));
}

void SetLightingEvent::Reset() {
  // ActiveType is left as it was.
  Used = ForceClear = TargetedOverride = false;
  colourLayout = {};
}

void SetLightingEvent::SetPoint(unsigned x, unsigned y, Color colour, int layer) {
  for (unsigned z = 0; z < kSize; ++z) SetPoint(x, y, z, colour, layer);
}

void SetLightingEvent::SetPoint(unsigned x, unsigned y, unsigned z, Color colour, int layer) {
  if (IsInGrid(x, y, z)) colourLayout[x][y][z][layer] = colour;
}

Color SetLightingEvent::GetPoint(unsigned x, unsigned y, unsigned z) const {
  if (!IsInGrid(x, y, z)) return kBlack;
  const Layers& layers = colourLayout[x][y][z];
  if (layers.empty()) return kBlack;
  // A lone layer comes back as painted, whereas the blend below would scale it by its own alpha.
  if (layers.size() == 1) return layers.begin()->second;
  Color blended = kClear;
  // The map iterates in ascending order of layer, which puts higher layers on top.
  for (const auto& [layer, colour] : layers) blended = BlendLight(colour, blended);
  return blended;
}

Color SetLightingEvent::GetPoint(unsigned x, unsigned y) const {
  Color sum;
  for (unsigned z = 0; z < kSize; ++z) sum += GetPoint(x, y, z);
  return sum / kSize;
}

Color SetLightingEvent::GetPointOnLayer(unsigned x, unsigned y, unsigned z, int layer) const {
  if (!IsInGrid(x, y, z)) return kBlack;
  const Layers& layers = colourLayout[x][y][z];
  return layers.contains(layer) ? layers.at(layer) : kClear;
}

Color SetLightingEvent::GetPointOnLayer(unsigned x, unsigned y, int layer) const {
  // Reads z = 0 alone, which speaks for the other depths only if all were painted alike.
  return GetPointOnLayer(x, y, 0, layer);
}

}  // namespace skerwind
