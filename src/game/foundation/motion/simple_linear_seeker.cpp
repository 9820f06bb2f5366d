/*
 * Steps a position to its target at a speed that builds up over time but is capped by the distance
 * left. Both modes share this path, and differ only in GetDiff and MoveTowards.
 */
#include "game/foundation/motion/simple_linear_seeker.h"

namespace skerwind {

bool SimpleLinearSeeker::Update(float deltaTime) {
  if (IsAtTarget()) {
    EndSeek();
    return false;
  }
  const float distance = std::abs(GetDiff(position, target));
  // With the default values, a distance of 7.5 is half of `decelerationDist` and caps the speed at
  // 362.5.
  const float cap = Lerp(minSeekVelocity, maxSeekVelocity, distance / decelerationDist);
  speed = engine::MoveTowards(speed, maxSeekVelocity, acceleration * deltaTime);
  // The minimum is applied last, so the cap cannot slow the approach below it.
  speed = std::max(std::min(speed, cap), minSeekVelocity);
  position = MoveTowards(position, target, speed * deltaTime);
  return true;
}

void SimpleLinearSeeker::EndSeek() {
  speed = 0;
  // With no distance left, the next Update reports no movement.
  target = position;
}

void SimpleLinearSeeker::EndIfOpposed(float direction) {
  // From 30 to a target of 10 the difference is -20, so a positive `direction` ends the seek.
  if (!IsAtTarget() && GetDiff(position, target) * direction < 0) EndSeek();
}

float SimpleLinearSeeker::GetDiff(float from, float to) const {
  return mode == EMode::angle ? DeltaAngle(from, to) : to - from;
}

float SimpleLinearSeeker::MoveTowards(float from, float to, float maxStep) const {
  return mode == EMode::angle ? MoveTowardsAngle(from, to, maxStep)
                              : engine::MoveTowards(from, to, maxStep);
}

}  // namespace skerwind
