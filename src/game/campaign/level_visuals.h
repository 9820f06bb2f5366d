#pragma once

#include "engine/canvas/graphics/canvas_image.h"
#include "game/campaign/level_node.h"
#include "game/foundation/access/child_component.h"

namespace skerwind {

/// What the campaign map draws for a level: so far its island's picture, cut from the campaign's
/// level atlas and shown at its own size.
class LevelVisuals : public ChildComponent<LevelNode>, public LevelNode::ILevelSetup {
 public:
  REFLECT(LevelVisuals, Component);

  void OnLevelSetup(LevelNode& level) override;

  /// The picture of the island.
  Ref<Sprite> sprite() const { return mapImage ? mapImage->GetSprite() : Ref<Sprite>(); }

  Ref<CanvasImage> mapImage;
};

}  // namespace skerwind
