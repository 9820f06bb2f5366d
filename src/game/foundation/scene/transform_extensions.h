#pragma once

#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "game/prelude.h"

namespace skerwind {
inline namespace TransformExtensions {

/// Tries all of an object's children before it goes down into the first of them.
Ref<Transform> FindChildRecursive(Ref<Transform> parent, std::string_view name);
/// A snapshot.
std::vector<Ref<Transform>> GetChildren(Ref<Transform> parent, Inactive inactive);
/// At the end of the frame.
void DestroyChildren(Ref<Transform> parent);
/// True for the ancestor itself, false for an empty handle.
bool IsDescendentOf(Ref<Transform> transform, Ref<Transform> ancestor);

// Each of these returns the transform that it was given. Angles are Euler degrees.

/// Takes over the world position and rotation and the local scale of `reference`.
Ref<Transform> Set(Ref<Transform> transform, Ref<Transform> reference);
Ref<Transform> SetX(Ref<Transform> transform, float x);
Ref<Transform> SetY(Ref<Transform> transform, float y);
Ref<Transform> SetZ(Ref<Transform> transform, float z);
Ref<Transform> SetXY(Ref<Transform> transform, Vec2 xy);
Ref<Transform> SetLocalX(Ref<Transform> transform, float x);
Ref<Transform> SetLocalY(Ref<Transform> transform, float y);
Ref<Transform> SetLocalZ(Ref<Transform> transform, float z);
Ref<Transform> SetLocalXY(Ref<Transform> transform, Vec2 xy);
Ref<Transform> SetRotationX(Ref<Transform> transform, float degrees);
Ref<Transform> SetRotationY(Ref<Transform> transform, float degrees);
Ref<Transform> SetRotationZ(Ref<Transform> transform, float degrees);
Ref<Transform> SetLocalRotationX(Ref<Transform> transform, float degrees);
Ref<Transform> SetLocalRotationY(Ref<Transform> transform, float degrees);
Ref<Transform> SetLocalRotationZ(Ref<Transform> transform, float degrees);
Ref<Transform> SetLocalScale(Ref<Transform> transform, float scale);
/// Flips each axis on which it is mirrored in the world.
Ref<Transform> CorrectNegativeScale(Ref<Transform> transform);
/// Keeps the world pose.
Ref<Transform> AttachTo(Ref<SceneMember> child, Ref<SceneMember> parent);

}  // namespace TransformExtensions
}  // namespace skerwind
