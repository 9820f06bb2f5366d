#pragma once

#include "engine/core/component.h"
#include "game/prelude.h"

namespace skerwind {
inline namespace TransformExtensions {

/// Works out every layout group at or below `root` at once.
void ForceChildLayoutUpdates(const Transform& root, Inactive inactive = Inactive::Skip);

/// Has them worked out before the next drawing.
void MarkChildLayoutsForRebuild(const Transform& root, Inactive inactive = Inactive::Skip);

}  // namespace TransformExtensions
}  // namespace skerwind
