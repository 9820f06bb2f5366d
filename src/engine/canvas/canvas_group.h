#pragma once

#include "engine/canvas/canvas_element.h"

namespace engine {

/// Fades its element and all below it, and can let the pointer through them. Write its fields
/// freely: nothing is rebuilt for them.
class CanvasGroup : public CanvasElement {
 public:
  REFLECT(CanvasGroup, CanvasElement);

  void SetAlpha(float value) { alpha = value; }

  void JoinWalk(CanvasWalk& walk) override;

  float alpha = 1;  ///< Multiplies with that of the groups above. Unseen graphics still take hits.
  bool blocksRaycasts = true;  ///< When false, nothing at or below it takes hits.
  bool interactable = true;    ///< For the game to read; it stops no pointer event.
  bool ignoreParentGroups = false;
};

}  // namespace engine
