#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "game/navigation/spots/nav_spot_target_manager.h"
#include "game/prelude.h"

namespace skerwind {

struct IProjectileSolver;

/// Tells a lobbing ability (the hero's bomb) which spots it can reach: a spot within a fixed
/// reference arc whose solved flight clears everything on `layers`, tested as three straight
/// legs (launch to peak, peak to half way down, half way down to just above the spot). The
/// throw that is finally made flies with this very solver and gravity.
class BallisticTargeter : public Component, public ITargeter {
 public:
  REFLECT(BallisticTargeter, Component);

  float referenceLaunchSpeed = 5.2f;  ///< Of the reference throw that bounds the range.
  float referenceAngle = 65;          ///< Degrees above the horizon.
  float projectileGravityScale = 0.75f;
  LayerMask layers;                  ///< What stops the flight; empty stops nothing.
  float testVerticalOffset = 0.15f;  ///< Above the spot, where the last leg ends.

  float angleRadians() const { return referenceAngle * 0.017453292f; }
  /// Signed, negative downwards: what the real throw falls under.
  float projectileGravity() const;
  /// The solver on the targeter's own object; null when it has none.
  IProjectileSolver* solver();

  /// Leaves `currErrorId` as it is: a refusal gives no reason of its own.
  bool IsTargetable(const NavSpot& origin, const NavSpot& target, int& currErrorId) override;
  std::string GetErrorTerm(int) override { return NavSpotTargetManager::kNoTargets; }
  /// Whether anything on `layers` lies on the straight line between the two points.
  bool Raycast(Vec3 start, Vec3 end) const;

  /// Whether a lob from `origin` to `target` is in reach and clear.
  bool CanReach(Vec3 origin, Vec3 target);

 private:
  IProjectileSolver* _solver = nullptr;
};

}  // namespace skerwind
