#pragma once

#include "engine/core/ref.h"
#include "engine/gfx/line_batch.h"

namespace engine {

class SceneObject;

/// A component that can sketch its state for a developer. The game itself never asks it to.
struct IDrawGizmos {
  virtual ~IDrawGizmos() = default;
  virtual void OnDrawGizmos() {}
  /// Only while its object, or one above it, is the selected one.
  virtual void OnDrawGizmosSelected() {}
};

/// The pen that `IDrawGizmos` hooks draw with. Outside `Collect` it draws nothing.
namespace Gizmos {

// Each hook starts with a white pen in world space.
inline Color color = kWhite;
inline Mat4 matrix = kIdentity;

void DrawLine(Vec3 from, Vec3 to);
inline void DrawRay(Vec3 from, Vec3 offset) { DrawLine(from, from + offset); }
/// A closed loop through `center + cos(a) * axisX + sin(a) * axisY`.
void DrawEllipse(Vec3 center, Vec3 axisX, Vec3 axisY, int segments);
/// Three rings.
void DrawSphere(Vec3 center, float radius);
void DrawWireCube(Vec3 center, Vec3 size);

/// The camera that `Collect` was given.
Ref<Camera> ViewCamera();
/// The object that `Collect` was given as the selected one; none without.
Ref<SceneObject> SelectedObject();

/// Runs the hooks of all active objects from `root` down and returns their lines in world space.
LineBatch Collect(Ref<Camera> camera, Ref<SceneObject> root, Ref<SceneObject> selected = {});

}  // namespace Gizmos
}  // namespace engine
