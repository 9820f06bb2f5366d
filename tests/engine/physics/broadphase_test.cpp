#include "engine/physics/broadphase.h"

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

namespace engine {
namespace {

using Pairs = std::vector<std::pair<int, int>>;

/// Bullet's broadphase and ours, handed the same proxies and moves.
class Twins {
 public:
  // A broadphase lets go of its proxies only as each is destroyed.
  ~Twins() {
    while (Count() > 0) Remove(Count() - 1);
  }

  void Add(btVector3 center, bool obstacle) {
    const int group = obstacle ? Broadphase::kObstacleGroup : btBroadphaseProxy::DefaultFilter;
    const int mask = obstacle ? Broadphase::kObstacleMask : btBroadphaseProxy::AllFilter;
    const btVector3 half(obstacle ? 0.3f : 0.8f, 0.3f, obstacle ? 0.3f : 0.8f);
    for (auto [broadphase, proxies] : Each()) {
      proxies->push_back(broadphase->createProxy(
          center - half, center + half, SPHERE_SHAPE_PROXYTYPE, nullptr, group, mask, &dispatcher));
    }
    centers.push_back(center);
    halves.push_back(half);
    obstacles.push_back(obstacle);
  }

  int Count() const { return static_cast<int>(centers.size()); }
  bool IsObstacle(int index) const { return obstacles[index]; }

  void Remove(int index) {
    for (auto [broadphase, proxies] : Each()) {
      broadphase->destroyProxy((*proxies)[index], &dispatcher);
      proxies->erase(proxies->begin() + index);
    }
    centers.erase(centers.begin() + index);
    halves.erase(halves.begin() + index);
    obstacles.erase(obstacles.begin() + index);
  }

  void Move(int index, btVector3 by) {
    centers[index] += by;
    for (auto [broadphase, proxies] : Each()) {
      broadphase->setAabb((*proxies)[index], centers[index] - halves[index],
                          centers[index] + halves[index], &dispatcher);
    }
  }

  void Step() {
    for (auto [broadphase, proxies] : Each()) broadphase->calculateOverlappingPairs(&dispatcher);
  }

  static Pairs PairsOf(btBroadphaseInterface& broadphase) {
    Pairs pairs;
    btBroadphasePairArray& all = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < all.size(); ++i) {
      pairs.emplace_back(all[i].m_pProxy0->m_uniqueId, all[i].m_pProxy1->m_uniqueId);
    }
    return pairs;
  }

  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase bullets;
  Broadphase ours;

 private:
  std::array<std::pair<btBroadphaseInterface*, std::vector<btBroadphaseProxy*>*>, 2> Each() {
    return {{{&bullets, &bulletProxies}, {&ours, &ourProxies}}};
  }

  std::vector<btBroadphaseProxy*> bulletProxies;
  std::vector<btBroadphaseProxy*> ourProxies;
  std::vector<btVector3> centers;
  std::vector<btVector3> halves;
  std::vector<bool> obstacles;
};

// A crowd of obstacles that shuffle, stand, jump, come and go among bodies that roll, rest, come
// and go: after every change and every step both hold the same pairs in the same order, which is
// what Bullet's solver and so every battle depend on.
TEST(BroadphaseTest, KeepsBulletsPairsInTheirOrder) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> place(0, 6);
  std::uniform_real_distribution<float> unit(0, 1);
  std::uniform_real_distribution<float> nudge(-0.08f, 0.08f);
  auto anywhere = [&] { return btVector3(place(random), 0, place(random)); };
  Twins twins;
  for (int i = 0; i < 60; ++i) twins.Add(anywhere(), true);
  for (int i = 0; i < 16; ++i) twins.Add(anywhere(), false);

  size_t mostPairs = 0;
  int pairsDropped = 0;
  for (int step = 0; step < 300; ++step) {
    for (int i = 0; i < twins.Count(); ++i) {
      // Some stand still long enough to go over into Bullet's fixed set, and bodies moved in
      // different steps lie in different stages of its moving set.
      const float chance = unit(random);
      const bool rests =
          twins.IsObstacle(i) ? chance < 0.4f : chance < 0.5f || (step + 13 * i) / 30 % 2 == 0;
      if (rests) continue;
      const btVector3 jump = chance > 0.98f ? anywhere() - anywhere() : btVector3(0, 0, 0);
      twins.Move(i, btVector3(nudge(random), 0, nudge(random)) + jump);
      ASSERT_EQ(Twins::PairsOf(twins.ours), Twins::PairsOf(twins.bullets)) << "step " << step;
    }
    const int gone = static_cast<int>(unit(random) * static_cast<float>(twins.Count()));
    const bool obstacle = twins.IsObstacle(gone);
    twins.Remove(gone);
    twins.Add(anywhere(), obstacle);
    ASSERT_EQ(Twins::PairsOf(twins.ours), Twins::PairsOf(twins.bullets)) << "step " << step;
    const size_t before = Twins::PairsOf(twins.bullets).size();
    twins.Step();
    const Pairs pairs = Twins::PairsOf(twins.bullets);
    ASSERT_EQ(Twins::PairsOf(twins.ours), pairs) << "step " << step;
    mostPairs = std::max(mostPairs, pairs.size());
    pairsDropped += static_cast<int>(before - pairs.size());
  }
  // The walks did meet bodies, and the cleanup did take pairs away.
  EXPECT_GT(mostPairs, 10u);
  EXPECT_GT(pairsDropped, 100);
}

}  // namespace
}  // namespace engine
