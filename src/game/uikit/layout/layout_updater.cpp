/*
 * Falls back to the component's own transform when no root is set, keeps it in the field, then
 * updates the layouts only while that root is active in the hierarchy.
 */
#include "game/uikit/layout/layout_updater.h"

#include "game/uikit/layout/child_layouts.h"

namespace skerwind {

DECLARE(LayoutUpdater) {
  FIELDS(root, updateOnEnable);
  OPERATIONS(UpdateLayouts);
}

void LayoutUpdater::UpdateLayouts() {
  if (!root) root = transform;
  if (root->sceneObject->IsActiveInHierarchy()) ForceChildLayoutUpdates(*root);
}

void LayoutUpdater::OnEnable() {
  if (updateOnEnable) UpdateLayouts();
}

}  // namespace skerwind
