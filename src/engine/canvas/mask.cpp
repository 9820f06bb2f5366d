#include "engine/canvas/mask.h"

#include "engine/canvas/canvas_walk.h"

namespace engine {

DECLARE(RectMask) {}
DECLARE(Mask) { FIELDS(showGraphic); }

void RectMask::JoinWalk(CanvasWalk& walk) { walk.clipsChildren = true; }

void Mask::JoinWalk(CanvasWalk& walk) { walk.mask = this; }

}  // namespace engine
