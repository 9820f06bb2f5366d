#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "engine/core/layers.h"
#include "game/prelude.h"

/// The layers that code needs, by the names in content/layers.yaml. Each is looked up once.
namespace skerwind::LayerMaster {

class LayerRef {
 public:
  constexpr explicit LayerRef(std::string_view name) : name(name) {}

  std::string_view Name() const { return name; }
  /// -1 for a name that content lacks, whose mask is empty.
  int Id() const;
  LayerMask Mask() const { return LayerMask::Of(Id()); }

 private:
  std::string_view name;
  mutable std::optional<int> id;
};

/// Several layers. It can be passed wherever a `LayerMask` is wanted.
class MaskRef {
 public:
  template <class... Names>
  constexpr explicit MaskRef(Names... names) : names{names...} {}

  LayerMask Mask() const;
  operator LayerMask() const { return Mask(); }

 private:
  static constexpr size_t kMostNames = 5;

  std::array<std::string_view, kMostNames> names;
  mutable std::optional<LayerMask> mask;
};

inline const LayerRef moduleLayer("Modules");
inline const LayerRef backgroundLayer("Background");
inline const LayerRef longShipModulesLayer("LongshipModules");
inline const LayerRef houseLayer("Houses");
inline const LayerRef debrisLayer("Debris");
inline const LayerRef enBodies("EnBodies");
inline const LayerRef viBodies("ViBodies");
inline const LayerRef enShields("EnShields");
inline const LayerRef viShields("ViShields");
inline const LayerRef enProjectiles("EnProjectiles");
inline const LayerRef viProjectiles("ViProjectiles");
inline const LayerRef landings("Landings");
inline const LayerRef mirror("Mirror");
inline const LayerRef blood("Blood");
inline const LayerRef arrowBlocker("ArrowBlocker");

inline const MaskRef moduleMask("Modules");
inline const MaskRef voxelMask("Vavuvo");
inline const MaskRef landingsMask("Landings");
inline const MaskRef houseMask("Houses");
inline const MaskRef campaignMask("Campaign");
inline const MaskRef longshipModulesMask("LongshipModules");
/// The coarse and the fine shapes that stop an arrow.
inline const MaskRef arrowLow("Vavuvo", "Houses", "ArrowBlocker");
inline const MaskRef arrowHigh("Modules", "LongshipModules");
inline const MaskRef SquadSelection("Modules", "EnBodies", "Longships", "Houses", "Standards");
inline const MaskRef cursorFloorMask("Modules");
inline const MaskRef cursorShadowMask("Modules", "Houses");
inline const MaskRef waterfallVisibilityMask("Modules");

}  // namespace skerwind::LayerMaster
