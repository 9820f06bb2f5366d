/*
 * Carries vectors, rotations and poses over to Bullet's types, and vectors and rotations back;
 * Bullet's quaternion takes w last, the engine's takes it first.
 */
#pragma once

#include <LinearMath/btTransform.h>

#include "engine/math/quaternion.h"

namespace engine {

inline btVector3 ToBullet(Vec3 v) { return {v.x, v.y, v.z}; }
inline btTransform ToBullet(Vec3 position, Quat rotation) {
  return btTransform({rotation.x, rotation.y, rotation.z, rotation.w}, ToBullet(position));
}

inline Vec3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat FromBullet(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

}  // namespace engine
