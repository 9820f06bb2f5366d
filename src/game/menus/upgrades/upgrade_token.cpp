/*
 * Fills a token with one level of an upgrade, shows whether it can be paid for, and hands clicks
 * and consumed navigation to the owning menu. Setup initializes the token first, because
 * SetAvailable drives a state and an animator that exist only once OnInitialize has run.
 * Availability shows in two ways together: an active `bouncy` state makes the token hop through
 * Bounce, and the saturation animator moves the picture towards full or faded colour.
 */
#include "game/menus/upgrades/upgrade_token.h"

#include "engine/content/content.h"
#include "game/foundation/animators/anim_rules.h"
#include "game/heroes/upgrades/hero_upgrade_definition.h"
#include "game/input/menus/ui_navigable.h"
#include "game/menus/upgrades/super_upgrade_menu.h"
#include "game/render/canvas/masked_sprite.h"
#include "game/uikit/animators/coin_graphic.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "UI/Upgrade/Hover"}};
}  // namespace

namespace skerwind::upgrades {

const SoundEventReference UpgradeToken::focusAudio = "UI/Upgrade/Hover";

DECLARE(UpgradeToken) {}

void UpgradeToken::OnInitialize() {
  if (coin) coin->MaybeInitialize();
  // A missing picture reads as 1 and swallows writes, so the animator exists either way and
  // SetAvailable needs no check.
  saturationAnim = TargetAnimator<float>::Create(
      {this, [this] { return maskedSprite ? maskedSprite->saturation() : 1.0f; }},
      {this,
       [this](float s) {
         if (maskedSprite) maskedSprite->saturation(s);
       }},
      stateRoot, LerpTowards::Standard(), "saturation");
  yAnim = MakeSpriteHop();
  bouncy = AgentState::Create("bouncy", stateRoot);
  bouncy->OnUpdate.Add(this, &Self::Bounce);
  // A token waiting in the pool must not keep pointing at the slot it last filled.
  onReturnToPool.Add(this, [this] { slot = nullptr; });
}

void UpgradeToken::Bounce() {
  const bool coinShown = coin && coin->visible && coin->visible->IsActive();
  // Without a visible coin the hop is twice as high: a pulse of 0.5 gives a target of 0.5 with the
  // coin and 1 without it.
  yAnim->SetTargetOrCurrent(CoinGraphic::pulse() * (coinShown ? 1 : 2));
}

Ref<UpgradeToken> UpgradeToken::Setup(Ref<SuperUpgradeMenu> owner,
                                      Ref<HeroUpgradeDefinition> definition, int atLevel) {
  MaybeInitialize();
  // A null owner keeps the menu from an earlier Setup.
  if (owner) menu = owner;
  upgradeDef = definition;
  _level = atLevel;
  isConsumable = definition && definition->TypeEnum() == HeroUpgradeTypeEnum::Consumable;
  // An Item counts only at level 0, while a Consumable counts at any level.
  isItem = (atLevel == 0 && definition && definition->TypeEnum() == HeroUpgradeTypeEnum::Item) ||
           isConsumable;
  if (maskedSprite && definition) maskedSprite->Set(*definition, atLevel);
  if (coin && definition) coin->number(definition->GetLevelCost(atLevel));
  if (const Ref<UINavigable> own = navigable()) own->SetFocusAudio(focusAudio);
  return this;
}

void UpgradeToken::SetAvailable(bool available) {
  if (coin) {
    // The coin's two states are used right below, so it has to be initialized by now.
    coin->MaybeInitialize();
    coin->bouncy->SetActive(available);
    coin->unaffordable->SetActive(!available);
  }
  bouncy->SetActive(available);
  saturationAnim->SetTarget(available ? 1 : kUnavailableSaturation);
}

void UpgradeToken::OnClicked() {
  if (menu) menu->OnClicked(Ref<UpgradeToken>(this));
}

void UpgradeToken::OnConsumedNavigation(Vec2 direction) {
  if (menu) menu->OnConsumedNavigation(Ref<UpgradeToken>(this), direction);
}

}  // namespace skerwind::upgrades
