/*
 * Runs the hero banners of the loadout screen, the upgrade icons pooled inside them and the pad
 * prompt. The owner hands a banner its hero and callbacks through Setup; later changes of hero go
 * through UpdateHero, which returns the pooled icons, redraws the hero or the empty look, rebuilds
 * the layout and then raises onHeroChanged. A pad press reaches OnConsumedNavigation, which asks
 * the cycle callback for the next hero and feeds it back into UpdateHero. The hero is held weakly,
 * so the getters give their empty answers once its record is gone.
 */
#include "game/hud/loadout/loadout_ui_list_banner.h"

#include "engine/canvas/graphics/canvas_image.h"
#include "engine/canvas/graphics/graphic.h"
#include "engine/canvas/layout/layout.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text/localize.h"
#include "engine/content/content.h"
#include "game/foundation/audio/sound_id.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/heroes/hero_definition.h"
#include "game/heroes/hero_voice.h"
#include "game/heroes/look/mono_hero.h"
#include "game/heroes/upgrades/hero_upgrade_definition.h"
#include "game/heroes/upgrades/serializable_hero_upgrade.h"
#include "game/input/input_helpers.h"
#include "game/input/menus/ui_interactable.h"
#include "game/input/menus/ui_manager.h"
#include "game/input/menus/ui_navigable.h"
#include "game/profile/profile.h"
#include "game/profile/records/user_settings.h"
#include "game/render/canvas/masked_sprite.h"
#include "game/render/canvas/ui_visibility.h"
#include "game/uikit/graphics/banner_polygon.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Text, "LOADOUT/PROMPT_REPLACE"},
    {engine::RequireContent::Kind::Text, "LOADOUT/PROMPT_ASSIGN"},
    {engine::RequireContent::Kind::Text, "LOADOUT/AVAILABLE"},
    {engine::RequireContent::Kind::Sound, "UI/InGame/UnitSelect"}};
}  // namespace

