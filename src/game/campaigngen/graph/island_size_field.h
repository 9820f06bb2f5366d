#pragma once

#include <vector>

#include "engine/core/reflect.h"
#include "engine/math/vector.h"
#include "game/prelude.h"

namespace skerwind {

/// Which island sizes may appear how far along a campaign. Entry i stands for the width
/// minWidth + i % sizeX and the height minHeight + i / sizeX; its (x, y) is the range of progress,
/// 0 to 1, over which that size may appear. An entry with y <= x never applies.
class IslandSizeField {
 public:
  REFLECT(IslandSizeField);

  static constexpr int minWidth = 6;
  static constexpr int maxWidth = 11;
  static constexpr int minHeight = 1;
  static constexpr int maxHeight = 4;
  static constexpr int sizeX = maxWidth - minWidth + 1;

  IslandSizeField() : IslandSizeField(minWidth, maxWidth, minHeight, maxHeight) {}
  IslandSizeField(int minW, int maxW, int minH, int maxH)
      : ranges((maxH - minH + 1) * (maxW - minW + 1), Vec2(0)) {}

  /// One draw of the global stream. Logs "IslandSizes is broken" and gives 6 by 1 when no entry
  /// covers the fraction.
  Vec2Int GetRandomDimensions(float fraction) const;
  /// The widths weighted by the lengths of their ranges.
  float GetAverageWidth() const;

  std::vector<Vec2> ranges;
};

}  // namespace skerwind
