#pragma once

#include "engine/core/component.h"
#include "game/foundation/animators/animated_state.h"
#include "game/prelude.h"

namespace engine {
class Text;
}

namespace skerwind {

class DistanceFieldSettings;
class MaskedSprite;

/// The coin badge beside a price or a coin count. It pops in when its number turns positive and
/// shrinks away when it does not, hops and flashes while the price is affordable, turns small and
/// pale while it is not, and tilts under a discount tag. `pulse` is the hop that every coin and
/// token shares, so that they all hop in step.
class CoinGraphic : public Component {
 public:
  REFLECT(CoinGraphic, Component);

  /// Starts at -1, so a coin whose number was never set is switched off.
  int number() const { return _coinNumber; }
  void number(int value);

  /// Nothing for a number below 1.
  void SetAffordable(bool affordable);
  /// Flashes the coin bright; it eases back.
  void PulseHighlight();
  /// Ends the pop and the scale at once.
  void ForceAnimations();
  void MaybeInitialize();
  const Shared<AgentState>& rootState() { return root.RootState(); }

  /// A hop of about ±0.58 in the middle half of every second, zero in its first and last quarter.
  static float pulse();

  void OnCreate() override { MaybeInitialize(); }
  void Update() override { root.Update(); }
  void OnDestroy() override { root.OnDestroy(); }

  Ref<Text> text;
  Ref<MaskedSprite> maskedSprite;  ///< Its transform carries the scale, hop and brightness.
  AgentStateRoot root{4};
  Shared<AnimatedState> bouncy, neutral, unaffordable, visible, discount;
  Ref<DistanceFieldSettings> discountGraphic;
  Shared<TargetAnimator<float>> scaleAnim1, saturationAnim, brightnessAnim, yAnim;
  bool initialized = false;

 private:
  void FollowPulse();
  void OnDiscount(float x);

  int _coinNumber = -1;
};

}  // namespace skerwind
