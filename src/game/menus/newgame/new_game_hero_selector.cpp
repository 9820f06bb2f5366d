/*
 * Runs one of a pair of hero cards: it builds a random starting hero, feeds carousel picks into it
 * and hands it over when a campaign starts. Init links the card to its twin and must come first.
 * MaybeSetupHeroes then fills the card while needsReset is set, and OnParentMenuOpened and
 * OnParentMenuClosed bracket the time in which the card watches its twin's picks. ExtractHero
 * gives the hero away and sets needsReset again, which restarts the cycle.
 */
#include "game/menus/newgame/new_game_hero_selector.h"

#include "engine/content/content.h"
#include "engine/core/reflect.h"
#include "game/foundation/audio/sound_id.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/heroes/generation/hero_customizer.h"
#include "game/heroes/generation/hero_generator_ui.h"
#include "game/heroes/hero_definition.h"
#include "game/input/input_helpers.h"
#include "game/input/menus/ui_navigable.h"
#include "game/input/menus/ui_pointer_receiver.h"
#include "game/menus/newgame/new_game_animators.h"
#include "game/menus/newgame/new_game_options_popup.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "UI/Menu/UpgradeSwitchCharacter"}};
}  // namespace

namespace skerwind {

DECLARE(NewGameHeroSelector) {
  FIELDS(heroCustomizer, traitCarousel, itemCarousel);
  OPERATIONS(HandleTabLeft, HandleTabRight);
}

void NewGameHeroSelector::Init(Ref<NewGameOptionsPopup> root, Ref<NewGameHeroSelector> otherCard,
                               int index) {
  rootMenu = root;
  other = otherCard;
  idx = index;
  if (heroCustomizer) heroCustomizer->Init(false);
  if (traitCarousel) traitCarousel->Initialize("");
  if (itemCarousel) itemCarousel->Initialize("");

  for (const Ref<NewGameTabAnimator>& tab :
       GetComponentsInChildren<NewGameTabAnimator>(Inactive::Include))
    tab->Init(this);
  for (const Ref<UpgradeCarouselDashAnimator>& dash :
       GetComponentsInChildren<UpgradeCarouselDashAnimator>(Inactive::Include))
    dash->Init();

  if (itemCarousel) itemCarousel->onSelectedUpgradeChanged.Add(this, &Self::UpdateItem);
  if (traitCarousel) traitCarousel->onSelectedUpgradeChanged.Add(this, &Self::UpdateTrait);
  InputHelpers::onControllerTypeChanged.Add(this, &Self::OnControllerTypeChanged);

  _pointerHover = false;
  if (const Ref<UIPointerReceiver> pointer = GetComponent<UIPointerReceiver>()) {
    pointer->onStateChanged.Add(this, [this](UIPointerReceiver::State state) {
      const bool hover = state != UIPointerReceiver::State::None;
      // Every state but None counts as hovering, so a change between two such states ends here and
      // listeners hear only of real changes.
      if (hover == _pointerHover) return;
      _pointerHover = hover;
      onHoverChanged(hover);
    });
  }

  if (itemCarousel)
    itemCarousel->forceOtherToChange = {
        this, [this](UpgradeCarousel::Upgrade u, bool snap) { return ForceOther(true, u, snap); }};
  if (traitCarousel)
    traitCarousel->forceOtherToChange = {
        this, [this](UpgradeCarousel::Upgrade u, bool snap) { return ForceOther(false, u, snap); }};
}

bool NewGameHeroSelector::ForceOther(bool item, UpgradeCarousel::Upgrade upgrade, bool snap) {
  if (!other) return false;
  const Ref<UpgradeCarousel> carousel = item ? other->itemCarousel : other->traitCarousel;
  // The flash follows an accepted value; a refusal, like a missing card or carousel, returns false
  // with no flash.
  if (!carousel || !carousel->SetValue(upgrade, snap)) return false;
  carousel->Flash(kSwapFlash);
  return true;
}

// Once a hero is built the card ignores new seeds until ExtractHero sets needsReset, so the popup
// can call this as often as it likes.
void NewGameHeroSelector::MaybeSetupHeroes(int seed, const Upgrades& startingTraits,
                                           const Upgrades& startingItems) {
  if (!needsReset || !heroCustomizer) return;
  if (!monoHero && HeroGeneratorUI::instance)
    monoHero = HeroGeneratorUI::instance->GetStartingMonoHero();
  heroCustomizer->Setup(seed, idx, monoHero);
  // The twin learns of this card's hero right after Setup. The popup sets up card 0 first, so card
  // 1's customizer has been told of card 0's hero before its own Setup runs.
  if (other && other->heroCustomizer) other->heroCustomizer->SetOtherHero(heroCustomizer->heroDef);
  if (itemCarousel) {
    // The twin's pick is barred before the random draw, so that the draw can take it into account.
    // Card 0 draws first, and card 1 then bars what card 0 holds.
    SetUp(*itemCarousel, startingItems, true, other ? other->itemCarousel : nullptr);
    itemCarousel->SetRandom(true);
  }
  if (traitCarousel) {
    SetUp(*traitCarousel, startingTraits, true, other ? other->traitCarousel : nullptr);
    traitCarousel->SetRandom(true);
  }
  heroCustomizer->Generate(false);
  needsReset = false;
}

void NewGameHeroSelector::SetUp(UpgradeCarousel& carousel, const Upgrades& list, bool reset,
                                const Ref<UpgradeCarousel>& othersCarousel) {
  carousel.Setup(list, reset);
  carousel.SetUnavailableUpgrade(othersCarousel ? othersCarousel->selectedUpgrade() : nullptr);
}

void NewGameHeroSelector::OnParentMenuOpened(const Upgrades& startingTraits,
                                             const Upgrades& startingItems) {
  // After MaybeSetupHeroes has built a hero the flag is false, so the lists are handed over again
  // without asking for a reset.
  if (itemCarousel)
    SetUp(*itemCarousel, startingItems, needsReset, other ? other->itemCarousel : nullptr);
  if (traitCarousel)
    SetUp(*traitCarousel, startingTraits, needsReset, other ? other->traitCarousel : nullptr);
  if (other) {
    if (other->itemCarousel && itemCarousel) {
      // The action is kept in a member because OnParentMenuClosed must hand the same one to
      // Remove. While it is attached, a new pick on the twin moves the barred entry here.
      followOtherItem = {
          this, [this](UpgradeCarousel::Upgrade u) { itemCarousel->SetUnavailableUpgrade(u); }};
      other->itemCarousel->onSelectedUpgradeChanged.Add(followOtherItem);
    }
    if (other->traitCarousel && traitCarousel) {
      followOtherTrait = {
          this, [this](UpgradeCarousel::Upgrade u) { traitCarousel->SetUnavailableUpgrade(u); }};
      other->traitCarousel->onSelectedUpgradeChanged.Add(followOtherTrait);
    }
  }
  // Dropping the focus and the memory of it makes GetDefaultNavigable start from the hero itself
  // on the next visit.
  FocusOn(nullptr);
  ResetLastNavigable();
  onParentOpened();
}

void NewGameHeroSelector::OnParentMenuClosed() {
  if (other && other->itemCarousel && followOtherItem)
    other->itemCarousel->onSelectedUpgradeChanged.Remove(followOtherItem);
  if (other && other->traitCarousel && followOtherTrait)
    other->traitCarousel->onSelectedUpgradeChanged.Remove(followOtherTrait);
  followOtherItem = {};
  followOtherTrait = {};
  onParentClosed();
}

Shared<HeroDefinition> NewGameHeroSelector::ExtractHero(Ref<HeroUpgradeDefinition>& trait,
                                                        Ref<HeroUpgradeDefinition>& item) {
  needsReset = true;
  // The twin is told to forget this hero before it leaves the card for the campaign.
  if (other && other->heroCustomizer) other->heroCustomizer->SetOtherHero(nullptr);
  return heroCustomizer ? heroCustomizer->ExtractHero(trait, item) : nullptr;
}

void NewGameHeroSelector::OpenMenu() {
  UIMenu::OpenMenu();
  if (heroCustomizer) SoundWrapper::PostEvent(heroCustomizer->heroSelectAudio());
  SoundWrapper::PostEvent(focusCardAudio);
}

void NewGameHeroSelector::HandleTab(bool isRightTab) {
  // The left card's settings lie to its right, the right card's to its left.
  const bool towardsSettings = (idx == 0) == isRightTab;
  // On card 0 the right tab gives true == true, and on card 1 the left tab gives false == false:
  // both lead to the settings, so the card just closes. The opposite tabs open the twin.
  if (towardsSettings) {
    CloseMenu();
    SoundWrapper::PostEvent(focusCardAudio);
    return;
  }
  if (other) other->OpenMenu();
  CloseMenu();
}

bool NewGameHeroSelector::HandleBackButton() {
  if (rootMenu) rootMenu->CloseMenu();
  SoundWrapper::PostEvent(SoundID::uiBack);
  return true;
}

Ref<IUINavigable> NewGameHeroSelector::GetDefaultNavigable() {
  if (const Ref<IUINavigable> last = GetLastNavigable(); last && last->IsNavigable()) return last;
  if (heroCustomizer)
    if (const Ref<UINavigable> own = heroCustomizer->GetComponent<UINavigable>()) return own;
  return UIMenu::GetDefaultNavigable();
}

void NewGameHeroSelector::UpdateItem(Ref<HeroUpgradeDefinition> item) {
  if (heroCustomizer) heroCustomizer->SetItem(item);
}

void NewGameHeroSelector::UpdateTrait(Ref<HeroUpgradeDefinition> trait) {
  if (heroCustomizer) heroCustomizer->SetTrait(trait);
}

// A card is a menu of its own for the pad, so a switch to another controller closes it if it is
// open and leaves the popup alone.
void NewGameHeroSelector::OnControllerTypeChanged(ControllerType type) {
  if (type != ControllerType::Joystick && IsOpen()) CloseMenu();
}

}  // namespace skerwind
