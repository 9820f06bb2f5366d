/*
 * Keeps one hero on a card and redraws it from a seed whenever something it shows has changed.
 * Setters only raise dirtyFlags; LateUpdate, or Generate at once, answers them with
 * ChangeHandler(0), which rolls the same seed again and passes the result to the portrait, the
 * name and the banners. Stepping left or right uses the same path with a step of -1 or 1. Init
 * must come first, since it makes the two upgrade slots that SetTrait, SetItem and ExtractHero
 * index with at(), and Setup must supply a hero before anything is drawn.
 */
#include "game/heroes/generation/hero_customizer.h"

#include "engine/canvas/text/localize.h"
#include "engine/core/reflect.h"
#include "game/foundation/audio/sound_id.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/heroes/hero_voice.h"
#include "game/heroes/look/mono_hero.h"
#include "game/heroes/upgrades/hero_traits.h"
#include "game/input/menus/ui_navigable.h"
#include "game/uikit/graphics/banner_polygon.h"

namespace skerwind {

DECLARE(HeroCustomizer) {
  FIELDS(portraitSprite, nameLocalize);
  OPERATIONS(DecrementHandler, IncrementHandler);
}

namespace {

constexpr int kTraitSlot = 0;
constexpr int kItemSlot = 1;
/// The portrait's border that shows the focus.
constexpr size_t kFocusBorder = 1;

}  // namespace

// Banners on inactive children are gathered too, so they are up to date when shown. Vertical
// navigation is ignored.
void HeroCustomizer::Init(bool hasDeluxe) {
  _hasDeluxe = hasDeluxe;
  bannerGraphics = GetComponentsInChildren<BannerPolygon>(Inactive::Include);
  upgrades.assign(2, nullptr);
  const Ref<UINavigable> navigable = GetComponent<UINavigable>();
  if (navigable) {
    navigable->onConsumedNavigation.Add(this, [this](Vec2 direction) {
      if (direction.x < 0) ChangeHandler(-1);
      if (direction.x > 0) ChangeHandler(1);
    });
  }
  SetUpFocusBorder(navigable);
}

void HeroCustomizer::SetUpFocusBorder(const Ref<UINavigable>& navigable) {
  if (portraitSprite && portraitSprite->borders.size() > kFocusBorder) {
    focusBorderSettings = portraitSprite->borders[kFocusBorder];
    // The unfocused look differs from the focused one in its two widths alone, so blending between
    // them grows or shrinks the border and leaves its other settings as they are.
    unfocusBorderSettings = focusBorderSettings;
    unfocusBorderSettings.width = 0;
    unfocusBorderSettings.outlineWidth = 0;
  }
  focus = AnimatedState::Create("focus", stateRoot, {.active = false, .exclusive = false});
  if (navigable) navigable->onFocusChanged.Add(this, [this](bool on) { focus->SetActive(on); });
  // Subscribed before the state is forced to its target, so a value sent by that call already
  // reaches the border.
  focus->anim->Subscribe({this, &Self::OnFocusValue});
  focus->ForceToTarget();
}

void HeroCustomizer::OnFocusValue(float value) {
  if (!portraitSprite || portraitSprite->borders.size() <= kFocusBorder) return;
  // Clamped, so an animation that overshoots cannot give a negative width or one beyond the
  // template's.
  portraitSprite->borders[kFocusBorder] = MaskedSprite::BorderSettings::Lerp(
      unfocusBorderSettings, focusBorderSettings, Clamp01(value));
  portraitSprite->SetDirty();
}

// A fresh definition each time, so a hero handed out earlier is not changed by later rolls. The
// trait and item slots are kept.
void HeroCustomizer::Setup(int newSeed, int heroIdx, Ref<MonoHero> monoHero) {
  seed = newSeed;
  heroDef = std::make_shared<HeroDefinition>(heroIdx);
  heroDef->monoHero = monoHero;
  dirtyFlags = HeroGeneratorUI::All;
}

void HeroCustomizer::hasDeluxe(bool value) {
  if (value == _hasDeluxe) return;
  _hasDeluxe = value;
  MarkDirty(HeroGeneratorUI::Portrait);
}

// Tries the giant's line, then the hero's own voice, then the fallback voice. A giant's voice
// whose line has no name counts as missing.
SoundEventReference HeroCustomizer::heroSelectAudio() const {
  const Ref<HeroUpgradeDefinition> trait =
      upgrades.size() > kTraitSlot ? SerializableHeroUpgrade::DefinitionOf(upgrades[kTraitSlot])
                                   : nullptr;
  if (heroDef) {
    if (const Ref<HeroTraitGiant> giant = trait.As<HeroTraitGiant>()) {
      const Ref<HeroVoice> voice = giant->GetVoiceFor(*heroDef);
      if (voice && !voice->portraitSelectAudio.Name().empty()) return voice->portraitSelectAudio;
    }
  }
  Ref<HeroVoice> voice = heroDef ? heroDef->voice : nullptr;
  if (!voice) voice = HeroGeneratorUI::FallbackVoice();
  return voice ? voice->portraitSelectAudio : SoundEventReference::none;
}

void HeroCustomizer::ChangeHandler(int stepSize) {
  if (!heroDef) return;
  if (stepSize != 0) dirtyFlags = HeroGeneratorUI::All;
  // The seed goes in by reference and comes back as the one accepted. From 40, a step of 1 tries
  // 41; if that clashes with the other hero and 42 does not, the card stays on 42 and the next
  // step starts there.
  if (const Ref<HeroGeneratorUI> generator = HeroGeneratorUI::instance)
    generator->RandomizeStartingHero(heroDef, upgrades, _hasDeluxe, seed, stepSize, dirtyFlags,
                                     otherHeroes);
  if (portraitSprite && heroDef->monoHero) portraitSprite->Set(*heroDef->monoHero);
  if (nameLocalize) nameLocalize->SetTerm(heroDef->nameTerm);
  for (const Ref<BannerPolygon>& banner : bannerGraphics)
    if (banner) banner->Setup(*heroDef, false);
  dirtyFlags = HeroGeneratorUI::None;
  // Lazy redraws are silent. The line is picked after the roll, so it is the new hero's voice that
  // speaks.
  if (stepSize != 0) {
    SoundWrapper::PostEvent(heroSelectAudio());
    SoundWrapper::PostEvent(SoundID::settingChange);
  }
}

// The old upgrade matters as much as the new one: taking off something that shows on the portrait
// needs a redraw too.
void HeroCustomizer::SetDirtyFlags(const Ref<HeroUpgradeDefinition>& oldUpgrade,
                                   const Ref<HeroUpgradeDefinition>& newUpgrade) {
  if ((oldUpgrade && oldUpgrade->affectsPortrait) || (newUpgrade && newUpgrade->affectsPortrait))
    MarkDirty(HeroGeneratorUI::Portrait);
}

void HeroCustomizer::SetTrait(Ref<HeroUpgradeDefinition> trait) {
  // Compared before the slot is overwritten, while the old trait can still be read.
  SetDirtyFlags(SerializableHeroUpgrade::DefinitionOf(upgrades.at(kTraitSlot)), trait);
  MarkDirty(HeroGeneratorUI::Banner);
  upgrades.at(kTraitSlot) = SerializableHeroUpgrade::Of(trait, 0);
}

// Unlike a trait, an item does not touch the banner, so one that leaves the portrait alone causes
// no redraw.
void HeroCustomizer::SetItem(Ref<HeroUpgradeDefinition> item) {
  SetDirtyFlags(SerializableHeroUpgrade::DefinitionOf(upgrades.at(kItemSlot)), item);
  upgrades.at(kItemSlot) = SerializableHeroUpgrade::Of(item, 0);
}

// Takes effect at the next roll; it marks nothing dirty itself. Null lifts the restriction.
void HeroCustomizer::SetOtherHero(Shared<HeroDefinition> other) {
  otherHeroes.clear();
  if (other) otherHeroes.push_back(std::move(other));
}

Shared<HeroDefinition> HeroCustomizer::ExtractHero(Ref<HeroUpgradeDefinition>& trait,
                                                   Ref<HeroUpgradeDefinition>& item) {
  trait = SerializableHeroUpgrade::DefinitionOf(upgrades.at(kTraitSlot));
  item = SerializableHeroUpgrade::DefinitionOf(upgrades.at(kItemSlot));
  Shared<HeroDefinition> hero = std::move(heroDef);
  heroDef = nullptr;
  // The slots are emptied, not removed, so at() still finds both when the card is used again.
  // Until Setup gives a new hero, ChangeHandler returns at once.
  upgrades.at(kTraitSlot) = nullptr;
  upgrades.at(kItemSlot) = nullptr;
  return hero;
}

void HeroCustomizer::Generate(bool force) {
  if (force || dirtyFlags != HeroGeneratorUI::None) ChangeHandler(0);
}

// Several changes in one frame end in a single redraw. The focus animation advances here whether
// or not anything was dirty.
void HeroCustomizer::LateUpdate() {
  if (dirtyFlags != HeroGeneratorUI::None) ChangeHandler(0);
  stateRoot.Update();
}

}  // namespace skerwind
