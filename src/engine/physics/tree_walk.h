#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include "engine/physics/bullet_math.h"
#include "engine/physics/sweep.h"

namespace engine {

/// Rebuilds a tree, which leaves that came in order of place have made lopsided.
inline void Balance(btDbvt& tree) {
  constexpr int kLeavesPairedByTrial = 8;
  tree.optimizeTopDown(kLeavesPairedByTrial);
}

template <class Visitor>
void VisitLeavesWithin(const btDbvtNode* node, const btDbvtVolume& box, const Visitor& visit) {
  if (!node || !Intersect(node->volume, box)) return;
  if (node->isleaf()) return visit(node->data);
  for (const btDbvtNode* child : node->childs) VisitLeavesWithin(child, box, visit);
}

/// Walks the leaves of a tree of boxes that a sweep passes through, roughly nearest first.
class TreeWalk {
 public:
  /// A visitor may shorten `sweep`, and the walk then skips what lies beyond its new end.
  explicit TreeWalk(const Sweep& sweep) : sweep(sweep), reach(sweep.Reach() + kSlack) {
    for (int i = 0; i < 3; ++i) {
      const float speed = sweep.ray.direction[i];
      slowness[i] = std::abs(speed) > 1 / kSlowest ? 1 / speed : kSlowest;
    }
  }

  template <class Visitor>
  void Visit(const btDbvt& tree, const Visitor& visit) const {
    if (tree.m_root) Descend(*tree.m_root, EntryInto(*tree.m_root), visit);
  }

 private:
  static constexpr float kSlack = 1e-4f;
  static constexpr float kSlowest = 1e20f;

  /// Not a number when the sweep's line misses the box.
  float EntryInto(const btDbvtNode& node) const {
    float entry = 0, exit = kInfinity;
    for (int i = 0; i < 3; ++i) {
      const float a = (node.volume.Mins()[i] - reach[i] - sweep.ray.origin[i]) * slowness[i];
      const float b = (node.volume.Maxs()[i] + reach[i] - sweep.ray.origin[i]) * slowness[i];
      entry = std::max(entry, std::min(a, b));
      exit = std::min(exit, std::max(a, b));
    }
    return entry <= exit ? entry : kNaN;
  }

  template <class Visitor>
  void Descend(const btDbvtNode& node, float entry, const Visitor& visit) const {
    if (!(entry <= sweep.distance)) return;
    if (node.isleaf()) return visit(node.data);
    const float entries[] = {EntryInto(*node.childs[0]), EntryInto(*node.childs[1])};
    const int first = entries[1] < entries[0];
    Descend(*node.childs[first], entries[first], visit);
    Descend(*node.childs[1 - first], entries[1 - first], visit);
  }

  const Sweep& sweep;
  Vec3 reach;
  Vec3 slowness{0};
};

}  // namespace engine
