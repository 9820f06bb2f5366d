#pragma once

#include "engine/core/reflect.h"
#include "game/prelude.h"

namespace skerwind {

/// Moves `position` to `target`, speeding up at first and slowing down near the end.
struct SimpleLinearSeeker {
  enum class EMode {
    continuous,
    angle,  ///< In degrees, the short way round.
  };

  REFLECT_FIELDS(SimpleLinearSeeker, mode, maxSeekVelocity, minSeekVelocity, acceleration,
                 decelerationDist, maxError);

  /// True when `position` moved. Within `maxError` of the target it ends the seek instead.
  bool Update(float deltaTime);

  bool IsAtTarget() const { return std::abs(GetDiff(position, target)) < maxError; }
  /// Stops where it is.
  void EndSeek();
  /// Stops if it is heading against the sign of `direction`.
  void EndIfOpposed(float direction);

  float GetDiff(float from, float to) const;
  float MoveTowards(float from, float to, float maxStep) const;

  EMode mode = EMode::continuous;
  float maxSeekVelocity = 720;
  float minSeekVelocity = 5;
  float acceleration = 720;
  float decelerationDist = 15;
  float maxError = 0.5f;

  float target = 0;
  float position = 0;
  float speed = 0;
};

}  // namespace skerwind
