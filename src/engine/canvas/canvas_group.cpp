/*
 * Folds a group's alpha and hit setting into the state that a walk hands down to the elements
 * below.
 */
#include "engine/canvas/canvas_group.h"

#include "engine/canvas/canvas_walk.h"

namespace engine {

DECLARE(CanvasGroup) {
  FIELDS(alpha, blocksRaycasts, interactable, ignoreParentGroups);
  OPERATIONS(SetAlpha);
}

void CanvasGroup::JoinWalk(CanvasWalk& walk) {
  // The reset comes first, so the group's own values still count: under a parent at 0.5, an alpha
  // of 0.8 stays 0.8 instead of becoming 0.4.
  if (ignoreParentGroups) {
    walk.inherited.alpha = 1;
    walk.inherited.groupsTakeHits = true;
  }
  walk.inherited.alpha *= Clamp01(alpha);
  walk.inherited.groupsTakeHits &= blocksRaycasts;
}

}  // namespace engine
