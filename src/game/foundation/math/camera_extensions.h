#pragma once

#include "engine/gfx/camera.h"
#include "game/prelude.h"

/// Shorthands for a camera that looks down on the ground.
namespace skerwind {
inline namespace CameraExtensions {

/// Turns a stick's push into the direction over the ground that it has on screen.
Vec3 GetTopDownInputVector(const Camera& camera, Vec2 inputVector);

/// Half the view of an orthographic camera, in world units.
float GetOrthoHalfHeight(const Camera& camera);
float GetOrthoHalfWidth(const Camera& camera);
Vec2 GetOrthoHalfSize(const Camera& camera);

}  // namespace CameraExtensions

inline namespace Extensions {

/// The forward direction without its height, so shorter the more the camera looks down.
Vec3 GetFlatDir(const Camera& camera);

}  // namespace Extensions
}  // namespace skerwind
