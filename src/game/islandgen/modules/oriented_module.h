#pragma once

#include <string>
#include <vector>

#include "game/islandgen/modules/claim.h"
#include "game/islandgen/modules/transform_settings.h"

namespace skerwind {

class Module;

/// A module in one orientation.
class OrientedModule {
 public:
  OrientedModule() = default;
  OrientedModule(Ref<Module> module, const TransformSettings& settings, int index);

  /// Has no module and no claims.
  static const OrientedModule& Empty();

  /// A new copy of the module's props, turned this way; empty when it has none.
  Ref<SceneObject> GetSceneObject() const;

  std::string name;
  Ref<Module> module;
  TransformSettings settings;
  int key = 0;  ///< Equal for orientations whose claims are.
  int index = 0;
  Vec3 normal{0};            ///< The mean over its cells; of length 1 for flat ground.
  Vec3 navigationNormal{0};  ///< The sum of the directions in which one can walk out of it.
  float coverage = 0;        ///< The share of its cells' corners that are solid.
  std::vector<Claim> claims;
  std::vector<catalogue::Corner> corners;  ///< Each position once.

 private:
  void JoinInternalWalkways();
  void SumNavigationNormals();
  void SetupCorners();
  int HashOfClaims() const;
};

}  // namespace skerwind
