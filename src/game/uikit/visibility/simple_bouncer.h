#pragma once

#include "engine/core/component.h"
#include "engine/math/curve.h"
#include "game/prelude.h"

namespace skerwind {

/// Pulses its object's size while it is enabled.
class SimpleBouncer : public Component {
 public:
  REFLECT(SimpleBouncer, Component);

  bool Bounce() const { return IsEnabled(); }
  /// Switching it off puts the scale back.
  void SetBounce(bool value);

  void OnCreate() override { originalScale = transform->LocalScale(); }
  void OnEnable() override;
  void Update() override;

  float period = 2;        ///< Seconds of one cycle.
  float magnitude = 0.1f;  ///< The share of the scale that one unit of the curve adds.
  Curve profile = Curve::Linear(0, 0, 1, 0);

 private:
  Vec3 originalScale{1};
  float startTime = 0;
};

}  // namespace skerwind
