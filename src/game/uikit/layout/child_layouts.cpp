/*
 * Finds the layout groups under a root and either rebuilds each on the spot or marks it dirty for
 * a rebuild, with the caller deciding how inactive ones are treated.
 */
#include "game/uikit/layout/child_layouts.h"

#include "engine/canvas/layout/layout_group.h"

namespace skerwind {
inline namespace TransformExtensions {

void ForceChildLayoutUpdates(const Transform& root, Inactive inactive) {
  for (const Ref<LayoutGroup>& group : root.GetComponentsInChildren<LayoutGroup>(inactive)) {
    Layout::RebuildNow(*group->GetRectTransform());
  }
}

void MarkChildLayoutsForRebuild(const Transform& root, Inactive inactive) {
  for (const Ref<LayoutGroup>& group : root.GetComponentsInChildren<LayoutGroup>(inactive))
    group->SetLayoutDirty();
}

}  // namespace TransformExtensions
}  // namespace skerwind
