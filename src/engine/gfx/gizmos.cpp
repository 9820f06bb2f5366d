/*
 * Gathers the lines that gizmo hooks sketch into one batch. `Collect` opens the batch, runs the
 * hooks of the root and then of the selection, and hands the batch over; the shapes all come down
 * to `DrawLine`, which adds to it. The batch, camera and selection are shared by the whole
 * namespace, so collections cannot be nested.
 */
#include "engine/gfx/gizmos.h"

#include "engine/core/component.h"

namespace engine::Gizmos {
namespace {

// Holds a batch only during `Collect`; lines drawn at other times are dropped.
std::optional<LineBatch> collected;
Ref<Camera> viewCamera;
Ref<SceneObject> selectedObject;

void RunHooks(const SceneObject& root, void (IDrawGizmos::*hook)()) {
  for (const Ref<IDrawGizmos> drawer : root.GetComponentsInChildren<IDrawGizmos>()) {
    // A switched-off component sketches nothing, as it does nothing else.
    if (const Ref<Component> owner = drawer.As<Component>(); owner && !owner->IsEnabled()) continue;
    // Reset for each drawer, so that one hook's colour and matrix do not carry over to the next.
    color = kWhite;
    matrix = kIdentity;
    Guarded("gizmos", [&] { std::invoke(hook, *drawer); });
  }
}

}  // namespace

void DrawLine(Vec3 from, Vec3 to) {
  if (collected) collected->Add(MultiplyPoint(matrix, from), MultiplyPoint(matrix, to), color);
}

void DrawEllipse(Vec3 center, Vec3 axisX, Vec3 axisY, int segments) {
  const auto corner = [&](int index) {
    const float angle = kTau * index / segments;
    return center + std::cos(angle) * axisX + std::sin(angle) * axisY;
  };
  for (int i = 0; i < segments; ++i) DrawLine(corner(i), corner(i + 1));
}

void DrawSphere(Vec3 center, float radius) {
  constexpr int kSegments = 12;
  DrawEllipse(center, kRight * radius, kUp * radius, kSegments);
  DrawEllipse(center, kUp * radius, kForward * radius, kSegments);
  DrawEllipse(center, kForward * radius, kRight * radius, kSegments);
}

void DrawWireCube(Vec3 center, Vec3 size) {
  const auto corner = [&](int bits) {
    // Bits 1, 2 and 4 choose the far side in x, y and z: corner 5 lies at (0.5, -0.5, 0.5) times
    // the size from the centre.
    return center + (Vec3(bits & 1, bits >> 1 & 1, bits >> 2) - 0.5f) * size;
  };
  for (int bits = 0; bits < 8; ++bits) {
    for (const int axis : {1, 2, 4}) {
      // Drawn only from the end whose bit is clear, so each of the 12 edges appears once.
      if (!(bits & axis)) DrawLine(corner(bits), corner(bits | axis));
    }
  }
}

Ref<Camera> ViewCamera() { return viewCamera; }
Ref<SceneObject> SelectedObject() { return selectedObject; }

LineBatch Collect(Ref<Camera> camera, Ref<SceneObject> root, Ref<SceneObject> selected) {
  viewCamera = camera;
  selectedObject = selected;
  collected.emplace();
  if (root) RunHooks(*root, &IDrawGizmos::OnDrawGizmos);
  if (selected) RunHooks(*selected, &IDrawGizmos::OnDrawGizmosSelected);
  selectedObject = {};
  return *std::exchange(collected, std::nullopt);
}

}  // namespace engine::Gizmos
