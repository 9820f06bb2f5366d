#include "engine/physics/broadphase.h"

#include <algorithm>

namespace engine {
namespace {

/// An obstacle's proxy: a body's is not so, and two obstacles make no pair.
bool IsObstacle(const btBroadphaseProxy& proxy) {
  static_assert((Broadphase::kObstacleGroup & Broadphase::kObstacleMask) == 0);
  return proxy.m_collisionFilterGroup == Broadphase::kObstacleGroup &&
         proxy.m_collisionFilterMask == Broadphase::kObstacleMask;
}

int Depth(const btDbvtNode* node) {
  int depth = 0;
  for (; node->parent; node = node->parent) ++depth;
  return depth;
}

/// Whether Bullet's walk of a tree, which takes a node's second child before its first, meets the
/// leaf `a` before the leaf `b`.
bool MetFirst(const btDbvtNode* a, const btDbvtNode* b) {
  int depthA = Depth(a);
  int depthB = Depth(b);
  for (; depthA > depthB; --depthA) a = a->parent;
  for (; depthB > depthA; --depthB) b = b->parent;
  while (a->parent != b->parent) {
    a = a->parent;
    b = b->parent;
  }
  return a == a->parent->childs[1];
}

/// Adds to `count` the leaves other than `leaf` whose boxes meet its box, until it has `enough`.
void CountMet(const btDbvtNode* node, const btDbvtNode& leaf, int enough, int& count) {
  if (!node || count >= enough || !Intersect(node->volume, leaf.volume)) return;
  if (node->isleaf()) {
    count += node != &leaf;
    return;
  }
  CountMet(node->childs[0], leaf, enough, count);
  CountMet(node->childs[1], leaf, enough, count);
}

}  // namespace

btBroadphaseProxy* Broadphase::createProxy(const btVector3& min, const btVector3& max,
                                           int shapeType, void* user, int group, int mask,
                                           btDispatcher* dispatcher) {
  const bool isObstacle = group == kObstacleGroup && mask == kObstacleMask;
  if (!isObstacle || m_deferedcollide) {
    btBroadphaseProxy* proxy =
        btDbvtBroadphase::createProxy(min, max, shapeType, user, group, mask, dispatcher);
    if (!isObstacle) bodies.push_back(static_cast<btDbvtProxy*>(proxy));
    return proxy;
  }
  m_deferedcollide = true;
  btBroadphaseProxy* proxy =
      btDbvtBroadphase::createProxy(min, max, shapeType, user, group, mask, dispatcher);
  m_deferedcollide = false;
  // Bullet walks the moving set first, where the new leaf is.
  MeetBodies(*static_cast<btDbvtProxy*>(proxy), false);
  return proxy;
}

void Broadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  std::erase(bodies, proxy);
  btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void Broadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& min, const btVector3& max,
                         btDispatcher* dispatcher) {
  if (!IsObstacle(*proxy) || m_deferedcollide) {
    return btDbvtBroadphase::setAabb(proxy, min, max, dispatcher);
  }
  // Bullet's own without the walks that follow a leaf moved, which it tells by asking for a
  // cleanup.
  const bool wasToClean = std::exchange(m_needcleanup, false);
  m_deferedcollide = true;
  btDbvtBroadphase::setAabb(proxy, min, max, dispatcher);
  m_deferedcollide = false;
  const bool moved = m_needcleanup;
  m_needcleanup = wasToClean || moved;
  // Bullet walks the fixed set first.
  if (moved) MeetBodies(*static_cast<btDbvtProxy*>(proxy), true);
}

void Broadphase::MeetBodies(btDbvtProxy& obstacle, bool fixedFirst) {
  const btDbvtNode& leaf = *obstacle.leaf;
  met.clear();
  for (btDbvtProxy* body : bodies) {
    if (Intersect(body->leaf->volume, leaf.volume)) met.push_back(body);
  }
  std::ranges::sort(met, [fixedFirst](const btDbvtProxy* a, const btDbvtProxy* b) {
    const bool aFixed = a->stage == STAGECOUNT;
    if (a == b) return false;
    if (aFixed != (b->stage == STAGECOUNT)) return aFixed == fixedFirst;
    return MetFirst(a->leaf, b->leaf);
  });
  for (btDbvtProxy* body : met) m_paircache->addOverlappingPair(body, &obstacle);
  // Each leaf met counts, but only while the count is short of the pairs: the cleanup takes
  // them all once it reaches them, and every pair that comes later is counted too.
  const int enough = m_paircache->getNumOverlappingPairs() - m_newpairs;
  int count = static_cast<int>(met.size());
  if (count < enough) {
    count = 0;
    for (const btDbvt& set : m_sets) CountMet(set.m_root, leaf, enough, count);
  }
  m_newpairs += count;
}

}  // namespace engine
