#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/bounds.h"
#include "engine/math/hash.h"
#include "game/islandgen/modules/module.h"

namespace skerwind {

/// Oriented modules that the solver cannot tell apart: the same claims and the same sets. The first
/// stands for them all. Boxes span cell centres, from the placement's origin.
class Placement {
 public:
  explicit Placement(OrientedModule first);

  void Append(OrientedModule variant);
  void SetupClaimDict();

  /// The only claim of a single cell, wherever `pos` is. Else throws unless a claim is there.
  const Claim& GetClaimAt(Vec3Int pos) const;
  /// The first orientation of `module` here, or `OrientedModule::Empty()`.
  const OrientedModule& GetOrientedModule(Ref<Module> module) const;
  TransformSettings GetTransformSettings(Ref<Module> module) const;

  const OrientedModule& FirstOrientedModule() const { return modules.front(); }
  Ref<Module> FirstModule() const { return modules.front().module; }
  const std::vector<Claim>& Claims() const { return modules.front().claims; }
  const std::vector<catalogue::Corner>& Corners() const { return modules.front().corners; }
  Vec3 Normal() const { return modules.front().normal; }
  Vec3 NavigationNormal() const { return modules.front().navigationNormal; }
  float Coverage() const { return modules.front().coverage; }
  bool IsHouse() const { return FirstModule()->house; }
  const std::vector<Ref<ModuleSet>>& Sets() const { return FirstModule()->sets; }
  bool HasForcedNavigability() const { return FirstModule()->forcedNavigability; }

  std::string name;
  Bounds bounds;
  Bounds navigableBounds;  ///< Of the cells that can be walked; valid when `navigable`.
  Bounds openBounds;       ///< Of the cells that those lead to; valid when `open`.
  bool navigable = false;
  bool open = false;
  std::vector<OrientedModule> modules;

 private:
  std::unordered_map<Vec3Int, int, Hasher> claimDict;  ///< Indices into `Claims()`.
};

}  // namespace skerwind
