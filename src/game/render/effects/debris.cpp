/*
 * Reacts to physics contacts and checks the height every frame. A slow fragment in contact is
 * frozen onto the mesh, and one that has come to a full stop or sunk below the sea level is
 * destroyed.
 */
#include "game/render/effects/debris.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/rigid_body.h"
#include "game/foundation/pools/prefab_manager.h"
#include "game/navigation/mesh/nav_pos.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "game/render/effects/dust_particles.h"
#include "game/render/effects/reusable_effect.h"

namespace skerwind {

DECLARE(Debris) { FIELDS(mininumVelocity); }

Ref<RigidBody> Debris::Body() {
  if (!body) body = GetComponent<RigidBody>();
  return body;
}

void Debris::OnCollisionEnter(const Collision& collision) {
  if (const Ref<DustParticles> dust = DustParticles::Instance())
    dust->SpawnParticles(collision.point, collision.normal);
}

void Debris::OnCollisionStay(const Collision&) {
  const Ref<RigidBody> rigid = Body();
  if (!rigid) return;
  // Compares squares, which spares a root and gives the same answer for a speed limit that is not
  // negative.
  if (Dot(rigid->velocity, rigid->velocity) < mininumVelocity * mininumVelocity) {
    if (const Ref<NavigationMesh> mesh = NavigationMesh::Instance()) {
      const Vec3 at = transform->Position();
      const Vec3 ground = NavPos(*mesh, at, true, 1).WPos();
      const Vec3 offset = ground - at;
      // The limit is a squared distance: 0.2 allows a gap of about 0.45.
      if (Dot(offset, offset) < kSnapDistanceSquared) {
        rigid->SetKinematic(true);
        transform->SetPosition(ground);
      }
    }
  }
  if (rigid->velocity == Vec3(0)) Destroy(sceneObject);
}

void Debris::Update() {
  const Vec3 at = transform->Position();
  if (at.y >= kSeaLevel) return;
  if (const Ref<PrefabManager> prefabs = PrefabManager::Instance()) {
    // The splash plays at height 0, above the fragment, which is removed even if there is no
    // splash.
    if (prefabs->splash) prefabs->splash->PlayAt(Vec3(at.x, 0, at.z), Vec3(0, 1, 0));
  }
  Destroy(sceneObject);
}

}  // namespace skerwind
