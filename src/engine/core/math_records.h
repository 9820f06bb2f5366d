/*
 * Offers reflection one `DeclareRecord` overload for each maths type, picked by the `Declaration`
 * passed in, and lets templates ask at compile time which types count as plain.
 */
#pragma once

#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/curve.h"
#include "engine/math/gradient.h"
#include "engine/math/quaternion.h"
#include "engine/math/rect.h"
#include "engine/math/vector.h"

namespace engine {

// A forward declaration is enough, since the functions take it by reference.
template <class T>
class Declaration;

// The maths types know nothing of reflection, so their fields are declared for them.
void DeclareRecord(Declaration<Vec2>& declare);
void DeclareRecord(Declaration<Vec3>& declare);
void DeclareRecord(Declaration<Vec4>& declare);
void DeclareRecord(Declaration<Vec2Int>& declare);
void DeclareRecord(Declaration<Vec3Int>& declare);
void DeclareRecord(Declaration<Quat>& declare);
void DeclareRecord(Declaration<Color>& declare);
void DeclareRecord(Declaration<Color32>& declare);
void DeclareRecord(Declaration<Rect>& declare);
void DeclareRecord(Declaration<Bounds>& declare);
void DeclareRecord(Declaration<Keyframe>& declare);
void DeclareRecord(Declaration<Curve>& declare);
void DeclareRecord(Declaration<Gradient::ColorKey>& declare);
void DeclareRecord(Declaration<Gradient::AlphaKey>& declare);
void DeclareRecord(Declaration<Gradient>& declare);

// Compares exact types: `const Vec2` does not match `Vec2`, and an empty list of candidates gives
// false.
template <class T, class... Candidates>
inline constexpr bool kIsOneOf = (std::is_same_v<T, Candidates> || ...);

// Narrower than the overloads above: `Keyframe` gives true, but `Curve`, `Gradient` and its two
// key types give false.
template <class T>
inline constexpr bool kIsPlainRecord =
    kIsOneOf<T, Vec2, Vec3, Vec4, Vec2Int, Vec3Int, Quat, Color, Color32, Rect, Bounds, Keyframe>;

}  // namespace engine
