#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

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
    Vec3 slowness{0};
    for (int i = 0; i < 3; ++i) {
      const float speed = sweep.ray.direction[i];
      slowness[i] = std::abs(speed) > 1 / kSlowest ? 1 / speed : kSlowest;
    }
#if defined(__SSE2__)
    origins = _mm_setr_ps(sweep.ray.origin.x, sweep.ray.origin.y, sweep.ray.origin.z, 0);
    reaches = _mm_setr_ps(reach.x, reach.y, reach.z, 0);
    slownesses = _mm_setr_ps(slowness.x, slowness.y, slowness.z, 0);
#else
    this->slowness = slowness;
#endif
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
#if defined(__SSE2__)
    // The three axes side by side, each worked out by the very steps of the loop below, so that
    // the entries come out to the same bits; the fourth lane is left out of the answer.
    const float* mins = node.volume.Mins();
    const float* maxs = node.volume.Maxs();
    const __m128 a =
        _mm_mul_ps(_mm_sub_ps(_mm_sub_ps(_mm_loadu_ps(mins), reaches), origins), slownesses);
    const __m128 b =
        _mm_mul_ps(_mm_sub_ps(_mm_add_ps(_mm_loadu_ps(maxs), reaches), origins), slownesses);
    // std::min(a, b) is b < a ? b : a, and std::max(a, b) is a < b ? b : a.
    const __m128 near = _mm_min_ps(b, a);
    const __m128 far = _mm_max_ps(b, a);
    __m128 entry = _mm_max_ss(near, _mm_setzero_ps());
    __m128 exit = _mm_min_ss(far, _mm_set_ss(kInfinity));
    entry = _mm_max_ss(_mm_shuffle_ps(near, near, 1), entry);
    exit = _mm_min_ss(_mm_shuffle_ps(far, far, 1), exit);
    entry = _mm_max_ss(_mm_shuffle_ps(near, near, 2), entry);
    exit = _mm_min_ss(_mm_shuffle_ps(far, far, 2), exit);
    const float first = _mm_cvtss_f32(entry);
    return first <= _mm_cvtss_f32(exit) ? first : kNaN;
#else
    float entry = 0, exit = kInfinity;
    for (int i = 0; i < 3; ++i) {
      const float a = (node.volume.Mins()[i] - reach[i] - sweep.ray.origin[i]) * slowness[i];
      const float b = (node.volume.Maxs()[i] + reach[i] - sweep.ray.origin[i]) * slowness[i];
      entry = std::max(entry, std::min(a, b));
      exit = std::min(exit, std::max(a, b));
    }
    return entry <= exit ? entry : kNaN;
#endif
  }

  /// Goes down the nearer child first and comes back for the other, in the order that a walk by
  /// recursion takes; the others wait on a stack of the walk's own, and past its depth the walk
  /// recurses.
  template <class Visitor>
  void Descend(const btDbvtNode& top, float topEntry, const Visitor& visit) const {
    struct Waiting {
      const btDbvtNode* node;
      float entry;
    };
    constexpr int kDeepest = 48;
    Waiting waiting[kDeepest];
    int count = 0;
    const btDbvtNode* node = &top;
    float entry = topEntry;
    for (;;) {
      if (entry <= sweep.distance) {
        if (node->isleaf()) {
          visit(node->data);
        } else {
          const float entries[] = {EntryInto(*node->childs[0]), EntryInto(*node->childs[1])};
          const int first = entries[1] < entries[0];
          if (count < kDeepest) {
            waiting[count++] = {node->childs[1 - first], entries[1 - first]};
            node = node->childs[first];
            entry = entries[first];
            continue;
          }
          Descend(*node->childs[first], entries[first], visit);
          Descend(*node->childs[1 - first], entries[1 - first], visit);
        }
      }
      if (count == 0) return;
      --count;
      node = waiting[count].node;
      entry = waiting[count].entry;
    }
  }

  const Sweep& sweep;
  Vec3 reach;
#if defined(__SSE2__)
  __m128 origins;
  __m128 reaches;
  __m128 slownesses;
#else
  Vec3 slowness{0};
#endif
};

}  // namespace engine
