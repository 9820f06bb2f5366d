/*
 * Draws circles by reducing each variant to a centre and two axis vectors, whose lengths carry the
 * radius, for the ellipse call. It also builds a matrix that draws lines nearer to the viewing
 * camera.
 */
#include "game/foundation/debug/extra_gizmos.h"

#include "engine/gfx/camera.h"
#include "game/foundation/math/extensions.h"

namespace skerwind::ExtraGizmos {

void DrawCircleAxis(Vec3 position, Vec3 axisX, Vec3 axisY, int increments) {
  Gizmos::DrawEllipse(position, axisX, axisY, increments);
}

void DrawCircleX(Vec3 position, float radius, int increments) {
  DrawCircleAxis(position, kUp * radius, kForward * radius, increments);
}

void DrawCircleY(Vec3 position, float radius, int increments) {
  DrawCircleAxis(position, kRight * radius, kForward * radius, increments);
}

void DrawCircleZ(Vec3 position, float radius, int increments) {
  DrawCircleAxis(position, kRight * radius, kUp * radius, increments);
}

void DrawCircle(Vec3 position, float radius, int increments) {
  DrawCircleY(position, radius, increments);
}

void DrawCircle(Vec3 position, float radius, Vec3 normal, int increments) {
  const Quat facing = LookRotation(normal);
  DrawCircleAxis(position, facing * kRight * radius, facing * kUp * radius, increments);
}

Mat4 CloserToCameraMatrix() {
  constexpr float kOrthographicLift = 0.2f;
  constexpr float kPerspectiveScale = 0.85f;
  const Ref<Camera> camera = Gizmos::ViewCamera();
  if (!camera) return kIdentity;
  // Parallel projection has no eye to shrink towards, so lines slide 0.2 against the view
  // direction, which leaves their screen position alone.
  if (camera->orthographic) return GetMoveMatrix(camera->transform->Forward() * -kOrthographicLift);
  const Vec3 eye = camera->transform->Position();
  // Scales by 0.85 about the eye: a point 10 units away ends 8.5 away on the same line of sight.
  return GetMoved(Trs(eye, kNoRotation, Vec3(kPerspectiveScale)), -eye);
}

}  // namespace skerwind::ExtraGizmos
