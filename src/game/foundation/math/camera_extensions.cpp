/*
 * Derives ground directions and view sizes from a camera's transform, orthographic size and pixel
 * dimensions.
 */
#include "game/foundation/math/camera_extensions.h"

#include "game/foundation/math/vector_extensions.h"

namespace skerwind {

Vec3 CameraExtensions::GetTopDownInputVector(const Camera& camera, Vec2 inputVector) {
  const Vec3 right = camera.transform->Right();
  // The second vector is the camera's right turned a quarter over the ground: (1, 0, 0) gives (0,
  // 0, 1).
  return right * inputVector.x + Vec3(-right.z, 0, right.x) * inputVector.y;
}

float CameraExtensions::GetOrthoHalfHeight(const Camera& camera) { return camera.orthographicSize; }

float CameraExtensions::GetOrthoHalfWidth(const Camera& camera) {
  // The size is half the height, so the aspect ratio widens it: 5 at 1600 by 800 pixels gives 10.
  return camera.orthographicSize * camera.PixelWidth() / camera.PixelHeight();
}

Vec2 CameraExtensions::GetOrthoHalfSize(const Camera& camera) {
  return {GetOrthoHalfWidth(camera), GetOrthoHalfHeight(camera)};
}

Vec3 Extensions::GetFlatDir(const Camera& camera) { return GetZeroY(camera.transform->Forward()); }

}  // namespace skerwind
