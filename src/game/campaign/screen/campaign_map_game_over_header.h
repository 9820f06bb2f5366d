#pragma once

#include <vector>

#include "engine/core/component.h"
#include "game/campaign/campaign_prefs.h"
#include "game/foundation/animators/anim_rules.h"
#include "game/foundation/states/agent_state.h"

namespace engine {
class CanvasGroup;
class Localize;
class RectTransform;
}  // namespace engine

namespace skerwind {

class AnimatedState;
class CampaignMapUI;
class UIClickable;

/// The header that comes down over the map when the campaign ends: dark, with the reason, and the
/// ways on (the main menu, or back to the last church) after a defeat; bright after a victory.
class CampaignMapGameOverHeader : public Component {
 public:
  REFLECT(CampaignMapGameOverHeader, Component);

  /// Once, by the map screen at game set-up.
  void Init(Ref<CampaignMapUI> mapUI);
  void SetActive(bool active);
  void SetReason(GameOverReason reason);
  /// Throws for a reason that ends no campaign in defeat.
  static std::string GetReasonTerm(GameOverReason reason);
  /// With `snap` the state's value jumps to its end.
  static void Set(const Shared<AnimatedState>& state, bool active, bool snap);

  void SetVisible(bool visible, bool snap = false) { Set(visibleState, visible, snap); }
  void SetDimVisibility(bool visible, bool snap = false) { Set(dimState, visible, snap); }
  void SetReasonVisibility(bool visible, bool snap = false) { Set(reasonState, visible, snap); }
  void SetButtonsVisible(bool continueVisible, bool checkpointVisible, bool snap = false) {
    Set(continueState, continueVisible, snap);
    Set(checkpointState, checkpointVisible, snap);
  }

  void Update() override { rootState.Update(); }

  Ref<SceneObject> rootObject;
  /// While it is on, the map's view ends at its lower edge.
  Ref<RectTransform> sizeIndicator;
  Ref<RectTransform> root;
  Ref<RectTransform> title;
  Ref<SceneObject> victory;
  Ref<SceneObject> gameOver;
  Ref<SceneObject> reason;
  Ref<CanvasGroup> dim;
  Ref<CanvasGroup> continueButton;
  Ref<CanvasGroup> checkpointButton;

  LerpTowards visibilityAnims{5, 0.2f};
  LerpTowards gameOverAnims{5, 2};
  LerpTowards dimAnims{0.75f, 0.15f};
  LerpTowards reasonAnims{5, 0.2f};

  Shared<AnimatedState> visibleState;
  Shared<AnimatedState> dimState;
  Shared<AnimatedState> reasonState;
  Shared<AnimatedState> continueState;
  Shared<AnimatedState> checkpointState;

 private:
  void OnCheckpointClicked();
  static void OnContinueClicked();

  AgentStateRoot rootState{4};
  Ref<CampaignMapUI> mapUI;
  Ref<RectTransform> rect;
  Ref<CanvasGroup> reasonGroup;
  Ref<RectTransform> reasonRect;
  std::vector<Ref<Localize>> reasonLocalizers;
};

}  // namespace skerwind
