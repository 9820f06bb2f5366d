/*
 * Builds one orientation of a module: a claim for each cell, then the facts drawn from all of them
 * together. Walkable sides are joined across the inside of the module, directions are summed into
 * navigation normals, and corners are merged into one list with an overall normal and a solid
 * fraction. A last hash identifies the shape whatever the order of its cells. The constructor runs
 * these steps in sequence, each reading the claims as the steps before left them.
 */
#include "game/islandgen/modules/oriented_module.h"

#include <fmt/ranges.h>

#include "engine/math/hash.h"
#include "game/islandgen/modules/module.h"

namespace skerwind {
namespace {

bool LeadsInwards(const Claim& claim) {
  return claim.anyNavigable && std::ranges::count(claim.mode, Claim::Mode::Internal) > 0;
}

}  // namespace

OrientedModule::OrientedModule(Ref<Module> module, const TransformSettings& settings, int index)
    : name(fmt::format("{},   {}", module->Name(), settings.GetString())),
      module(module),
      settings(settings),
      index(index) {
  claims.reserve(module->cells.size());
  for (const Module::Cell& cell : module->cells) claims.emplace_back(cell, settings);
  // Must come before the sums, which count the sides that it opens.
  JoinInternalWalkways();
  SumNavigationNormals();
  SetupCorners();
  key = HashOfClaims();
}

const OrientedModule& OrientedModule::Empty() {
  static const OrientedModule empty;
  return empty;
}

Ref<SceneObject> OrientedModule::GetSceneObject() const {
  // The shared empty orientation has no module, and so yields no object.
  return module ? module->GetSceneObject(settings) : nullptr;
}

void OrientedModule::JoinInternalWalkways() {
  for (Claim& from : claims) {
    for (const Claim& to : claims) {
      // A side is opened only on a claim that already passes this test, so the changes made here
      // cannot alter later answers, and the order of the claims does not matter.
      if (!LeadsInwards(from) || !LeadsInwards(to)) continue;
      for (int side = 0; side < Constants::sideCount; ++side) {
        // For cells at (0, 0, 0) and (1, 0, 0), this opens side 1 of the first and, when the roles
        // are swapped, side 4 of the second.
        if (from.pos + Constants::directions[side] == to.pos) from.navigable[side] = true;
      }
    }
  }
}

void OrientedModule::SumNavigationNormals() {
  for (Claim& claim : claims) {
    for (int side = 0; side < Constants::sideCount; ++side) {
      if (!claim.navigable[side]) continue;
      const Vec3 direction(Constants::directions[side]);
      claim.navigationNormal += direction;
      // Inner sides pull on their own cell's normal but not on the module's, which describes only
      // the ways out.
      if (claim.mode[side] != Claim::Mode::Internal) navigationNormal += direction;
    }
  }
}

void OrientedModule::SetupCorners() {
  for (const Claim& claim : claims) {
    for (int i = 0; i < Constants::cornerCount; ++i) {
      const catalogue::Corner corner{Constants::corners[i] + Vec3(claim.pos),
                                     claim.cornersInside[i]};
      // Exact comparison works because corner positions are whole multiples of a half, which
      // floats hold without error. A corner shared by several cells keeps the flag of the first,
      // yet counts once per cell in the sums below.
      if (std::ranges::count(corners, corner.pos, &catalogue::Corner::pos) == 0) {
        corners.push_back(corner);
      }
      normal += corner.inside ? -Constants::corners[i] : Constants::corners[i];
      coverage += corner.inside;
    }
  }
  corners.shrink_to_fit();
  // `Module::Orient` refuses a module without cells, so this is at least 8 for the orientations
  // made there. One cell with its four lower corners solid gets a coverage of 4 / 8 = 0.5 and a
  // normal of (0, 4, 0) / 4 = (0, 1, 0).
  const float cornerCount = Constants::cornerCount * claims.size();
  coverage /= cornerCount;
  normal /= cornerCount / 2;
}

int OrientedModule::HashOfClaims() const {
  std::vector<std::string> sumKeys;
  for (const Claim& claim : claims) sumKeys.push_back(std::to_string(claim.GetSumKey()));
  // Sorting makes the hash independent of cell order, so two orientations that put equal cells in
  // equal places get the same key.
  std::ranges::sort(sumKeys);
  return HashCode(fmt::to_string(fmt::join(sumKeys, "")));
}

}  // namespace skerwind
