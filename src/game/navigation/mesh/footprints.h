#pragma once

#include <vector>

#include "engine/math/bounds.h"
#include "game/prelude.h"

namespace skerwind {

/// What stands on a walkable mesh and is not walked through: the walls of houses, as boxes in the
/// mesh's local space, on the horizontal plane. Each has an owner, which takes it away again. Kept
/// and read on the main thread.
class Footprints {
 public:
  struct Box {
    const void* owner = nullptr;
    Vec2 min{0}, max{0};
  };

  void AddBox(const void* owner, const Bounds& bounds);
  void Remove(const void* owner);
  void Clear();
  bool Empty() const { return boxes.empty(); }

  /// Whether `p` lies inside a footprint grown by `margin`.
  bool Inside(Vec3 p, float margin) const;
  /// Where a step from `from` to `to` ends once it keeps out of every footprint grown by `margin`.
  /// A step into a wall loses the part that goes in, and one that meets a wall head on turns along
  /// it toward the nearer corner, so that a walker goes round what stands in its way instead of
  /// waiting before it. Heights are kept.
  Vec3 KeepOut(Vec3 from, Vec3 to, float margin) const;

  /// From inside the first footprint (grown by `margin`) that holds `p`: the nearest points out of
  /// it across each of its sides, nearest first; none when `p` is outside them all.
  std::vector<Vec3> WaysOut(Vec3 p, float margin) const;

  const std::vector<Box>& Boxes() const { return boxes; }

 private:
  std::vector<Box> boxes;
};

}  // namespace skerwind
