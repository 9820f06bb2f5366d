/*
 * Picks island sizes by progress through the campaign from a flat table of ranges.
 * GetRandomDimensions counts the entries that cover the fraction, draws one of them with equal
 * chance and turns its index back into a size.
 */
#include "game/campaigngen/graph/island_size_field.h"

#include "engine/core/log.h"
#include "engine/math/random.h"

namespace skerwind {

DECLARE(IslandSizeField) { FIELDS(ranges); }

namespace {

// Both ends are inclusive, but an empty range fails even when the fraction equals its ends.
bool Qualifies(Vec2 range, float fraction) {
  return range.x <= fraction && fraction <= range.y && range.y - range.x > 0;
}

}  // namespace

Vec2Int IslandSizeField::GetRandomDimensions(float fraction) const {
  int count = 0;
  for (const Vec2& range : ranges) count += Qualifies(range, fraction);
  const int k = Random::Range(0, count);
  int seen = 0;
  for (int i = 0; i < std::ssize(ranges); ++i) {
    if (!Qualifies(ranges[i], fraction)) continue;
    // Entry 8 gives width 6 + 8 % 6 = 8 and height 1 + 8 / 6 = 2.
    if (seen++ == k) return {minWidth + i % sizeX, minHeight + i / sizeX};
  }
  Log::Error("IslandSizes is broken");
  return {minWidth, minHeight};
}

float IslandSizeField::GetAverageWidth() const {
  float sum = 0;
  float weights = 0;
  for (int i = 0; i < std::ssize(ranges); ++i) {
    const float length = ranges[i].y - ranges[i].x;
    sum += length * static_cast<float>(minWidth + i % sizeX);
    weights += length;
  }
  // At least one range must have a length, or the weights sum to zero.
  return sum / weights;
}

}  // namespace skerwind
