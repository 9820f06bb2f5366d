#pragma once

#include <optional>

#include "engine/core/reflect.h"
#include "game/prelude.h"

namespace skerwind {

/// Turns a stick's deflection into a movement that picks up and loses speed smoothly.
struct SimpleLinearAccelerator {
  REFLECT_FIELDS(SimpleLinearAccelerator, maxSpeed, acceleration, deceleration, minSpeed);

  /// How far it moved; nothing once it has come to rest, which also clears `input`.
  std::optional<float> Update(float deltaTime);
  void EndMovementImmediate() { input = velocity = 0; }

  float maxSpeed = 540;
  float acceleration = 720;
  float deceleration = 1440;
  float minSpeed = 1;

  float input = 0;  ///< From -1 to 1.
  float velocity = 0;
};

}  // namespace skerwind
