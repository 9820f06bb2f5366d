#pragma once

#include "engine/core/component.h"
#include "game/foundation/pools/local_pool.h"
#include "game/input/menus/ui_interactable.h"
#include "game/prelude.h"

namespace skerwind {

class CampaignMapUI;
class LevelNode;
class UIClickable;
class UINavigable;

/// A level of the campaign map made clickable and reachable by the menu's focus: an element over
/// the node, shown while the node is out of the clouds. Hovering or pressing it lights the node; a
/// click plays the level when it may be played now, and asks first when it was played before.
class LevelNodeUIProxy : public Component, public IPoolable {
 public:
  REFLECT(LevelNodeUIProxy, Component);

  /// Once per level, as a campaign is made or loaded; `scale` on all three axes.
  void Setup(Ref<CampaignMapUI> map, Ref<LevelNode> node, float scale);
  void OnStateChanged(UIInteractable::State state);
  /// Bound to the clickable's click in the scene.
  void HandleClick();
  void PlayLevel(Ref<LevelNode> node);

  Ref<LevelNode> levelNode() const { return node; }

  void OnRemoved() override {}
  void OnReturned() override;

  Ref<CampaignMapUI> mapUI;
  Ref<UINavigable> navigable;
  Ref<UIClickable> clickable;

 private:
  void OnCloudChanged(bool revealed) { sceneObject->SetActive(revealed); }
  /// A pooled proxy follows only the clouds of its present node.
  void Unfollow();

  Ref<LevelNode> node;
  bool foundControls = false;
};

}  // namespace skerwind
