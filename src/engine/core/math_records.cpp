/*
 * Defines, through one macro, the function that gives reflection the name and fields of each maths
 * type that the header lists.
 */
#include "engine/core/math_records.h"

#include "engine/core/reflect.h"

namespace engine {

// The name is the first argument as spelled, so `Gradient::ColorKey` keeps its qualifier. A field
// added to one of the types must be added to its line below too, or it stays undeclared.
#define DECLARE_MATH_RECORD(Record, ...)             \
  void DeclareRecord(Declaration<Record>& declare) { \
    using Self = Record;                             \
    declare.Name(#Record);                           \
    FIELDS(__VA_ARGS__);                             \
  }

DECLARE_MATH_RECORD(Vec2, x, y)
DECLARE_MATH_RECORD(Vec3, x, y, z)
DECLARE_MATH_RECORD(Vec4, x, y, z, w)
DECLARE_MATH_RECORD(Vec2Int, x, y)
DECLARE_MATH_RECORD(Vec3Int, x, y, z)
DECLARE_MATH_RECORD(Quat, x, y, z, w)
DECLARE_MATH_RECORD(Color, r, g, b, a)
DECLARE_MATH_RECORD(Color32, r, g, b, a)
DECLARE_MATH_RECORD(Rect, x, y, width, height)
DECLARE_MATH_RECORD(Bounds, center, extents)
DECLARE_MATH_RECORD(Keyframe, time, value, inTangent, outTangent)
DECLARE_MATH_RECORD(Curve, keys, preWrap, postWrap)
DECLARE_MATH_RECORD(Gradient::ColorKey, time, color)
DECLARE_MATH_RECORD(Gradient::AlphaKey, time, alpha)
DECLARE_MATH_RECORD(Gradient, colorKeys, alphaKeys)

}  // namespace engine
