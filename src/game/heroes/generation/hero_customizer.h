#pragma once

#include <vector>

#include "engine/core/component.h"
#include "game/foundation/animators/animated_state.h"
#include "game/foundation/audio/sound_event_reference.h"
#include "game/heroes/generation/hero_generator_ui.h"
#include "game/heroes/hero_definition.h"
#include "game/prelude.h"
#include "game/render/canvas/masked_sprite.h"

namespace engine {
class Localize;
}

namespace skerwind {

class BannerPolygon;
class UINavigable;

/// The hero card of a new game: one starting hero with portrait, name and banner, rolled afresh
/// by stepping left or right. The card's owner gives it a seed, a place (0 or 1) and a look
/// object, tells it the other card's hero so that the two differ in name and hue, and puts the
/// chosen trait and item in. The card redraws lazily, after the frame's updates.
///
/// While the card has the focus, the portrait's second border grows to the look its template
/// gives it; without the focus the border is gone.
class HeroCustomizer : public Component {
 public:
  REFLECT(HeroCustomizer, Component);

  /// Once. Leaves nothing dirty.
  void Init(bool hasDeluxe);
  /// A new hero for place `heroIdx` on `monoHero`, drawn at the next redraw.
  void Setup(int newSeed, int heroIdx, Ref<MonoHero> monoHero);

  bool hasDeluxe() const { return _hasDeluxe; }
  void hasDeluxe(bool value);
  /// The portrait-select line of the hero's voice, or of the giant's when the trait is the giant.
  SoundEventReference heroSelectAudio() const;

  void DecrementHandler() { ChangeHandler(-1); }
  void IncrementHandler() { ChangeHandler(1); }
  /// Rolls the hero `stepSize` seeds on, or again on the same seed for 0, and redraws.
  void ChangeHandler(int stepSize);

  void SetTrait(Ref<HeroUpgradeDefinition> trait);
  void SetItem(Ref<HeroUpgradeDefinition> item);
  void SetDirtyFlags(const Ref<HeroUpgradeDefinition>& oldUpgrade,
                     const Ref<HeroUpgradeDefinition>& newUpgrade);
  void SetOtherHero(Shared<HeroDefinition> other);
  /// Hands the hero out with its trait and item, and forgets all three.
  Shared<HeroDefinition> ExtractHero(Ref<HeroUpgradeDefinition>& trait,
                                     Ref<HeroUpgradeDefinition>& item);
  /// Redraws when forced or when anything is dirty.
  void Generate(bool force);

  void LateUpdate() override;

  Ref<MaskedSprite> portraitSprite;
  Ref<Localize> nameLocalize;

  AgentStateRoot stateRoot{4};
  std::vector<Ref<BannerPolygon>> bannerGraphics;
  HeroGeneratorUI::ChangeFlags dirtyFlags = HeroGeneratorUI::None;
  int seed = 0;
  Shared<HeroDefinition> heroDef;
  std::vector<Shared<HeroDefinition>> otherHeroes;
  std::vector<HeroDefinition::Slot> upgrades;  ///< The trait, then the item.

  Shared<AnimatedState> focus;
  MaskedSprite::BorderSettings focusBorderSettings;
  MaskedSprite::BorderSettings unfocusBorderSettings;

 private:
  void MarkDirty(HeroGeneratorUI::ChangeFlags flags) {
    dirtyFlags = static_cast<HeroGeneratorUI::ChangeFlags>(dirtyFlags | flags);
  }
  void SetUpFocusBorder(const Ref<UINavigable>& navigable);
  void OnFocusValue(float value);

  bool _hasDeluxe = false;
};

}  // namespace skerwind
