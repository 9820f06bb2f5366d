#pragma once

#include <vector>

#include "engine/math/bounds.h"
#include "game/prelude.h"

namespace skerwind {

/// What stands on a walkable mesh and is not walked through: the walls of houses, as boxes, and
/// beached hulls, as a keel from stern to bow with a beam. All in the mesh's local space, on the
/// horizontal plane. Each has an owner, which takes it away again. Kept and read on the main
/// thread.
class Footprints {
 public:
  struct Box {
    const void* owner = nullptr;
    Vec2 min{0}, max{0};
  };
  /// A hull lies across the shore: its stern out at sea, where nobody walks, its bow up the beach.
  struct Hull {
    const void* owner = nullptr;
    Vec2 stern{0}, bow{0};
    float beam = 0;  ///< From the keel to the side.
  };

  void AddBox(const void* owner, const Bounds& bounds);
  void AddHull(const void* owner, Vec3 stern, Vec3 bow, float beam);
  void Remove(const void* owner);
  void Clear();
  bool Empty() const { return boxes.empty() && hulls.empty(); }

  /// Whether `p` lies inside a footprint grown by `margin`; without `hulls`, inside a house's.
  bool Inside(Vec3 p, float margin, bool hulls = true) const;
  /// Where a step from `from` to `to` ends once it keeps out of every footprint grown by `margin`.
  /// A step into a wall loses the part that goes in, and one that meets a wall head on turns along
  /// it toward the nearer corner, so that a walker goes round what stands in its way instead of
  /// waiting before it. Along a hull a walker always turns toward the bow, the only way round, and
  /// a step that starts inside a hull is let be, so that the crew stepping off the bow and men
  /// shoved there by a landing walk out. Heights are kept. Without `hulls`, only the houses count:
  /// men who board a ship walk up to its side.
  Vec3 KeepOut(Vec3 from, Vec3 to, float margin, bool hulls = true) const;

  /// Whether `p` lies so far from every footprint grown by `margin`, hulls too, that `KeepOut`
  /// leaves a step to it where it is and `Inside` finds it outside: most steps go nowhere near one.
  /// Tells by the rectangles round all the houses and round all the hulls.
  bool Apart(Vec3 p, float margin) const;

  /// From inside the first footprint (grown by `margin`) that holds `p`: the nearest points out of
  /// it across each of its sides, nearest first; none when `p` is outside them all.
  std::vector<Vec3> WaysOut(Vec3 p, float margin, bool hulls = true) const;

  const std::vector<Box>& Boxes() const { return boxes; }
  const std::vector<Hull>& Hulls() const { return hulls; }

 private:
  /// Works out the rectangles that `Apart` reads again.
  void Surround();

  std::vector<Box> boxes;
  std::vector<Hull> hulls;
  Vec2 boxesLow{0}, boxesHigh{0};  ///< Round every house.
  Vec2 hullsLow{0}, hullsHigh{0};  ///< Round every hull's keel.
  float widestBeam = 0;
};

}  // namespace skerwind
