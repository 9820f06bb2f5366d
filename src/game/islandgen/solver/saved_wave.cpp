/*
 * Holds the transforms between a layout's grid, its voxels and the island, and places the modules'
 * objects one per step before setting up their colliders.
 */
#include "game/islandgen/solver/saved_wave.h"

#include "engine/physics/collider.h"

namespace skerwind {

// For a size of 11 in x the offset is -5, so cells 0 to 10 lie at -5 to 5, and voxel 1 lands on -5
// like cell 0.
SavedWave::SavedWave(Vec3 size, int count)
    : size(size),
      moduleOffset((size.x - 1) * -0.5f, 0, (size.z - 1) * -0.5f),
      module2World(TranslationMatrix(moduleOffset)),
      world2Module(TranslationMatrix(-moduleOffset)),
      voxel2world(TranslationMatrix(moduleOffset - kOne)),
      world2Voxel(TranslationMatrix(kOne - moduleOffset)) {
  dominos.reserve(count);
}

Mat4 SavedWave::PlacementMatrix(const SavedModule& placed) const {
  // Applied from right to left: the module's orientation, its cell, then the centring.
  return module2World * TranslationMatrix(placed.offset) * placed.orientedModule->settings.Matrix();
}

Routine<GenInfo> SavedWave::Reconstruct(Ref<Transform> container) const {
  for (const SavedModule& placed : dominos) {
    const Ref<SceneObject> object = placed.orientedModule->GetSceneObject();
    if (!object) continue;
    Transform& transform = *object->transform;
    transform.SetLocalPosition(transform.LocalPosition() + placed.offset + moduleOffset);
    // Keeps the local pose, so the position set above counts from the container.
    transform.SetParent(container, Keep::LocalPose);
    co_yield {"Placing"};
  }
  co_yield {"Placing"};

  const auto colliders = container->GetComponentsInChildren<BoxCollider>(Inactive::Include);
  co_yield {"Placing"};
  for (const Ref<BoxCollider>& collider : colliders) {
    // A mirrored collider gets a negative size to cancel the scale: 2 at scale -1 becomes -2,
    // which gives 2 again.
    if (collider->transform->WorldScale().x < 0) {
      collider->SetSize(collider->Size() * Vec3(-1, 1, 1));
    }
    collider->SetEnabled(true);
  }
}

}  // namespace skerwind
