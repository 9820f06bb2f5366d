#pragma once

#include "engine/canvas/rect_transform.h"
#include "game/prelude.h"

namespace skerwind {
inline namespace RectTransformExtensions {

/// Spanned by its bottom left and top right corners, so no bounding box when it is turned.
Rect GetWorldSpaceRect(const RectTransform& element);

/// In fractions of the screen, for an element of an overlay canvas.
Rect GetScreenSpaceNormalizedRect(const RectTransform& element);

/// The smallest world rectangle round the element and all that is active below it.
Rect GetHirearchyRect(const RectTransform& element);

}  // namespace RectTransformExtensions
}  // namespace skerwind
