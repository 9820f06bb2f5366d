/*
 * Moves the velocity towards the speed that the input asks for.
 */
#include "game/foundation/motion/simple_linear_accelerator.h"

namespace skerwind {

std::optional<float> SimpleLinearAccelerator::Update(float deltaTime) {
  const float target = maxSpeed * input;
  // From 100, a target of 300 uses `acceleration`, while 50 or -300 uses `deceleration`.
  const bool speedingUp = std::abs(target) > std::abs(velocity) && target * velocity >= 0;
  velocity = MoveTowards(velocity, target, (speedingUp ? acceleration : deceleration) * deltaTime);
  // The target counts too, or a slow first step from rest would end the movement.
  if (std::max(std::abs(velocity), std::abs(target)) > minSpeed) return velocity * deltaTime;
  EndMovementImmediate();
  return std::nullopt;
}

}  // namespace skerwind
