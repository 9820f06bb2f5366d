#pragma once

#include "engine/core/component.h"
#include "game/campaign/campaign_manager.h"
#include "game/foundation/states/agent_state.h"
#include "game/gameflow/game_setup_hook.h"

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace skerwind {

class AnimatedState;
class UIClickable;

/// The row of buttons at the foot of the map: next turn, the upgrades and the options while the
/// campaign goes on, the main menu and the upgrades once it is won. It slides down and fades out
/// as it hides.
class CampaignMapButtons : public Component,
                           public IGameSetup,
                           public CampaignManager::INewCampaign {
 public:
  REFLECT(CampaignMapButtons, Component);

  void OnGameAwake() override;
  void OnNewCampaign(CampaignManager& manager, Campaign& campaign) override;
  void Update() override { stateRoot.Update(); }

  void UpdateButtonGroup(bool gameWon);
  void SetVisible(bool visible, bool snap);

  float hiddenPivotPos = 0.9f;  ///< The group's vertical pivot when it is fully hidden.
  Ref<SceneObject> normalButtons;
  Ref<SceneObject> wonGameButtons;
  Ref<UIClickable> wonGameMainManu;
  Ref<UIClickable> wonGameUpgrade;

  Shared<AnimatedState> visibility;

 private:
  AgentStateRoot stateRoot{4};
  Ref<RectTransform> rect;
  Ref<CanvasGroup> group;
};

}  // namespace skerwind
