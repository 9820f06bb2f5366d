#pragma once

#include <algorithm>
#include <functional>
#include <ranges>
#include <vector>

#include "engine/math/rect.h"
#include "game/prelude.h"

namespace skerwind {

/// Lays rectangles of whole-number sizes into a strip of fixed height that grows to the right.
class BinaryTreePacking {
 public:
  /// Places the widest first, tells `applyRect(item, place)` of each, and returns the width used.
  /// Only the size of `itemToRect(item)` matters. An item taller than the strip sticks out of it.
  template <class Items, class ItemToRect, class ApplyRect>
  static int Pack(Items&& items, ItemToRect itemToRect, ApplyRect applyRect, int height,
                  int padding) {
    std::vector<decltype(&*std::begin(items))> order;
    for (auto& item : items) order.push_back(&item);
    std::ranges::stable_sort(order, std::greater{},
                             [&](auto* item) { return itemToRect(*item).width; });
    BinaryTreePacking strip(height, padding);
    for (auto* item : order) applyRect(*item, strip.Place(itemToRect(*item).Size()));
    return strip.width;
  }

 private:
  BinaryTreePacking(int height, int padding) : height(height), padding(padding) {}

  Rect Place(Vec2 size);
  std::vector<Rect>::iterator TightestGap(Vec2 size);
  Vec2 FillGap(std::vector<Rect>::iterator place, Vec2 size);
  Vec2 StartColumn(Vec2 size);

  float height;
  float padding;
  int width = 0;
  std::vector<Rect> gaps;
};

}  // namespace skerwind
