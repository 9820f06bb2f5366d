#pragma once

#include "engine/gfx/line_batch.h"

namespace engine {

class Camera;
class SceneObject;

/// Lines that a developer asks for from anywhere, each shown for a while in the gizmo view. They
/// cost nothing while the view is off, beyond keeping them.
namespace DebugLines {

/// Shown until `duration` seconds of game time have passed; with 0, for the next frame drawn.
void Draw(Vec3 from, Vec3 to, Color color = kWhite, float duration = 0);
/// Adds the lines still to be shown, and forgets those whose time is over.
void Collect(LineBatch& into);
void Clear();

}  // namespace DebugLines

/// The developer's view of gizmos: the sketches of every `IDrawGizmos` hook of the loaded scenes
/// and the debug lines, drawn over each camera that draws the world and hidden behind what stands
/// in front of them. Off unless a developer turns it on.
namespace GizmoView {

bool IsOn();
void SetOn(bool on);
/// The object drawn as selected, as an editor's selection is: the selected sketches of it and
/// of everything below it are drawn too. None unless a developer tool chooses one.
void Select(Ref<SceneObject> object);
Ref<SceneObject> Selected();
/// What the view draws over `camera`.
LineBatch CollectFor(Ref<Camera> camera);

}  // namespace GizmoView
}  // namespace engine
