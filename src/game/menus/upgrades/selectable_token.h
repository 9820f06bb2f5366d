#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "game/foundation/animators/animated_state.h"
#include "game/foundation/pools/local_pool.h"
#include "game/foundation/states/agent_state.h"
#include "game/input/menus/ui_interactable.h"

namespace engine {
class CanvasGroup;
class Text;
class Localize;
class CanvasImage;
}  // namespace engine

namespace skerwind {

class CoinGraphic;
class HeroDefinition;
class MaskedSprite;
class ScrollGridItem;
class SuperUpgradeMenu;
class UINavigable;

/// A pooled piece of the upgrade screen that the player can select: it fades in and out, shows a
/// ring while selected, swells under the pointer, sits on a scroll grid and hands its taps and its
/// pad navigation to the screen.
class SelectableToken : public Component, public IPoolable {
 public:
  REFLECT(SelectableToken, Component);

  /// The smallest a token shrinks to as it fades out, in width and height.
  static constexpr float kHiddenScale = 0.6f;

  void MaybeInitialize();
  /// Fades the token out.
  void StartRemove();

  Ref<ScrollGridItem> scrollItem();
  Ref<UINavigable> navigable();
  Ref<UIClickable> clickable();
  bool IsVisible() const { return visibleState && visibleState->IsActive(); }
  bool InPool() const { return inPool; }

  void SetPool() override { MaybeInitialize(); }
  void OnRemoved() override;
  void OnReturned() override;

  void OnCreate() override { MaybeInitialize(); }
  void Update() override { stateRoot.Update(); }
  void OnDestroy() override { stateRoot.OnDestroy(); }

  /// The ring is the last border.
  Ref<MaskedSprite> maskedSprite;
  Ref<CoinGraphic> coin;
  Ref<SuperUpgradeMenu> menu;

  AgentStateRoot stateRoot{4};
  Shared<AnimatedState> visibleState;
  Shared<AgentState> selectedState;
  Shared<AgentState> buttonStates, buttonDown, hoverState;
  Ref<CanvasGroup> fadeGroup;
  float selectedLerp = 0;

  Event<> onReturnToPool;
  Event<> onInvisible;
  /// The token moved on its grid.
  Event<> onDirty;

 protected:
  virtual void OnInitialize() {}
  /// An animator of the picture's height, which rests at 0, for the hop of what can be afforded.
  Shared<TargetAnimator<float>> MakeSpriteHop();
  virtual void OnClicked() = 0;
  virtual void OnConsumedNavigation(Vec2 direction) = 0;

 private:
  void Clicked();
  void Clickable_onStateChanged(UIInteractable::State state);

  Shared<TargetAnimator<float>> selectedAnim, scaleAnim, brightnessAnim;
  Ref<ScrollGridItem> foundScrollItem;
  Ref<UINavigable> foundNavigable;
  Ref<UIClickable> foundClickable;
  bool inPool = true;
  bool initialized = false;
};

/// One hero on the strip of portraits: name, picture, how tired it is and how many more times it
/// may fight this turn.
class PortraitToken : public SelectableToken {
 public:
  REFLECT(PortraitToken, SelectableToken);

  Ref<PortraitToken> Setup(std::shared_ptr<HeroDefinition> hero, Ref<SuperUpgradeMenu> owner);
  void RefreshVisuals();
  /// By the scroll items' sort order, which is the hero's id.
  bool CompareTo(const PortraitToken& other) const;
  /// Grey while lowered and fatigued.
  void SetGrayState(bool ignored);

  const std::shared_ptr<HeroDefinition>& heroDef() const { return hero; }

  Ref<Text> nameText;
  Ref<CanvasImage> fatigueIcon;
  std::vector<Ref<CanvasImage>> cornucopiaIcons;

  Shared<AnimatedState> fatigueState, deadState, grayState, upgradesAvailable;
  std::vector<Shared<AnimatedState>> cornucopiaStates;

 protected:
  void OnInitialize() override;
  void OnClicked() override;
  void OnConsumedNavigation(Vec2 direction) override;

 private:
  void FollowBob();
  bool MenuRaised() const;

  std::shared_ptr<HeroDefinition> hero;
  Ref<Localize> nameLocalize;
  Shared<TargetAnimator<float>> borderAnim, posYAnim;
  float borderSize = 0;
};

}  // namespace skerwind
