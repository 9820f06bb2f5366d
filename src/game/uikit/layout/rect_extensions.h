#pragma once

#include <span>
#include <vector>

#include "engine/math/rect.h"
#include "game/prelude.h"

namespace skerwind {
inline namespace RectExtensions {

/// Columns from the left. A negative size is a weight: it gets its share of what the others leave,
/// and that width is written back into `sizes`.
std::vector<Rect> SplitHorizontal(const Rect& rect, std::span<float> sizes);
/// The same for rows, from the bottom.
std::vector<Rect> SplitVertical(const Rect& rect, std::span<float> sizes);

/// Equal parts.
std::vector<Rect> SplitHorizontal(const Rect& rect, int count);
std::vector<Rect> SplitVertical(const Rect& rect, int count);

inline float GetArea(const Rect& rect) { return rect.width * rect.height; }

}  // namespace RectExtensions
}  // namespace skerwind
