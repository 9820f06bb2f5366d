// What the player acts on once the upgrade screen stands: the selection and the focused hero, the
// slots and upgrades laid out for that hero, the panel, the buy button, the purchase, the pad's
// navigation between tokens and the strip's drag.

#include <cmath>

#include "engine/canvas/canvas_group.h"
#include "engine/canvas/text/localize.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "game/foundation/audio/sound_id.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/heroes/hero_definition.h"
#include "game/heroes/hero_voice.h"
#include "game/heroes/upgrades/hero_upgrade_definition.h"
#include "game/heroes/upgrades/serializable_hero_upgrade.h"
#include "game/input/menus/ui_navigable.h"
#include "game/menus/upgrades/selectable_info.h"
#include "game/menus/upgrades/slot_token.h"
#include "game/menus/upgrades/super_upgrade_menu.h"
#include "game/menus/upgrades/upgrade_curve.h"
#include "game/menus/upgrades/upgrade_token.h"
#include "game/menus/upgrades/upgrades_proxy.h"
#include "game/platform/core/base_platform_manager.h"
#include "game/platform/lights/squad_light.h"
#include "game/profile/profile.h"
#include "game/profile/records/meta_inventory.h"
#include "game/profile/records/user_save.h"
#include "game/uikit/animators/coin_graphic.h"
#include "game/uikit/scrollgrid/scroll_grid_item.h"

