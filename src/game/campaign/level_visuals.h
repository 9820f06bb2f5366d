#pragma once

#include "engine/canvas/graphics/canvas_image.h"
#include "game/campaign/level_node.h"
#include "game/foundation/access/child_component.h"
#include "game/input/menus/ui_interactable.h"

namespace skerwind {

class AnimatedState;

/// What the campaign map draws for a level: so far its island's picture, cut from the campaign's
/// level atlas and shown at its own size, and the states of being drawn, out of the clouds and
/// under the pointer.
class LevelVisuals : public ChildComponent<LevelNode>, public LevelNode::ILevelSetup {
 public:
  REFLECT(LevelVisuals, Component);

  void OnLevelSetup(LevelNode& level) override;

  /// The cloud state of `level`'s visuals, or none before they are set up.
  static Shared<AnimatedState> CloudStateOf(const Ref<LevelNode>& level);

  /// The picture of the island.
  Ref<Sprite> sprite() const { return mapImage ? mapImage->GetSprite() : Ref<Sprite>(); }

  /// Lights the node for every state of its interface proxy but none.
  void SetUIState(UIInteractable::State state);

  Ref<CanvasImage> mapImage;
  Shared<AnimatedState> spriteState;  ///< The island's picture exists.
  Shared<AnimatedState> cloudState;   ///< Revealed: visible and drawn.
  Shared<AnimatedState> hoverState;   ///< The pointer or the focus is on the node.
};

}  // namespace skerwind
