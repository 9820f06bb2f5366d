#pragma once

#include "engine/gfx/gizmos.h"
#include "game/prelude.h"

/// Circles for `IDrawGizmos` hooks, each a loop of `increments` lines.
namespace skerwind::ExtraGizmos {

/// The axes need be neither of equal length nor at right angles.
void DrawCircleAxis(Vec3 position, Vec3 axisX, Vec3 axisY, int increments);
// Each of these goes round the axis in its name.
void DrawCircleX(Vec3 position, float radius, int increments);
void DrawCircleY(Vec3 position, float radius, int increments);
void DrawCircleZ(Vec3 position, float radius, int increments);
/// A level circle.
void DrawCircle(Vec3 position, float radius, int increments);
void DrawCircle(Vec3 position, float radius, Vec3 normal, int increments);

/// A gizmo matrix that lifts lines off the surfaces they lie on without moving them on screen.
Mat4 CloserToCameraMatrix();

}  // namespace skerwind::ExtraGizmos
