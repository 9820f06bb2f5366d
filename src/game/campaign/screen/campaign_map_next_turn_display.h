#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/math/rect.h"
#include "game/campaign/campaign_manager.h"
#include "game/foundation/animators/anim_rules.h"
#include "game/foundation/animators/target_animator.h"
#include "game/foundation/audio/sound_event_reference.h"
#include "game/foundation/states/agent_state.h"
#include "game/gameflow/game_setup_hook.h"

namespace engine {
class CanvasGroup;
class Localize;
class RectTransform;
class Text;
}  // namespace engine

namespace skerwind {

class AnimatedState;
class ColorModifier;
class DistanceFieldAnimator;
class UIClickable;

/// The panel around the next-turn button. Closed, it is the button alone; opened, it grows to
/// say how many commanders can still fight this turn and why the turn should or cannot end yet,
/// flashes, and closes again after five seconds. While no commander can fight any more, the
/// button's icon bounces and glows.
class CampaignMapNextTurnDisplay : public Component,
                                   public IGameSetup,
                                   public CampaignManager::INewCampaign {
 public:
  REFLECT(CampaignMapNextTurnDisplay, Component);

  enum class State {
    Closed,
    AllFatigued,    ///< No commander can fight; opened by a click on a level.
    SomeAvailable,  ///< Commanders could still fight; opened by the first press of next turn.
    AllAvailable,   ///< Nobody has fought yet, so the turn cannot end.
  };

  /// The panel's height when closed, in canvas units.
  static constexpr float kClosedHeight = 160;
  /// An open panel closes by itself after this many seconds.
  static constexpr float kOpenSeconds = 5;

  void OnGameAwake() override { MaybeInitialize(); }
  void OnNewCampaign(CampaignManager& manager, Campaign& campaign) override;
  void OnDisable() override { Close(); }
  void Update() override { stateRoot.Update(); }
  void MaybeInitialize();

  void Open(State opened);
  void Close();
  void Flash();
  void UpdateHeroesDisplay();

  void PromptHeroesAvailable() { Open(State::SomeAvailable); }
  void PromptAllHeroesFatigued() { Open(State::AllFatigued); }
  bool promptingHeroesAvailable() const { return state == State::SomeAvailable; }
  bool promptingAllFatigued() const { return state == State::AllFatigued; }
  void Bounce(float height);
  /// The panel's screen bounds, at their full height while a warning is open or opening.
  Rect TallestBounds() const;

  Ref<Text> heroesAvailableText;
  Ref<Localize> extraInfoText;
  Ref<RectTransform> container;
  Ref<RectTransform> buttonTransform;
  Ref<RectTransform> extraInfoTransform;
  Ref<RectTransform> nextTurnTransform;
  Ref<RectTransform> commandersTransform;
  Ref<ColorModifier> flashModifier;
  Ref<ColorModifier> encourageModifier;
  Ref<ColorModifier> buttonDisableModifier;
  Ref<Transform> rotating;    ///< Spins at a next turn.
  Ref<Transform> iconBounce;  ///< Hops while the turn wants ending.
  Ref<DistanceFieldAnimator> buttonAnimator;

  LerpTowards expandAnimParams{8, 1};
  SoundEventReference openAudioId = "UI/InGame/NotificationOn";
  SoundEventReference closeAudioId = "UI/InGame/NotificationOff";
  std::string nextTurnConfirmTerm = "UI/CAMPAIGN/NEXT_TURN/WARNING/DESCRIPTION_2";
  std::string nextTurnDenyTerm = "UI/CAMPAIGN/NEXT_TURN/WARNING/DESCRIPTION_3";
  bool wantsHeroDisplayUpdate = true;

  State state = State::Closed;
  Shared<AnimatedState> expand;
  Shared<AnimatedState> encourage;
  Ref<UIClickable> clickable;

 private:
  void SetExpansion(float a);
  void OnButtonClicked();
  void OnButtonRefused();
  void FollowPulse();

  AgentStateRoot stateRoot{4};
  float flash = 0;
  Shared<TargetAnimator<float>> flashAnim;
  Shared<TargetAnimator<float>> bounceAnimator;
  Ref<CanvasGroup> extraInfoGroup;
  Ref<CanvasGroup> nextTurnGroup;
  Ref<CanvasGroup> commandersGroup;
  Ref<Campaign> campaign;
  bool initialized = false;
};
REFLECT_ENUM(CampaignMapNextTurnDisplay::State, Closed, AllFatigued, SomeAvailable, AllAvailable);

}  // namespace skerwind