namespace skerwind {

// Selection
// ----------------------------------------------------------------------------------------

Ref<PortraitToken> SuperUpgradeMenu::selectedPortrait() const {
  // An empty selection and a selection of another kind both come back empty, so callers test the
  // result and need no separate check of the kind.
  return _selected ? _selected.As<PortraitToken>() : Ref<PortraitToken>();
}

Ref<SlotToken> SuperUpgradeMenu::selectedSlot() const {
  return _selected ? _selected.As<SlotToken>() : Ref<SlotToken>();
}

Ref<SuperUpgradeMenu::Token> SuperUpgradeMenu::selectedUpgradeToken() const {
  return _selected ? _selected.As<Token>() : Ref<Token>();
}

// Moves the one selection shared by portraits, slots and upgrades. `_selected` is replaced before
// focus, panel and sound are touched, so a nested call with the same token returns at the first
// line. A null value clears the mark and refreshes the button, but leaves the focus and the panel
// as they were.
void SuperUpgradeMenu::selected(Ref<SelectableToken> value) {
  if (value == _selected) return;
  const Ref<SelectableToken> previous = _selected;
  if (previous) previous->selectedState->SetActive(false);
  _selected = value;
  if (value) {
    FocusOn(value->navigable());
    value->selectedState->SetActive(true);
    if (const Ref<ScrollGridItem> item = value->scrollItem()) item->MaybeSetFocus();
    UpdateInfo();
  }
  // This reads the new selection, while `previous` tells whether the player came from another
  // portrait.
  if (const Ref<PortraitToken> portrait = selectedPortrait())
    PlayPortraitSound(*portrait, previous && previous.As<PortraitToken>());
  // Runs for null too: with no upgrade selected, UpdateButton hides the button.
  UpdateButton();
}

void SuperUpgradeMenu::PlayPortraitSound(const PortraitToken& portrait, bool afterPortrait) {
  const float now = Time::UnscaledNow();
  // The time is stamped on each call, not only when a voice plays. A run of portrait changes, each
  // within the interval of the one before, therefore keeps the short switch sound however long the
  // run lasts.
  const bool quick = now - timeOfLastHeroSelectSound < kHeroSoundInterval;
  timeOfLastHeroSelectSound = now;
  const std::shared_ptr<HeroDefinition>& hero = portrait.heroDef();
  if (quick && afterPortrait) {
    SoundWrapper::PostEvent(switchHeroAudioId);
  } else if (hero && hero->Alive()) {
    // A living hero without a voice stays silent. The sound below is left for dead heroes and for
    // portraits that have no hero.
    if (hero->voice) SoundWrapper::PostEvent(hero->voice->portraitSelectAudio);
  } else {
    SoundWrapper::PostEvent(deadHeroAudioId);
  }
}

void SuperUpgradeMenu::UpdateButton() {
  if (!buttonState) return;
  const Ref<Token> token = selectedUpgradeToken();
  // Without a hero in focus nothing can be bought: the strip is being dragged to another hero.
  if (!token || !token->upgradeDef || !_focusedPortrait || !_focusedPortrait->heroDef()) {
    buttonState->SetActive(false);
    return;
  }
  const HeroDefinition& hero = *_focusedPortrait->heroDef();
  const HeroUpgradeDefinition& def = *token->upgradeDef;
  const int cost = hero.GetUpgradeCost(def, token->level());
  const bool discounted = hero.IsDiscounted(def);
  // Coins equal to the price are enough: a bank of 10 covers a cost of 10 but not 11. Where
  // upgrading is not allowed nothing counts as affordable, and the bank is not even asked.
  const bool affordable = IsUpgradingAllowed() && proxy->coinBank() >= cost;
  // Only item tokens are tested here, because they stay on show when the hero changes. Other
  // tokens are hidden by ClearUpgradeGrid and shown again by SetupSlot only if the hero can take
  // them.
  const bool unusable = token->isItem && !def.AvailableFor(hero, token->level());
  if (buttonLoc)
    buttonLoc->SetTerm(token->isConsumable ? consumeTerm : token->isItem ? eqiupTerm : buyTerm);
  // An item the hero cannot use hides the button, while a price out of reach only disables it
  // below. With a cost of 5 and a bank of 3 the player still sees the button and the price.
  buttonState->SetActive(!unusable && IsUpgradingAllowed());
  if (buttonCoin) {
    buttonCoin->number(cost);
    buttonCoin->SetAffordable(affordable);
    buttonCoin->discount->SetActive(discounted);
  }
  if (buttonClickable) buttonClickable->SetDisabled(!affordable || unusable);
}

// Focus
// --------------------------------------------------------------------------------------------

void SuperUpgradeMenu::focusedPortrait(Ref<PortraitToken> value) {
  if (value == _focusedPortrait) return;
  if (_focusedPortrait) {
    // The old hero's slots begin their removal and the members are emptied, so that SetupSlot
    // draws new slots from the pools. A slot left here would only be refreshed and would still
    // belong to the previous portrait.
    for (const Ref<SlotToken>& slot : {skillSlot, itemSlot, classSlot})
      if (slot) slot->StartRemove();
    itemSlot = classSlot = skillSlot = nullptr;
  }
  _focusedPortrait = value;
  // No hero in focus is a normal state, which OnDragging brings about. The lists are emptied so
  // that navigation and GetTokenClosestTo no longer offer what belonged to the last hero.
  if (!value) {
    ClearUpgradeGrid();
    activeSlots.clear();
    activeUpgradeTokens.clear();
    UpdateButton();
    return;
  }
  if (portraitGrid && value->scrollItem()) portraitGrid->SetFocus(value->scrollItem());
  if (value->heroDef()) bannerColorAnim->SetTarget(value->heroDef()->GetColor());
  UpdateFocusedHero();
}

// Lays out everything for the focused hero from nothing. It runs on a change of focus and again
// after a purchase; in the second case the slots are kept and refreshed, and only the tokens are
// dealt out anew.
void SuperUpgradeMenu::UpdateFocusedHero() {
  const Ref<PortraitToken> portrait = _focusedPortrait;
  // This must come before the slots are set up: SetupSlot adds only tokens that sit on no grid,
  // and shows only those it accepts, so leftovers of the last layout have to be off the grid and
  // hidden.
  ClearUpgradeGrid();
  activeSlots.clear();
  activeUpgradeTokens.clear();
  if (!portrait || !portrait->heroDef()) return;
  itemSlot = SetupSlot(portrait, itemSlot, HeroUpgradeTypeEnum::Item);
  classSlot = SetupSlot(portrait, classSlot, HeroUpgradeTypeEnum::Class);
  // The skill slot needs a class upgrade. Since Purchase ends in this method, a hero who has just
  // gained one gets the skill slot in the same pass.
  if (portrait->heroDef()->classUpgrade)
    skillSlot = SetupSlot(portrait, skillSlot, HeroUpgradeTypeEnum::Skill);
  // The rebuild may have hidden the selected upgrade, for instance because the new hero cannot
  // take it. The selection then falls back to the hero, so that it does not rest on a token out of
  // sight.
  if (const Ref<Token> token = selectedUpgradeToken(); token && !token->IsVisible())
    selected(portrait);
  if (squadLight) {
    squadLight->SetActive(true);
    squadLight->SetSquadColour(portrait->heroDef()->GetColor());
  }
  UpdateButton();
}

Ref<SlotToken> SuperUpgradeMenu::SetupSlot(Ref<PortraitToken> portrait, Ref<SlotToken> slot,
                                           HeroUpgradeTypeEnum type) {
  // A slot that already exists belongs to this same hero, because focusedPortrait empties the
  // members when the hero changes.
  if (slot) {
    slot->UpdateUpgrade();
  } else {
    const auto pool = slotPools.find(type);
    // Without a ready pool the hero goes without this slot, and no token is shown on its behalf.
    if (pool == slotPools.end() || !pool->second.IsInitialized()) return nullptr;
    slot = pool->second.GetInstance();
    slot->Setup(this, portrait);
  }
  activeSlots.push_back(slot);
  // A reused slot still lists the tokens of the previous pass, which may have been bought since.
  slot->avaliableUpgradeTokens.clear();
  const HeroDefinition& hero = *portrait->heroDef();
  for (const Ref<Token>& token : upgradeTokens) {
    const Ref<HeroUpgradeDefinition> def = token->upgradeDef;
    if (!def || !def->upgradeType || !slot->Accepts(*def->upgradeType)) continue;
    if (!def->AvailableFor(hero, token->level()) || !IsUpgradingAllowed()) continue;
    token->visibleState->SetActive(true);
    // If two slots accept one token, both list it, but `slot` keeps the later of them in the order
    // item, class, skill. That is the slot Purchase selects afterwards.
    token->slot = slot;
    // Item tokens stay visible between passes and may still have their curve to this slot. Without
    // this test another pass for the same hero would lay a second curve over the first.
    const bool linked = std::ranges::any_of(
        token->curves, [&](const Ref<UpgradeCurve>& curve) { return curve->slot() == slot; });
    // A token that the slot accepts although its own type differs is offered by the slot but gets
    // no curve.
    if (slot->typeEnum() == def->TypeEnum() && !linked && curvePool.IsInitialized())
      curvePool.GetInstance()->Setup(token, slot);
    const int cost = hero.GetUpgradeCost(*def, token->level());
    if (token->coin) {
      token->coin->number(cost);
      token->coin->discount->SetActive(hero.IsDiscounted(*def));
    }
    // The price affects only availability, not visibility: an upgrade the hero may take is shown
    // even when the bank falls short.
    token->SetAvailable(proxy->coinBank() >= cost && IsUpgradingAllowed());
    // Only tokens placed on the grid here enter `activeUpgradeTokens`, the list the pad moves
    // through. The grid test keeps a token already placed for one slot from being added again for
    // the next; item tokens are tracked in `activeItemTokens` instead.
    if (const Ref<ScrollGridItem> item = token->scrollItem();
        item && !item->Grid() && !token->isItem && upgradeGrid) {
      activeUpgradeTokens.push_back(token);
      upgradeGrid->AddItem(item);
    }
    slot->avaliableUpgradeTokens.push_back(token);
  }
  return slot;
}

void SuperUpgradeMenu::ClearUpgradeGrid() {
  if (upgradeGrid) upgradeGrid->Clear();
  for (const Ref<Token>& token : upgradeTokens) {
    // Applies to item tokens as well, so each token counts as unavailable until SetupSlot finds it
    // a slot for the current hero.
    token->SetAvailable(false);
    // Item tokens keep their place on the item grid, but not their hold on the last hero's slot:
    // a pooled slot that is gone must not be reached from them.
    token->slot = nullptr;
    if (token->isItem || !token->IsVisible()) continue;
    if (const Ref<ScrollGridItem> item = token->scrollItem()) item->Uproot();
    token->visibleState->SetActive(false);
  }
}

// The panel ---------------------------------------------------------------------------------------

void SuperUpgradeMenu::UpdateInfo() {
  // The old panel is hidden before the check for a raised menu, so a lowered menu shows none.
  if (selectedInfo) selectedInfo->sceneObject->SetActive(false);
  if (!IsRaised()) return;
  // The old panel is the fallback: when the selection has nothing to describe, or its panel is
  // missing, the last one is shown again.
  Ref<SelectableInfo> chosen = selectedInfo;
  if (const Ref<PortraitToken> portrait = selectedPortrait(); portrait && portrait->heroDef()) {
    if (heroInfo) chosen = heroInfo->Setup(*portrait->heroDef());
  } else if (const Ref<Token> token = selectedUpgradeToken(); token && token->upgradeDef) {
    if (upgradeInfo) chosen = upgradeInfo->Setup(*token->upgradeDef, token->level(), true);
  } else if (const Ref<SlotToken> slot = selectedSlot()) {
    const std::shared_ptr<SerializableHeroUpgrade> held = slot->heroUpgrade();
    // A filled slot describes the upgrade it holds, at the level it holds it. An empty one
    // describes the type of upgrade that would fit.
    if (held && held->definition && upgradeInfo) {
      chosen = upgradeInfo->Setup(*held->definition, held->level, false);
    } else if (slot->upgradeType() && emptySlotInfo) {
      chosen = emptySlotInfo->Setup(*slot->upgradeType());
    }
  }
  selectedInfo = chosen;
  if (!selectedInfo) return;
  selectedInfo->transform->SetLocalPosition(Vec3(0));
  selectedInfo->sceneObject->SetActive(true);
  selectedInfo->MaybeInitialize();
}

// Taps
// ---------------------------------------------------------------------------------------------

void SuperUpgradeMenu::OnClicked(Ref<PortraitToken> portrait) {
  // In a menu that is not raised the tap goes to SetUpAndSelect, and the selection below is
  // skipped.
  if (!IsRaised()) {
    SetUpAndSelect(portrait);
    return;
  }
  if (portrait == selectedPortrait()) return;
  // Selecting first takes the selection off any upgrade of the old hero before focusedPortrait
  // rebuilds the layout. If the hero is already in focus, as when coming back from one of its
  // slots, the second call does nothing.
  selected(portrait);
  focusedPortrait(portrait);
}

void SuperUpgradeMenu::OnClicked(Ref<SlotToken> slot) {
  // The first tap selects the slot and a second one jumps to the first upgrade it offers. With
  // nothing on offer the second tap has no effect.
  if (slot != selectedSlot()) {
    selected(slot);
  } else if (!slot->avaliableUpgradeTokens.empty()) {
    selected(slot->avaliableUpgradeTokens.front());
  }
}

void SuperUpgradeMenu::OnClicked(Ref<Token> token) {
  // The first tap selects and a second tap on the same token buys.
  if (token != selectedUpgradeToken()) {
    selected(token);
  } else {
    Purchase();
  }
}

void SuperUpgradeMenu::OnButtonClicked() {
  // Purchase makes its own checks as well, because a second tap on a token reaches it without
  // passing through here.
  if (ButtonOffered()) Purchase();
}

void SuperUpgradeMenu::Purchase() {
  const Ref<Token> token = selectedUpgradeToken();
  const Ref<PortraitToken> portrait = _focusedPortrait;
  // While the strip is dragged no hero is in focus, and nothing is bought for nobody.
  if (!token || !token->upgradeDef || !portrait || !portrait->heroDef() || !proxy) {
    SoundWrapper::PostEvent(SoundID::uiError);
    return;
  }
  HeroDefinition& hero = *portrait->heroDef();
  // The definition and the level are kept apart from the token, since both are still needed after
  // an item token has begun its removal and left the lists.
  const Ref<HeroUpgradeDefinition> def = token->upgradeDef;
  const int level = token->level();
  if (!def->AvailableFor(hero, level) || !IsUpgradingAllowed()) {
    SoundWrapper::PostEvent(SoundID::uiError);
    return;
  }
  // TryPurchase works on this local copy. The proxy's bank is written only after success, so a
  // refused purchase leaves the coins alone.
  int bank = proxy->coinBank();
  if (!hero.TryPurchase(*def, level, bank)) {
    SoundWrapper::PostEvent(insufficientFundsAudioId);
    return;
  }
  proxy->coinBank(bank);
  UpdateCoinBank();
  if (Profile::userSave) Profile::userSave->inventory->Add(def, level, false);
  if (BasePlatformManager* platform = BasePlatformManager::Instance())
    platform->UnlockAchievement("ACHIEVEMENT_READY_FOR_BATTLE");
  portrait->RefreshVisuals();
  // The slot must be read before UpdateFocusedHero, whose ClearUpgradeGrid empties `token->slot`.
  // Selecting it also moves the selection off a token that may be about to vanish.
  if (const Ref<SlotToken> slot = token->slot) {
    selected(slot);
    slot->PlayFlair();
  } else {
    selected(nullptr);
  }
  if (token->isItem) {
    token->StartRemove();
    if (itemSlot) {
      // A copy is walked because returning a curve leads to Unbind, which erases the curve from
      // the slot's own vector. UpdateFocusedHero then draws curves anew for the items that can
      // still be used.
      const std::vector<Ref<UpgradeCurve>> curves = itemSlot->curves;
      for (auto curve = curves.rbegin(); curve != curves.rend(); ++curve) (*curve)->ReturnToPool();
    }
    // The item has to leave these lists before UpdateFocusedHero runs, or SetupSlot would offer it
    // again.
    std::erase(upgradeTokens, token);
    std::erase(activeItemTokens, token);
    proxy->RemoveFromInventory(*def);
  }
  UpdateFocusedHero();
  proxy->OnUpgradePurchased();
  SoundWrapper::PostEvent(def->UiPurchaseAudioId());
  SoundWrapper::PostEvent(purchaseFlairAudioId);
}

void SuperUpgradeMenu::StartRemoveToken(Ref<Token> token, std::vector<Ref<Token>>& list) {
  // The token is passed by value: a reference to an element of `list` would name something else
  // once the erase had shifted the vector.
  std::erase(list, token);
  token->StartRemove();
}

// Compares squared distances in the plane, which order the same way as true ones: a token 3 across
// and 4 up scores 25. On a tie the token offered earlier stays. The result is empty when nothing
// is laid out.
Ref<SelectableToken> SuperUpgradeMenu::GetTokenClosestTo(Vec2 position) const {
  Ref<SelectableToken> best;
  float bestDistance = 0;
  const auto offer = [&](const Ref<SelectableToken>& token) {
    if (!token) return;
    const Vec3 p = token->transform->Position();
    const Vec2 d = Vec2(p.x, p.y) - position;
    const float distance = Dot(d, d);
    // `bestDistance` starts at 0, which no distance could beat, so the first token is taken
    // without comparing.
    if (!best || distance < bestDistance) {
      best = token;
      bestDistance = distance;
    }
  };
  for (const Ref<Token>& token : activeUpgradeTokens) offer(token);
  for (const Ref<SlotToken>& slot : activeSlots) offer(slot);
  for (const Ref<Token>& token : activeItemTokens) offer(token);
  offer(_focusedPortrait);
  return best;
}

// The pad
// --------------------------------------------------------------------------------------------

void SuperUpgradeMenu::CompareNavigation(Ref<SelectableToken> candidate, Vec3 origin,
                                         Vec2 direction, Ref<SelectableToken>& best,
                                         float& bestScore) {
  if (!candidate) return;
  const Vec3 p = candidate->transform->Position();
  const Vec2 v(p.x - origin.x, p.y - origin.y);
  const float length = Length(v);
  // Leaves out the origin itself and anything exactly on top of it, and keeps the divisions from
  // meeting zero.
  if (length <= 0) return;
  const float cosine = Dot(v / length, direction);
  // Favours what is both near and well aligned. For a push to the right, a token at (2, 0) scores
  // 1 / 2 = 0.5, one at (4, 0) scores 0.25, and one at (3, 4) scores 0.6 / 5 = 0.12. `direction`
  // must have length 1, which NavigateFrom sees to.
  const float score = cosine / length;
  if (cosine >= kNavigationCone && score > bestScore) {
    best = candidate;
    bestScore = score;
  }
}

namespace {

// The frame shared by the three handlers below. `offer` may compare several groups, which all
// compete for the same best score. That score starts at 0, so a token at right angles or behind
// cannot win; if none wins, the selection stays and the error sound plays.
template <class Candidates>
void NavigateFrom(SuperUpgradeMenu& menu, Ref<SelectableToken> origin, Vec2 direction,
                  Candidates offer) {
  const Vec2 d = Normalized(direction);
  const Vec3 p = origin->transform->Position();
  Ref<SelectableToken> best;
  float bestScore = 0;
  offer(p, d, best, bestScore);
  if (best) {
    menu.selected(best);
  } else {
    SoundWrapper::PostEvent(SoundID::uiError);
  }
}

}  // namespace

void SuperUpgradeMenu::OnConsumedNavigation(Ref<PortraitToken> portrait, Vec2 direction) {
  NavigateFrom(*this, portrait, direction,
               [&](Vec3 p, Vec2 d, Ref<SelectableToken>& best, float& score) {
                 CompareNavigationList(availablePortraits, portrait, p, d, best, score);
                 for (const Ref<SlotToken>& slot : activeSlots)
                   CompareNavigation(slot, p, d, best, score);
               });
}

void SuperUpgradeMenu::OnConsumedNavigation(Ref<SlotToken> slot, Vec2 direction) {
  NavigateFrom(*this, slot, direction,
               [&](Vec3 p, Vec2 d, Ref<SelectableToken>& best, float& score) {
                 CompareNavigation(_focusedPortrait, p, d, best, score);
                 CompareNavigationList(activeSlots, slot, p, d, best, score);
                 for (const Ref<Token>& token : activeItemTokens)
                   CompareNavigation(token, p, d, best, score);
                 for (const Ref<Token>& token : activeUpgradeTokens)
                   CompareNavigation(token, p, d, best, score);
               });
}

void SuperUpgradeMenu::OnConsumedNavigation(Ref<Token> token, Vec2 direction) {
  NavigateFrom(*this, token, direction,
               [&](Vec3 p, Vec2 d, Ref<SelectableToken>& best, float& score) {
                 // `slot` is empty for an item the hero cannot use, and CompareNavigation passes
                 // over an empty candidate.
                 CompareNavigation(token->slot, p, d, best, score);
                 CompareNavigationList(token->isItem ? activeItemTokens : activeUpgradeTokens,
                                       token, p, d, best, score);
                 // The other slots compete only on a diagonal push, or when nothing has been found
                 // so far. A push along (1, 0) that finds a neighbouring token thus stays among
                 // the tokens, even if some slot would score higher.
                 if ((d.x != 0 && d.y != 0) || !best)
                   for (const Ref<SlotToken>& slot : activeSlots)
                     CompareNavigation(slot, p, d, best, score);
               });
}

// The strip
// ----------------------------------------------------------------------------------------

Ref<PortraitToken> SuperUpgradeMenu::GetCenterPortrait(int offset) const {
  // Callers must expect an empty result: there may be no grid, no item at the centre, or no
  // portrait on that item.
  if (!portraitGrid) return nullptr;
  const Ref<ScrollGridItem> item = portraitGrid->GetCenterItem(offset);
  return item ? item->GetComponent<PortraitToken>() : Ref<PortraitToken>();
}

void SuperUpgradeMenu::SetCenter(int offset) {
  if (IsRaised()) {
    const Ref<PortraitToken> centre = GetCenterPortrait(offset);
    focusedPortrait(centre);
    selected(centre);
    // Needed even though focusedPortrait sets the colour, because that method returns early for an
    // unchanged hero and OnDragging may have moved the banner to a blend.
    if (centre && centre->heroDef()) bannerColorAnim->SetTarget(centre->heroDef()->GetColor());
    return;
  }
  const Ref<PortraitToken> portrait = selectedPortrait();
  if (!portrait || !portraitGrid || availablePortraits.empty()) return;
  const auto at = std::ranges::find(availablePortraits, portrait);
  if (at == availablePortraits.end()) return;
  const int i = static_cast<int>(at - availablePortraits.begin());
  // While the menu is lowered, the selection is only pulled back into the visible window. With a
  // window of 2 to 6 and an offset of 1, the bounds are 1 and 5: portrait 0 gives way to 1,
  // portrait 7 to 5, and portrait 3 stays.
  const int low = portraitGrid->WindowMin() - offset;
  const int high = portraitGrid->WindowMax() - offset;
  const int last = static_cast<int>(availablePortraits.size()) - 1;
  if (i < low) selected(availablePortraits[std::clamp(low, 0, last)]);
  if (i > high) selected(availablePortraits[std::clamp(high, 0, last)]);
}

void SuperUpgradeMenu::OnDragging(float dragOffset) {
  if (!portraitGrid || availablePortraits.empty()) return;
  const Ref<PortraitToken> centre = GetCenterPortrait(RoundToInt(dragOffset));
  const int n = static_cast<int>(availablePortraits.size());
  // A fractional place in the list, used to blend two heroes' colours. With WindowMin 3 and a drag
  // of 0.25 it is 2.75, so the banner is three quarters of the way from hero 2 to hero 3. Past
  // either end both indices clamp to the same hero and the colour holds still.
  const float f = static_cast<float>(portraitGrid->WindowMin()) - dragOffset;
  const Ref<PortraitToken> a = availablePortraits[std::clamp(FloorToInt(f), 0, n - 1)];
  const Ref<PortraitToken> b = availablePortraits[std::clamp(CeilToInt(f), 0, n - 1)];
  if (a->heroDef() && b->heroDef()) {
    const float t = f - std::floor(f);
    bannerColorAnim->SetTargetOrCurrent(
        Lerp(a->heroDef()->GetColor(), b->heroDef()->GetColor(), t));
  }
  // The selection follows the centre only if it was on a portrait. The focus is dropped as soon as
  // another portrait reaches the centre, which removes the slots and hides the button until a hero
  // is focused again.
  if (selectedPortrait()) selected(centre);
  if (centre != _focusedPortrait) focusedPortrait(nullptr);
}

}  // namespace skerwind
