/*
 * Covers the fully solid corners of a voxel space with box colliders that do not overlap. A Growth
 * starts as a copy of which corners are solid; the scan goes through it in index order, and a
 * corner still free seeds a box that grows layer by layer and takes the corners it covers. Build
 * does this in steps and adds colliders, while Consolidate returns the same boxes at once without
 * touching the scene. The voxel space has to be built beforehand.
 */
#include "game/islandgen/space/voxel_colliders.h"

#include "game/gameflow/island/island.h"
#include "game/islandgen/modules/constants.h"
#include "game/islandgen/space/vavuv_opace.h"

namespace skerwind {

DECLARE(VoxelColliders) { FIELDS(colliderCount); }

namespace {

// A mere upper limit: a pass that goes on has enlarged the box, so the grid's size ends the growth
// anyway.
constexpr int kMaxPasses = 100000;

/// Which corners no box holds yet, and how a box grows over them.
struct Growth {
  Vec3Int dims;
  std::vector<bool> available;

  // Must match the order of the space's corner list, since StartGrowth copies that list entry by
  // entry.
  int Index(Vec3Int pos) const { return pos.x + dims.x * (pos.y + dims.y * pos.z); }
  bool Within(Vec3Int pos) const {
    return pos.x >= 0 && pos.y >= 0 && pos.z >= 0 && pos.x < dims.x && pos.y < dims.y &&
           pos.z < dims.z;
  }

  // Both ends are included, and the walk stops at the first visit that returns false.
  template <class Visit>
  static bool EachIn(Vec3Int min, Vec3Int max, Visit visit) {
    for (int z = min.z; z <= max.z; ++z) {
      for (int y = min.y; y <= max.y; ++y) {
        for (int x = min.x; x <= max.x; ++x) {
          if (!visit(Vec3Int(x, y, z))) return false;
        }
      }
    }
    return true;
  }

  // The start corner stays marked as available, which does no harm: the scan has reached it
  // already, and later boxes start at higher indices and grow towards higher coordinates.
  VoxelColliders::Box Grow(Vec3Int start) {
    VoxelColliders::Box box{start, start};
    bool grew = true;
    for (int pass = 0; grew && pass < kMaxPasses; ++pass) {
      grew = false;
      for (int side = 0; side < 3; ++side) {
        const Vec3Int d = Constants::directions[side];
        const Vec3Int layerMax = box.max + d;
        Vec3Int layerMin = box.min;
        const int axis = Constants::components[side];
        // Flattens the box to the layer just beyond it: for a box from (1, 1, 1) to (3, 2, 1)
        // growing along x, the layer is (4, 1, 1) to (4, 2, 1).
        layerMin[axis] = layerMax[axis];
        // A box at the far face of the grid grows no more this pass.
        if (!Within(layerMin) || !Within(layerMax)) break;
        const bool free =
            EachIn(layerMin, layerMax, [&](Vec3Int p) { return available[Index(p)]; });
        if (!free) continue;
        // The assignment yields false and the negation makes it true, so EachIn carries on through
        // the whole layer.
        EachIn(layerMin, layerMax, [&](Vec3Int p) { return !(available[Index(p)] = false); });
        box.max = layerMax;
        grew = true;
      }
    }
    return box;
  }
};

Growth StartGrowth(const VavuvOpace& space) {
  Growth growth{Vec3Int(space.vavuvOize), {}};
  growth.available.reserve(space.cornerVavuvo.size());
  for (const VavuvOpace::CornerVoxel& corner : space.cornerVavuvo) {
    growth.available.push_back(corner.inside());
  }
  return growth;
}

Vec3Int PosOf(int index, Vec3Int dims) {
  return {index % dims.x, (index / dims.x) % dims.y, index / (dims.x * dims.y)};
}

}  // namespace

std::vector<VoxelColliders::Box> VoxelColliders::Consolidate(const VavuvOpace& space) {
  Growth growth = StartGrowth(space);
  std::vector<Box> boxes;
  for (int i = 0; i < std::ssize(growth.available); ++i) {
    if (growth.available[i]) boxes.push_back(growth.Grow(PosOf(i, growth.dims)));
  }
  return boxes;
}

Routine<GenInfo> VoxelColliders::OnIslandProcess(Ref<Island> island, const SavedWave&) {
  Routine<GenInfo> building = Build(*island->vavuvOpace);
  while (building.Step()) co_yield building.Current();
}

Routine<GenInfo> VoxelColliders::Build(const VavuvOpace& space) {
  // Local coordinates here are the space's corner coordinates.
  transform->SetPosition(space.moduleOffset - Vec3(0.5f));
  // The space is not read after this copy, so coverage added during later steps does not change
  // the boxes.
  Growth growth = StartGrowth(space);
  co_yield {"Consolidating colliders"};
  for (int i = 0; i < std::ssize(growth.available); ++i) {
    if (growth.available[i]) AddBox(growth.Grow(PosOf(i, growth.dims)));
    co_yield {"Consolidating colliders"};
  }
  co_yield {"Consolidating colliders"};
  // Set in the last step, so it does not show progress while the boxes are being built.
  colliderCount = static_cast<int>(colliders.size());
}

void VoxelColliders::AddBox(const Box& box) {
  const Ref<BoxCollider> collider = sceneObject->AddComponent<BoxCollider>();
  collider->SetCenter(Vec3(box.min + box.max) / 2.0f);
  // A corner stands for a unit cube round it, hence the extra one: corners 2 to 4 give centre 3
  // and size 3, from 1.5 to 4.5.
  collider->SetSize(Vec3(box.max - box.min) + kOne);
  colliders.push_back(collider);
}

void VoxelColliders::ResetWave() {
  for (const Ref<BoxCollider>& collider : colliders) {
    if (collider) engine::Destroy(collider);
  }
  colliders.clear();
}

}  // namespace skerwind