namespace skerwind {

DECLARE(LoadoutUIUpgradeIcon) { FIELDS(maskedSprite); }

void LoadoutUIUpgradeIcon::Setup(const HeroUpgradeDefinition& upgrade, int level) {
  // A found sprite is kept for later calls; a failed lookup is tried again next time.
  if (!maskedSprite) maskedSprite = GetComponent<MaskedSprite>();
  if (maskedSprite) maskedSprite->Set(upgrade, level);
}

// Undoes OnReturned, which switches the object off while the icon waits in the pool.
void LoadoutUIUpgradeIcon::OnRemoved() { sceneObject->SetActive(true); }
void LoadoutUIUpgradeIcon::OnReturned() { sceneObject->SetActive(false); }

DECLARE(LoadoutUIListBanner) {
  FIELDS(emptySlotTerm, icon, nameText, emptySlotText, fatiguedText, fatiguedIcon, traitSpacer,
         cornucopiaIcons, bannerPolygon, hitboxGraphic, rightConnector, leftConnector, closeIcon,
         selectAudio, onHeroChanged);
  OPERATIONS(HandleClick, HandleCloseClick);
}

void LoadoutUIListBanner::Setup(Hero hero, BannerAction click, CycleAction cycle,
                                BannerAction close) {
  // The callbacks are stored before UpdateHero runs, because it reads cycleAction to set the hit
  // box and its listeners may ask which actions the banner has.
  FirstSetup();
  onClick = std::move(click);
  cycleAction = std::move(cycle);
  closeAction = std::move(close);
  UpdateHero(std::move(hero));
  // Starts hidden even under the pointer; UpdateCloseIcon decides again at the clickable's next
  // state change.
  if (closeVis) closeVis->SetVisible(false, true);
}

void LoadoutUIListBanner::FirstSetup() {
  // Both Setup and UpdateHero come through here, so whichever is first does the work. Binding
  // twice would make one press cycle two heroes.
  if (std::exchange(setUp, true)) return;
  if (const Ref<UIClickable> found = clickable()) {
    found->onStateChanged.Add(this, &Self::UpdateCloseIcon);
    if (const Ref<UINavigable> navigable = found->GetComponent<UINavigable>())
      navigable->onConsumedNavigation.Add(this, &Self::OnConsumedNavigation);
  }
  if (closeIcon) closeVis = closeIcon->GetComponent<IUIVisibility>();
  // Icons that are switched off count too. With no icons at all the pool stays uninitialized, and
  // the users of the pool test for that.
  const std::vector<Ref<LoadoutUIUpgradeIcon>> icons =
      GetComponentsInChildren<LoadoutUIUpgradeIcon>(Inactive::Include);
  if (!icons.empty()) upgradeIcons.Init(icons);
}

Ref<UIClickable> LoadoutUIListBanner::clickable() {
  if (!foundClickable) foundClickable = GetComponentInChildren<UIClickable>(Inactive::Include);
  return foundClickable;
}

bool LoadoutUIListBanner::selected() {
  const Ref<UIClickable> own = clickable();
  return own && own->Selected();
}

void LoadoutUIListBanner::selected(bool value) {
  if (const Ref<UIClickable> own = clickable()) own->SetSelected(value);
}

// While empty, both connector getters give the left one, so ribbons on either side start from the
// same point.
Ref<RectTransform> LoadoutUIListBanner::CurveConnectorRight() const {
  return IsEmpty() ? leftConnector : rightConnector;
}

SoundEventReference LoadoutUIListBanner::SelectAudio() const {
  return IsEmpty() ? SoundEventReference::none : selectAudio;
}

SoundEventReference LoadoutUIListBanner::VoiceAudio() const {
  const Hero hero = heroDef();
  if (hero && hero->voice) return hero->voice->portraitSelectAudio;
  return SoundID::uiFocus;
}

void LoadoutUIListBanner::UpdateHero(Hero hero) {
  FirstSetup();
  shownHero = hero;
  // The last hero's icons must go back before ShowHero takes new ones, or they would stay on the
  // banner beside the new hero's.
  if (upgradeIcons.IsInitialized()) upgradeIcons.ReturnAll();
  if (hero) {
    ShowHero(*hero);
  } else {
    ShowEmpty();
  }
  // Runs after the parts were switched on or off, so that the layout is measured from what is now
  // shown.
  if (const Ref<RectTransform> own = GetComponent<RectTransform>()) Layout::RebuildNow(*own);
  if (const Ref<UIClickable> own = clickable()) {
    if (const Ref<IUINavigable> navigable = own->Navigable()) {
      navigable->SetFocusAudio(selectAudio);
      navigable->SetSelectAudio(SoundID::uiFocus);
    }
  }
  // An empty slot of the screen cycles with the pad; its own hit box rests, and the empty plate's
  // takes the pointer instead.
  if (hitboxGraphic) hitboxGraphic->takesHits = hero || !cycleAction;
  // Raised last, so listeners find the banner already redrawn. It also fires when the same hero is
  // set again.
  onHeroChanged();
}

void LoadoutUIListBanner::ShowHero(const HeroDefinition& hero) {
  const bool fatigued = hero.Fatigued();
  if (bannerPolygon) {
    bannerPolygon->sceneObject->SetActive(true);
    bannerPolygon->Setup(hero, fatigued);
  }
  if (nameText) {
    nameText->sceneObject->SetActive(true);
    nameText->SetTerm(hero.nameTerm);
  }
  if (emptySlotText) emptySlotText->sceneObject->SetActive(false);
  if (icon) {
    icon->sceneObject->SetActive(true);
    if (hero.monoHero) {
      icon->Set(*hero.monoHero);
    } else {
      icon->Clear();
    }
    // A fatigued hero's portrait is drawn without colour.
    icon->saturation(fatigued ? 0.0f : 1.0f);
  }
  bool hasTrait = false;
  for (const HeroDefinition::Slot& slot : hero.Upgrades()) {
    if (!slot || !slot->definition) continue;
    // A trait gets no icon here; it only asks for the spacer. This test comes before the fatigue
    // test so that a fatigued hero's trait is still found.
    if (slot->definition->TypeEnum() == HeroUpgradeTypeEnum::Trait) {
      hasTrait = true;
      continue;
    }
    if (fatigued || !upgradeIcons.IsInitialized()) continue;
    const Ref<LoadoutUIUpgradeIcon> upgradeIcon = upgradeIcons.GetInstance();
    upgradeIcon->Setup(*slot->definition, slot->level);
    // Moves each icon behind its siblings, so the row follows the order of the hero's upgrades
    // whatever order the pool hands icons out in.
    upgradeIcon->transform->SetSiblingIndex(upgradeIcon->transform->Parent()->ChildCount());
  }
  if (fatiguedText) Show(fatiguedText->transform, fatigued);
  if (fatiguedIcon) Show(fatiguedIcon->transform, fatigued);
  if (traitSpacer) {
    Show(traitSpacer, hasTrait);
    // Done after the loop, so the spacer ends up behind the icons just placed.
    traitSpacer->SetSiblingIndex(traitSpacer->Parent()->ChildCount());
  }
  // The flasks count the deployments left this turn, for a hero that may fight more than once.
  const int uses = hero.maxUsesPerTurn;
  // Spent flasks vanish from the front. With 3 uses and 1 spent, flask 0 is hidden and flasks 1
  // and 2 show; with a single use none show.
  for (int i = 0; i < std::ssize(cornucopiaIcons); ++i) {
    if (!cornucopiaIcons[i]) continue;
    Show(cornucopiaIcons[i]->transform, uses >= 2 && i < uses && i >= hero.timesUsedThisTurn);
  }
}

// Switches off what ShowHero may have switched on. The upgrade icons need nothing here, since
// UpdateHero has already returned them.
void LoadoutUIListBanner::ShowEmpty() {
  if (bannerPolygon) bannerPolygon->sceneObject->SetActive(false);
  if (nameText) nameText->sceneObject->SetActive(false);
  if (icon) {
    icon->foreground(nullptr);
    icon->sprite(nullptr);
    // An empty mask would still draw its rim.
    icon->sceneObject->SetActive(false);
  }
  if (emptySlotText) {
    emptySlotText->sceneObject->SetActive(true);
    emptySlotText->SetTerm(emptySlotTerm);
  }
  if (fatiguedText) Show(fatiguedText->transform, false);
  if (fatiguedIcon) Show(fatiguedIcon->transform, false);
  if (traitSpacer) Show(traitSpacer, false);
  for (const Ref<CanvasImage>& flask : cornucopiaIcons)
    if (flask) Show(flask->transform, false);
}

void LoadoutUIListBanner::Show(const Ref<Transform>& part, bool shown) {
  if (part) part->sceneObject->SetActive(shown);
}

void LoadoutUIListBanner::HandleClick() {
  if (!onClick) {
    SoundWrapper::PostEvent(SoundID::uiError);
    return;
  }
  onClick(this);
}

void LoadoutUIListBanner::HandleCloseClick() {
  if (!closeAction) {
    SoundWrapper::PostEvent(SoundID::uiError);
    return;
  }
  closeAction(this);
}

void LoadoutUIListBanner::OnConsumedNavigation(Vec2 direction) {
  // A banner that cannot cycle ignores the press silently, without the error sound.
  if (!cycleAction) return;
  const int step = direction.x > 0 ? 1 : -1;
  const Hero current = heroDef();
  const Hero next = cycleAction(current, step);
  // Getting the same hero back means there is no other to show; an empty place answered with none
  // counts as the same too.
  if (next == current) {
    SoundWrapper::PostEvent(SoundID::uiError);
    return;
  }
  UpdateHero(next);
  // Both sounds are chosen from the hero now shown, so they must follow UpdateHero. Cycling to an
  // empty place gives the focus sound and no pick-up sound.
  SoundWrapper::PostEvent(VoiceAudio());
  SoundWrapper::PostEvent(SelectAudio());
}

void LoadoutUIListBanner::UpdateCloseIcon() {
  if (!closeVis) return;
  const Ref<UIClickable> own = clickable();
  const UIInteractable::State state = own ? own->GetState() : UIInteractable::State::None;
  const bool pointed =
      state == UIInteractable::State::Hover || state == UIInteractable::State::PointerButtonDown;
  const bool touch = Profile::userSettings && Profile::userSettings->GetCursorBehaviour() ==
                                                  UserSettings::CursorBehaviour::Touch;
  // The icon shows only over a hero, under a pointer, with a close action set, and not when the
  // cursor setting is touch.
  closeVis->SetVisible(!IsEmpty() && pointed && closeAction && !touch);
}

void LoadoutUIListBanner::OnRemoved() { sceneObject->SetActive(true); }

void LoadoutUIListBanner::OnReturned() {
  // Emptying through UpdateHero sends the upgrade icons back to their own pool and tells the
  // listeners of onHeroChanged before the object is switched off.
  UpdateHero(nullptr);
  onClick = nullptr;
  cycleAction = nullptr;
  sceneObject->SetActive(false);
}

DECLARE(LoadoutListPrompt) { FIELDS(buttonImage, actionText); }

void LoadoutListPrompt::OnCreate() {
  const Ref<UIManager> manager = UIManager::Instance();
  if (buttonImage && manager) buttonImage->SetSprite(manager->GetActionIcon(EUIPadAction::Submit));
  InputHelpers::onControllerTypeChanged.Add(this, &Self::ShowFor);
  // The event reports only later changes, so the controller in use now has to be applied by hand.
  ShowFor(InputHelpers::GetControllerType());
}

// The event is shared and outlives this prompt, so the binding must not stay behind.
void LoadoutListPrompt::OnDestroy() { InputHelpers::onControllerTypeChanged.RemoveAllOf(this); }

void LoadoutListPrompt::ShowFor(ControllerType type) {
  // A pad's button means nothing to a hand on the mouse or the screen.
  sceneObject->SetActive(type == ControllerType::Joystick);
}

void LoadoutListPrompt::Setup(const LoadoutUIListBanner::Hero& hero) {
  if (actionText) actionText->SetTerm(hero ? "LOADOUT/PROMPT_REPLACE" : "LOADOUT/PROMPT_ASSIGN");
}

}  // namespace skerwind
