#pragma once

#include "engine/core/component.h"
#include "game/prelude.h"

namespace skerwind {

/// The only writer of the time scale. Everyone else asks, and the slowest request wins; with none
/// the scale is 1, and it is never more unless a developer asks. A request stands until it is
/// withdrawn, even if its requester is gone. The one instance in the scene applies the result after
/// each frame's updates.
class TimeManager : public Component {
 public:
  REFLECT(TimeManager, Component);

  /// `requester` is usually `this`. Asking again replaces the request.
  static void RequestTimeScale(const DelegateOwner& requester, float scale);
  static void RemoveTimeScale(const DelegateOwner& requester);
  static bool HasTimeScaleRequest(const DelegateOwner& requester);
  /// The slowest request: what the game asked for.
  static float Current();
  /// What the clock runs at: `Current`, times `debugTimeScale` while the developer has
  /// `enableTimeScale` on, so that a pause still stops the level; never above 1.
  static float Applied();

  // For the developer's console.
  static inline bool enableTimeScale = false;
  static inline float debugTimeScale = 1;

  void LateUpdate() override;

  static inline Event<float> onTimeScaleChanged;
};

}  // namespace skerwind
