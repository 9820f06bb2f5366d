/*
 * Keeps the trail of nodes that the cloth is drawn along, newest first, and lets the wind carry
 * them off. Setup finds the wind and creates the Simulate routine, which Update steps once per
 * call; before Setup nothing moves. Simulate adds a node when the newest is left behind, then
 * works out velocities through NodeVelocity, which gathers wind and ground for Drift. Drift itself
 * uses only its arguments.
 */
#include "game/heroes/banner/flag_physics.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "game/foundation/math/vector_extensions.h"
#include "game/gameflow/island/island.h"
#include "game/gameflow/village/house.h"
#include "game/gameflow/village/village.h"
#include "game/islandgen/space/vavuv_opace.h"
#include "game/squads/core/faction.h"
#include "game/units/agent.h"
#include "game/world/camera/level_camera.h"
#include "game/world/wind/wind.h"

namespace skerwind {

DECLARE(FlagPhysics) { FIELDS(maxLength, nodes, minWindSpeed, wind); }

namespace {

Ref<Island> IslandOf(const Ref<Agent>& agent) {
  return agent && agent->faction ? agent->faction->island() : Ref<Island>();
}

}  // namespace

void FlagPhysics::Setup() {
  const Ref<Island> island = IslandOf(agent());
  wind = island ? island->wind : Ref<Wind>();
  updateEnumerator = Simulate();
}

void FlagPhysics::Update() {
  if (updateEnumerator) updateEnumerator.Step();
}

FlagPhysics::Node FlagPhysics::MakeNode() const {
  Node node;
  node.pos = transform->Position();
  node.up = transform->Up();
  // Fixed for the node's life, so each one strays from the wind to its own side and by its own
  // amount.
  node.noise = Random::Range(-1.0f, 1.0f);
  node.creationTime = Time::Now();
  return node;
}

// Cuts the trail after the first node that lies beyond maxLength and keeps that node, so the trail
// still spans the full length. With maxLength 2 and nodes 0.5 apart, the sixth is the last kept.
void FlagPhysics::DropNode() {
  nodes.insert(nodes.begin(), MakeNode());
  float length = 0;
  for (size_t i = 1; i < nodes.size(); ++i) {
    length += Length(nodes[i].pos - nodes[i - 1].pos);
    if (length > maxLength) {
      nodes.resize(i + 1);
      return;
    }
  }
}

Vec3 FlagPhysics::NodeVelocity(const Node& node, Vec3 cameraSide, const Bounds* houseBox) const {
  const Vec3 w = wind ? wind->GetWindLinear(node.pos) : Vec3(0);
  std::optional<Ground> ground;
  const Ref<Island> island = IslandOf(const_cast<FlagPhysics*>(this)->agent());
  if (island && island->vavuvOpace) {
    ground.emplace();
    // The zero normal matters if the sampling leaves it as it is: Drift then sees no flow into the
    // ground and changes nothing.
    ground->normal = Vec3(0);
    island->vavuvOpace->SampleNormalOpenness(node.pos, ground->normal, ground->openness);
  }
  return Drift(node, w, cameraSide, minWindSpeed, ground, houseBox);
}

Vec3 FlagPhysics::Drift(const Node& node, Vec3 w, Vec3 cameraSide, float minWindSpeed,
                        std::optional<Ground> ground, const Bounds* houseBox) {
  Vec3 lengthened = w;
  const float strength = Length(w);
  // Lifts a weak wind to the minimum while keeping its direction: strength 1 with a minimum of 2
  // is doubled. A wind of zero has no direction and stays zero.
  if (strength > 0 && strength < minWindSpeed) lengthened = w * (minWindSpeed / strength);
  const float s = Length(lengthened);
  Vec3 v = lengthened;
  // Adds 0.4 of the strength across the camera's view, to the side the wind already leans, then up
  // to half of it at right angles to the wind by the node's noise.
  v += cameraSide * Sign(Dot(lengthened, cameraSide)) * s * 0.4f;
  v += Vec3(lengthened.z, 0, -lengthened.x) * node.noise * 0.5f;

  if (ground && Dot(v, ground->normal) < 0) {
    v = VectorExtensions::GetScaledOnNormal(v, ground->normal, ground->openness);
  }
  // Drift is level, so a node keeps the height it was made at.
  v.y = 0;

  if (houseBox) {
    Bounds shelter = *houseBox;
    shelter.center -= w * 0.1f;
    shelter.SetSize(shelter.Size() + w * 0.1f);
    if (shelter.Contains(node.pos)) {
      Vec3 d = shelter.center - node.pos;
      d.y = 0;
      // Only a node drifting towards the middle of the house is turned aside; one on its way out
      // keeps its course.
      if (Dot(d, v) > 0) {
        const Vec3 e = houseBox->extents;
        // Grows from 0 at the house's faces to 1 halfway in: at 0.75 of the extent it is 0.5. A
        // side without extent counts as 1, which avoids dividing by zero and gives no deflection.
        const float t = Clamp01(
            (1 - std::max(e.x > 0 ? std::abs(d.x) / e.x : 1, e.z > 0 ? std::abs(d.z) / e.z : 1)) *
            2);
        // Wind mostly along z is turned along x, and the other way round, so the cloth slides past
        // the wall.
        const Vec3 deflection = std::abs(lengthened.x) < std::abs(lengthened.z)
                                    ? Vec3(Sign(v.x), 0, Sign(-d.z) * (node.noise + 0.5f) * 0.3f)
                                    : Vec3(Sign(-d.x) * (node.noise + 0.5f) * 0.3f, 0, Sign(v.z));
        v = LerpUnclamped(v, deflection * s, t);
      }
    }
  }
  return v;
}

Routine<> FlagPhysics::Simulate() {
  for (;;) {
    // Every pass needs a node: front() is read below, and the only co_yield sits in the loop over
    // the nodes, so an empty trail would never hand control back.
    if (nodes.empty()) nodes.push_back(MakeNode());
    const Ref<LevelCamera> camera = LevelCamera::Instance();
    const Vec3 cameraSide =
        camera && camera->CameraRef() ? camera->CameraRef()->transform->Right() : Vec3(1, 0, 0);
    // Compares squares: 0.04 means the newest node is more than 0.2 units from the banner.
    if (SqrLength(nodes.front().pos - transform->Position()) > 0.04f) DropNode();

    // The nearest house shelters the cloth; an island without houses shelters nothing.
    std::optional<Bounds> houseBox;
    const Ref<Island> island = IslandOf(agent());
    if (island && island->village && !island->village->houses.empty()) {
      Ref<House> nearest;
      float best = 0;
      for (const Ref<House>& house : island->village->houses) {
        if (!house) continue;
        const float d = SqrLength(house->transform->Position() - transform->Position());
        if (!nearest || d < best) {
          nearest = house;
          best = d;
        }
      }
      if (nearest && nearest->boxCollider) {
        Bounds box = nearest->boxCollider->WorldBounds();
        box.extents += Vec3(0.2f, 0.3f, 0.2f);
        houseBox = box;
      }
    }

    // Each step renews one node's velocity but moves them all, so with 8 nodes a full pass takes 8
    // updates, and camera side and house box stay fixed for its length. Nodes are added or cut
    // only between passes, which keeps the index valid across the yield.
    for (size_t i = 0; i < nodes.size(); ++i) {
      nodes[i].velocity = NodeVelocity(nodes[i], cameraSide, houseBox ? &*houseBox : nullptr);
      const float dt = Time::Delta();
      for (Node& node : nodes) node.pos += node.velocity * dt;
      co_yield {};
    }
  }
}

}  // namespace skerwind
