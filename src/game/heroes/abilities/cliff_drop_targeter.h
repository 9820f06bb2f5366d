#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "game/navigation/spots/nav_spot_target_manager.h"

namespace skerwind {

/// Lets a squad on high ground aim only at spots just below a cliff's edge, close enough to jump
/// to and no deeper than `maxDropHeight`, and names the reason when there is none.
class CliffDropTargeter : public Component, public ITargeter {
 public:
  REFLECT(CliffDropTargeter, Component);

  /// Larger reasons outrank smaller ones when no spot can be aimed at.
  enum class Error { TooLow = 0, TooFar = 1, TooHigh = 2 };

  static constexpr float hRangeSqr = 2.1f;  ///< Squared reach across, about 1.45.
  static constexpr float heightAboveTestPos = 0.5f;
  static constexpr float kLowestOrigin = 0.1f;  ///< An origin below this is no high ground.
  static constexpr float kLeastDrop = 0.1f;
  static constexpr float kDropSlack = 0.05f;

  bool IsTargetable(const NavSpot& origin, const NavSpot& target, int& currErrorId) override;
  std::string GetErrorTerm(int errorId) override;
  /// Whether something on `layers` lies between the two points.
  bool RayCast(Vec3 from, Vec3 to) const;

  LayerMask layers;         ///< What stands in the way of a drop.
  float maxDropHeight = 2;  ///< Set by the ability from its level; not stored.
};

}  // namespace skerwind
