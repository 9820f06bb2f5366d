#include "engine/physics/physics.h"

#include <array>
#include <cstring>

#include "engine/core/scene_object.h"
#include "engine/physics/physics_settings.h"
#include "engine/physics/world_cast.h"

namespace engine {
namespace {

auto On(LayerMask mask) {
  return [mask](const Obstacle& obstacle) { return mask.Has(obstacle.Layer()); };
}

/// The recent answers to one kind of question of yes or no, given again while the question is the
/// same to the bit and the world and the changes on its layers are as they were: an archer asks
/// the same of the ground under him for every target. As for `RememberedRaycast`, a collider
/// brought onto those layers without moving goes unnoticed until something there changes; the
/// collider that made a yes is looked at again, and its leaving them noticed.
class Answers {
 public:
  using Question = std::array<uint32_t, 7>;

  template <class Ask>
  bool Answer(Vec3 a, Vec3 b, LayerMask mask, const Ask& ask) {
    Question question;
    std::memcpy(question.data(), &a, sizeof a);
    std::memcpy(question.data() + 3, &b, sizeof b);
    question[6] = mask.bits;
    const PhysicsWorld& world = PhysicsWorld::Get();
    const uint64_t changes = world.ChangesOn(mask);
    Entry& entry = entries[Slot(question)];
    const bool holds = entry.question == question && entry.world == world.serial &&
                       entry.changes == changes &&
                       (!entry.yes || (entry.met && mask.Has(entry.met->sceneObject->layer)));
    if (!holds) {
      entry.met = ask();
      entry.yes = static_cast<bool>(entry.met);
      entry.question = question;
      entry.world = world.serial;
      entry.changes = changes;
    }
    return entry.yes;
  }

 private:
  static constexpr size_t kEntries = 64;

  struct Entry {
    Question question{};
    uint64_t world = 0;  ///< No world has this serial.
    uint64_t changes = 0;
    bool yes = false;
    Ref<Collider> met;  ///< What made it a yes.
  };

  static size_t Slot(const Question& question) {
    uint32_t hash = 2166136261u;
    for (const uint32_t word : question) hash = (hash ^ word) * 16777619u;
    return (hash ^ hash >> 16) % kEntries;
  }

  std::array<Entry, kEntries> entries;
};

Answers linesBlocked;
Answers spheresTouching;

}  // namespace

RaycastHit Physics::Raycast(const Ray& ray, float distance, LayerMask mask) {
  return CastNearest({ray, distance}, On(mask), mask);
}

RaycastHit Physics::Linecast(Vec3 from, Vec3 to, LayerMask mask) {
  return Raycast(Ray(from, to - from), Distance(from, to), mask);
}

bool Physics::LineBlocked(Vec3 from, Vec3 to, LayerMask mask) {
  return linesBlocked.Answer(from, to, mask, [&] {
    Sweep sweep{Ray(from, to - from), Distance(from, to)};
    Ref<Collider> blocker;
    CastEach(
        sweep, On(mask),
        [&](const RaycastHit& hit) {
          blocker = hit.collider;
          sweep.distance = -1;  // Nothing further is walked.
        },
        mask);
    return blocker;
  });
}

int Physics::RaycastAll(const Ray& ray, float distance, LayerMask mask,
                        std::span<RaycastHit> hits) {
  Sweep sweep{ray, distance};
  size_t count = 0;
  CastEach(
      sweep, On(mask),
      [&](const RaycastHit& hit) {
        const auto place =
            std::ranges::upper_bound(hits.first(count), hit.distance, {}, &RaycastHit::distance);
        if (place == hits.end()) return;
        count = std::min(count + 1, hits.size());
        std::shift_right(place, hits.begin() + count, 1);
        *place = hit;
      },
      mask);
  return static_cast<int>(count);
}

RaycastHit Physics::SphereCast(const Ray& ray, float radius, float distance, LayerMask mask) {
  return CastNearest({ray, distance, std::max(radius, 0.0f)}, On(mask), mask);
}

RaycastHit Physics::BoxCast(const Ray& ray, Vec3 halfSize, float distance, LayerMask mask) {
  return CastNearest({ray, distance, 0, glm::abs(halfSize)}, On(mask), mask);
}

bool Physics::CheckSphere(Vec3 center, float radius, LayerMask mask) {
  return spheresTouching.Answer(center, Vec3(radius), mask, [&] {
    PhysicsWorld& world = PhysicsWorld::Get();
    world.RefreshForCasts(mask);
    Ref<Collider> touched;
    const btDbvtVolume box = btDbvtVolume::FromCR(ToBullet(center), radius);
    VisitLeavesWithin(world.tree.m_root, box, [&](const void* leaf) {
      const auto& obstacle = *static_cast<const Obstacle*>(leaf);
      if (!touched && mask.Has(obstacle.Layer()) && Touches(obstacle.solid, center, radius)) {
        touched = &obstacle.collider;
      }
    });
    return touched;
  });
}

LayerMask Physics::CollidingLayers(int layer) {
  const Ref<PhysicsSettings> settings = PhysicsWorld::Get().Settings();
  return settings ? settings->collidingLayers.at(layer) : LayerMask::All();
}

}  // namespace engine
