/*
 * Binds the menu to a campaign's owner, fills the strip of portraits and moves the menu between
 * lowered and raised. OnNewCampaign stores the proxy first, since the one-time setup in
 * MaybeInitialize and the portrait setup both read it. From then on the `up` state is the switch:
 * activating it runs Raise, deactivating it runs Lower, and each gives raiseAnim a target.
 * ApplyRaiseLayout turns that animated value, 0 lowered and 1 raised, into positions, and OnRaised
 * or OnLowered settles things at the end. allPortraits holds a portrait for each non-null hero,
 * availablePortraits those offered on the strip.
 */
#include "game/menus/upgrades/super_upgrade_menu.h"

#include <algorithm>

#include "engine/audio/audio_mixer.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/graphics/canvas_image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text/localize.h"
#include "engine/content/content.h"
#include "engine/core/scene_object.h"
#include "game/campaign/campaign.h"
#include "game/campaign/campaign_manager.h"
#include "game/campaign/campaign_map_ui.h"
#include "game/foundation/access/resource_list.h"
#include "game/foundation/animators/anim_rules.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/gameflow/states/stack.h"
#include "game/gameflow/states/state.h"
#include "game/heroes/hero_definition.h"
#include "game/heroes/hero_definition_extensions.h"
#include "game/heroes/upgrades/hero_upgrade_definition.h"
#include "game/heroes/upgrades/serializable_hero_upgrade.h"
#include "game/input/menus/ui_navigable.h"
#include "game/menus/upgrades/selectable_info.h"
#include "game/menus/upgrades/slot_token.h"
#include "game/menus/upgrades/super_upgrades_campaign_proxy.h"
#include "game/menus/upgrades/upgrade_curve.h"
#include "game/menus/upgrades/upgrade_token.h"
#include "game/menus/upgrades/upgrades_proxy.h"
#include "game/platform/lights/squad_light.h"
#include "game/uikit/animators/coin_graphic.h"
#include "game/uikit/scrollgrid/scroll_grid_item.h"
#include "game/uikit/visibility/ui_behavior_delegates.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "UI/Upgrade/Enter"},
    {engine::RequireContent::Kind::Sound, "UI/Menu/Back"},
    {engine::RequireContent::Kind::Sound, "Amb/Abilities"},
    {engine::RequireContent::Kind::Sound, "UI/Upgrade/Ability"},
    {engine::RequireContent::Kind::Sound, "UI/Upgrade/Insufficient"},
    {engine::RequireContent::Kind::Sound, "UI/Menu/UpgradeSwitchCharacter"},
    {engine::RequireContent::Kind::Sound, "UI/InGame/UnitSelectDead"}};
}  // namespace

namespace skerwind {
namespace {

namespace Ext = HeroDefinitionExtensions;

/// How far past the canvas's edges the bar behind the strip reaches, in world units.
constexpr float kBarOverhang = 10;
constexpr float kBannerColorRate = 20;

AnimRule<float> Standard() { return LerpTowards::Standard(); }

// Drops the depth, so that the coin bank travels in the z = 0 plane even if its two containers lie
// at different depths.
Vec3 Flat(Vec3 v) { return {v.x, v.y, 0}; }

}  // namespace

DECLARE(SuperUpgradeMenu) {
  // The names must match the members exactly as the class spells them, `eqiupTerm` included.
  FIELDS(portraitExample, portraitGrid, upGridDef, downGridDef, wonGridDef, sliders, topBarRt,
         topBarDown, topBarUp, bannerRt, bannerImage, fadeGroup, toDeactivate, clickBlocker,
         itemGrid, upgradeGrid, upgradeExample, slotExampleItem, slotExampleClass, slotExampleSkill,
         curveExample, heroInfo, emptySlotInfo, upgradeInfo, buttonRt, eqiupTerm, buyTerm,
         consumeTerm, coinBankGraphic, coinBank, localCoinBankContainer, defaultSnapshot,
         upgradeSnapshot, openAudioId, closeAudioId, ambianceAudioId, purchaseFlairAudioId,
         insufficientFundsAudioId, switchHeroAudioId, deadHeroAudioId);
  OPERATIONS(OnButtonClicked, Toggle, HandleTertiaryAction, HandleTabLeft, HandleTabRight);
}

// Binding ----------------------------------------------------------------------------------------

void SuperUpgradeMenu::OnGameAwake() {
  // The blocker starts off, whatever the scene holds; Raise turns it on, and Lower and CloseMenu
  // turn it off again.
  if (clickBlocker) clickBlocker->SetActive(false);
  const Ref<Stack> stack = Stack::Instance();
  if (!stack || !stack->stateCampaign) return;
  const Ref<SceneObject> root = transform->Root()->sceneObject;
  // The whole scene root follows the campaign state. The current state is copied once here because
  // the handler below hears only of later changes.
  root->SetActive(stack->stateCampaign->sceneObject->IsActiveInHierarchy());
  stack->stateCampaign->OnChange.Add(this, [root](bool active) {
    // The root is checked again at call time, as the scene object may be gone by the time the
    // state changes.
    if (root) root->SetActive(active);
  });
}

void SuperUpgradeMenu::OnDestroy() {
  // Another menu may have taken over `instance` by now, so it is cleared only while it still
  // points here.
  if (instance.Get() == this) instance = nullptr;
  stateRoot.OnDestroy();
  UIMenu::OnDestroy();
}

bool SuperUpgradeMenu::IsUpgradingAllowed() const {
  return proxy && UpgradesProxyExtensions::IsUpgradingAllowed(*proxy);
}

void SuperUpgradeMenu::OnNewCampaign(IUpgradesProxy* owner) {
  proxy = owner;
  // With gameOver reset before SetupHeroes runs, the fallen of a finished campaign's successor
  // stay off the strip. On the first call the flag is already false and this does nothing.
  SetGameOver(false);
  MaybeInitialize();
  ReturnAllPortraits();
  SetupHeroes();
  // Portraits of a new campaign appear in their places at once instead of sliding there from
  // wherever the pool left them.
  if (portraitGrid) portraitGrid->ForceAllToTarget();
  UpdateCoinBank();
  PutCoinBank(campaignCoinBankContainer, true);
  if (coinBankFade) coinBankFade->SetAlpha(1);
}

void SuperUpgradeMenu::OnCampaignExit() {
  proxy = nullptr;
  ReturnAllPortraits();
}

void SuperUpgradeMenu::ReturnAllPortraits() {
  if (!portraitPool.IsInitialized()) return;
  // A portrait about to go back to the pool must not stay selected. A selected slot or upgrade
  // token is left alone. Both fields are written directly, so none of the work in the selected()
  // and focusedPortrait() setters runs here.
  if (_selected && _selected.As<PortraitToken>()) _selected = nullptr;
  _focusedPortrait = nullptr;
  portraitPool.ReturnAll();
  allPortraits.clear();
  availablePortraits.clear();
}

void SuperUpgradeMenu::RefreshHeroDefs() {
  ReturnAllPortraits();
  SetupHeroes();
}

void SuperUpgradeMenu::SetupHeroes() {
  if (!proxy || !portraitPool.IsInitialized()) return;
  // Each non-null hero gets a portrait, even one not yet recruited, so that SetPortraitVisible can
  // show it later without building anything. Callers return the old portraits first, or the heroes
  // would be listed twice.
  for (const Shared<HeroDefinition>& hero : proxy->heroes()) {
    if (!hero) continue;
    const Ref<PortraitToken> portrait = portraitPool.GetInstance();
    portrait->Setup(hero, this);
    allPortraits.push_back(portrait);
    // A fallen recruit joins the strip only once the game is over: recruited and dead with
    // gameOver false gives a hidden portrait, the same hero with gameOver true a visible one.
    if (hero->recruited && (hero->Alive() || gameOver)) {
      portrait->visibleState->SetActive(true);
      if (portraitGrid && portrait->scrollItem()) portraitGrid->AddItem(portrait->scrollItem());
      availablePortraits.push_back(portrait);
    } else {
      portrait->visibleState->SetActive(false);
      // Skips the fade, so a hero who is not offered does not flash up while the strip is being
      // filled.
      portrait->visibleState->ForceToTarget();
    }
  }
}

void SuperUpgradeMenu::SetGameOver(bool over) {
  if (gameOver == over) return;
  gameOver = over;
  if (!portraitGrid) return;
  portraitGrid->ChangeSetup(over ? wonGridDef : downGridDef, true, {});
  portraitGrid->ForceAllToTarget();
}

void SuperUpgradeMenu::MaybeInitialize() {
  // The flag is set and its old value tested in one step, so the setup runs once however many
  // entry points call it. A second run would add each event handler again.
  if (std::exchange(initialized, true)) return;
  instance = this;
  for (const Ref<SelectableInfo> panel :
       {Ref<SelectableInfo>(heroInfo), Ref<SelectableInfo>(emptySlotInfo),
        Ref<SelectableInfo>(upgradeInfo)})
    if (panel) panel->sceneObject->SetActive(false);

  if (portraitExample) portraitPool.Init(portraitExample);
  if (upgradeExample) upgradePool.Init(upgradeExample);
  const Ref<Transform> slotParent =
      slotExampleItem ? slotExampleItem->transform->Parent() : nullptr;
  for (const Ref<SlotToken>& example : {slotExampleItem, slotExampleClass, slotExampleSkill}) {
    if (!example) continue;
    example->MaybeInitialize();
    // The pool is chosen by the example's own type, so the three examples need three different
    // types; two of the same type would initialise one pool twice.
    slotPools[example->typeEnum()].Init(example, slotParent);
    slotPools[example->typeEnum()].ExpandTo(3);
  }
  if (curveExample) curvePool.Init(curveExample);

  if (proxy) campaignCoinBankContainer = proxy->campaignCoinTransform();
  if (coinBank) {
    coinBankFade = coinBank->GetComponent<CanvasGroup>();
    if (!coinBankFade) coinBankFade = coinBank->sceneObject->AddComponent<CanvasGroup>();
    // The bank is there to be read, so it takes no input and lets taps through to whatever lies
    // beneath.
    coinBankFade->interactable = false;
    coinBankFade->blocksRaycasts = false;
  }

  bannerColorAnim = TargetAnimator<Color>::Create(
      {this, [this] { return bannerImage ? bannerImage->GetColor() : kWhite; }},
      {this,
       [this](Color c) {
         if (bannerImage) bannerImage->SetColor(c);
       }},
      stateRoot, AnimRule<Color>(std::make_shared<LerpTowardsColor>(kBannerColorRate)), "Banner");

  if (const Ref<Canvas> canvas = GetComponentInParent<Canvas>(Inactive::Include))
    canvasRt = canvas->GetComponent<RectTransform>();
  menuRt = GetComponent<RectTransform>();
  Ref<UiBehaviorDelegates> watcher = GetComponent<UiBehaviorDelegates>();
  if (!watcher) watcher = sceneObject->AddComponent<UiBehaviorDelegates>();
  if (bannerRt) bannerGroup = bannerRt->GetComponent<CanvasGroup>();

  // The raise has no field of its own: it is read back from the top anchor of the first slider,
  // which ApplyRaiseLayout sets to the same value. With no sliders, or a null first one, the
  // getter gives 0.
  raiseAnim = TargetAnimator<float>::Create(
      {this, [this] { return sliders.empty() || !sliders[0] ? 0.0f : sliders[0]->AnchorMax().y; }},
      {this, &Self::ApplyRaiseLayout}, stateRoot, Standard(), "Raise");
  raiseAnim->SetCurrent(0);
  // The bar's edges are worked out from the menu and canvas rectangles, so a resize has to run the
  // layout again at the present raise. The handler uses raiseAnim unchecked and must therefore be
  // added after it is created.
  watcher->onDimensionsChange.Add(this, [this] { raiseAnim->Update(); });

  if (portraitGrid) portraitGrid->onSetOffsetTarget.Add(this, &Self::SetCenter);
  // Any end of the campaign keeps the fallen on the strip; the map raises it.
  if (const auto* campaignProxy = dynamic_cast<SuperUpgradesCampaignProxy*>(proxy);
      campaignProxy && campaignProxy->campaignMap) {
    campaignProxy->campaignMap->onGameOver.Add(this, [this](GameOverReason) { SetGameOver(true); });
  }

  up = AgentState::Create("Up", stateRoot);
  up->OnActivate.Add(this, &Self::Raise);
  PutCoinBank(campaignCoinBankContainer, true);
  up->OnDeactivate.Add(this, &Self::Lower);

  if (fadeGroup) fadeGroup->interactable = false;
  // Puts the menu into its lowered condition directly. Going through Lower instead would also play
  // the closing sounds and close the menu.
  OnLowered();
  if (portraitGrid) portraitGrid->ChangeSetup(downGridDef, false, {});

  buttonState = AgentState::Create("Button", up);
  if (buttonRt) {
    buttonCanvas = buttonRt->GetComponentInChildren<CanvasGroup>(Inactive::Include);
    buttonClickable = buttonRt->GetComponentInChildren<UIClickable>(Inactive::Include);
    buttonLoc = buttonRt->GetComponentInChildren<Localize>(Inactive::Include);
    buttonCoin = buttonRt->GetComponentInChildren<CoinGraphic>(Inactive::Include);
    // The button slides by its vertical pivot: 0 is the shown position and 1 the hidden one, the
    // two targets ShowButton uses.
    buttonAnim = TargetAnimator<float>::Create(
        {this, [this] { return buttonRt->Pivot().y; }},
        {this, [this](float y) { buttonRt->SetPivot({buttonRt->Pivot().x, y}); }}, stateRoot,
        Standard(), "Button");
    buttonAnim->SetCurrent(0);
    if (buttonClickable) buttonClickable->onClick.Add(this, &Self::OnButtonClicked);
    buttonState->OnActivate.Add(this, [this] { ShowButton(true); });
    buttonState->OnDeactivate.Add(this, [this] { ShowButton(false); });
    ShowButton(false);
  }

  squadLight = GetComponent<SquadLight>();
  if (coinBankGraphic) coinBankGraphic->MaybeInitialize();
}

void SuperUpgradeMenu::ShowButton(bool shown) {
  if (!buttonRt) return;
  // Taps are cut off as soon as the button starts to leave, not when the slide ends, so a button
  // on its way out cannot be pressed.
  if (buttonCanvas) buttonCanvas->blocksRaycasts = shown;
  if (shown) {
    buttonRt->sceneObject->SetActive(true);
    buttonAnim->SetTarget(0);
  } else {
    // The object is switched off only after the slide. The button may have been offered again in
    // the meantime, so the callback asks ButtonOffered first; without that a late callback would
    // hide a button that is wanted.
    buttonAnim->SetTarget(1, {.onDone = {this, [this] {
                                           if (!ButtonOffered())
                                             buttonRt->sceneObject->SetActive(false);
                                         }}});
  }
}

// Opening and closing --------------------------------------------------------------------------

void SuperUpgradeMenu::OpenMenu() {
  if (availablePortraits.empty()) return;
  Ref<PortraitToken> choice;
  // A true answer also means that proxy is set, which the loop relies on when it reads the coin
  // bank.
  if (IsUpgradingAllowed()) {
    int best = 0;
    for (const Ref<PortraitToken>& portrait : allPortraits) {
      const std::shared_ptr<HeroDefinition>& hero = portrait->heroDef();
      if (!hero || !hero->Available()) continue;
      const int cost = Ext::GetMostExpensiveAvailableUpgradeCost(*hero, proxy->coinBank());
      // The strict comparison keeps the earlier portrait on a tie: costs of 30, 45 and 45 choose
      // the second. If no hero gives a cost above 0, the choice stays null and the menu opens
      // without a preferred portrait.
      if (cost > 0 && cost > best) {
        best = cost;
        choice = portrait;
      }
    }
  }
  SetUpAndSelect(choice);
}

void SuperUpgradeMenu::SetUpAndSelect(Ref<PortraitToken> portrait) {
  MaybeInitialize();
  // The selection comes before the raise because Raise reads selectedPortrait() to tell the grid
  // which item to set itself up around.
  selected(portrait);
  up->SetActive(true);
  bannerColorAnim->ForceToTarget();
  // Called on an open menu, this changes just the selection and the raise; the owner is not told
  // of a second opening.
  if (IsOpen()) return;
  if (proxy) proxy->OnMenuOpened();
  UIMenu::OpenMenu();
  if (_focusedPortrait) {
    // Portraits keep their focus sound to themselves, so this is silent unless a scene gives one.
    if (const Ref<UINavigable> navigable = _focusedPortrait->navigable()) {
      const SoundEventReference audio = navigable->FocusAudio();
      if (!audio.Name().empty()) SoundWrapper::PostEvent(audio);
    }
  }
}

void SuperUpgradeMenu::CloseMenu() {
  focusedPortrait(nullptr);
  selected(nullptr);
  // Lowering calls back in here once it has run; the steps below then only repeat.
  if (up) up->SetActive(false);
  if (proxy) proxy->OnMenuClosed();
  if (clickBlocker) clickBlocker->SetActive(false);
  if (IsOpen()) UIMenu::CloseMenu();
  if (squadLight) squadLight->SetActive(false);
}

bool SuperUpgradeMenu::HandleBackButton() {
  // Deactivating `up` is enough to close the menu, because Lower ends by calling CloseMenu. The
  // result is true even if the menu was already down.
  if (up && up->IsActive()) up->SetActive(false);
  return true;
}

void SuperUpgradeMenu::Toggle() {
  MaybeInitialize();
  if (up->IsActive()) {
    up->SetActive(false);
  } else {
    SetUpAndSelect(selectedPortrait());
  }
}

void SuperUpgradeMenu::HandleMapTab(int direction) {
  if (!portraitGrid) return;
  // The grid's offset runs against the tab direction: the right tab passes 1 and shifts the target
  // by -1. The sound plays only if the grid reports a shift.
  if (portraitGrid->ShiftOffsetTarget(-direction)) SoundWrapper::PostEvent(switchHeroAudioId);
}

Ref<PortraitToken> SuperUpgradeMenu::GetPortraitForHero(const HeroDefinition& hero) const {
  for (const Ref<PortraitToken>& portrait : portraitPool.InUse())
    if (portrait->heroDef().get() == &hero) return portrait;
  return nullptr;
}

void SuperUpgradeMenu::OnEnable() {
  UIMenu::OnEnable();
  if (!proxy || !initialized) return;
  UpdateCoinBank();
  RefreshPortraits();
}

void SuperUpgradeMenu::Update() {
  // A canvas that scales to a new screen keeps its rectangles' sizes, so its move is watched too:
  // the raise is laid out in world space.
  if (canvasRt && raiseAnim && canvasRt->PoseVersion() != canvasPose) {
    canvasPose = canvasRt->PoseVersion();
    raiseAnim->Update();
  }
  stateRoot.Update();
}

float SuperUpgradeMenu::RaiseAmount() const { return raiseAnim ? raiseAnim->Current() : 0; }

// The coin bank and the portraits ----------------------------------------------------------------

void SuperUpgradeMenu::UpdateCoinBank() {
  if (!proxy || !coinBankGraphic) return;
  const GameOverReason reason = proxy->gameOverReason();
  // After any ending other than a win the bank is hidden and the method stops, leaving the
  // portraits' marks and _upgradesAvailable as they were.
  if (reason != GameOverReason::None && reason != GameOverReason::Won) {
    coinBankGraphic->visible->SetActive(false);
    return;
  }
  // The old number is read before it is overwritten, since the highlight at the end pulses only on
  // a change: 40 shown with 25 in the bank pulses, 25 with 25 does not.
  const int shown = coinBankGraphic->number();
  const int bank = proxy->coinBank();
  _upgradesAvailable = false;
  bool affordable = false;
  for (const Ref<PortraitToken>& portrait : allPortraits) {
    const std::shared_ptr<HeroDefinition>& hero = portrait->heroDef();
    bool marked = false;
    if (hero && IsUpgradingAllowed() && hero->recruited) {
      // The last recruited hero alone decides whether the bank bounces.
      affordable = hero->Alive() && Ext::GetCheapestAvailableUpgradeCost(*hero) <= bank;
      marked = affordable;
      // An unequipped item that suits the hero marks the portrait even when the bank is too small
      // for any upgrade. It does not touch `affordable`, so the bank itself can still show as
      // unaffordable.
      for (const Shared<SerializableHeroUpgrade>& entry : proxy->inventory())
        if (entry && entry->definition && entry->definition->AvailableFor(*hero, 0)) marked = true;
    }
    portrait->upgradesAvailable->SetActive(marked);
    if (marked) _upgradesAvailable = true;
  }
  coinBankGraphic->bouncy->SetActive(affordable);
  coinBankGraphic->unaffordable->SetActive(!affordable);
  coinBankGraphic->number(bank);
  coinBankGraphic->visible->SetActive(true);
  if (bank != shown) coinBankGraphic->PulseHighlight();
}

bool SuperUpgradeMenu::SetPortraitVisible(Ref<PortraitToken> portrait, bool visible) {
  // The result tells the caller whether anything changed. Leaving early also keeps a visible
  // portrait from being added to the grid and to availablePortraits twice.
  if (portrait->visibleState->IsActive() == visible) return false;
  if (visible) {
    portrait->visibleState->SetActive(true);
    if (portraitGrid && portrait->scrollItem()) {
      portraitGrid->AddItem(portrait->scrollItem());
      // Places the portrait straight at its spot in the grid, so it does not travel across the
      // strip.
      portrait->scrollItem()->MoveAnim()->ForceToTarget();
    }
    availablePortraits.push_back(portrait);
  } else {
    if (portraitGrid && portrait->scrollItem()) portraitGrid->RemoveItem(portrait->scrollItem());
    portrait->StartRemove();
    std::erase(availablePortraits, portrait);
  }
  return true;
}

bool SuperUpgradeMenu::SetDeadHeroVisibile(bool visible) {
  bool changed = false;
  // The loop runs over a copy, so a change to allPortraits during a call cannot upset it. `|=`
  // does not short-circuit, so later portraits are still handled after the first change.
  for (const Ref<PortraitToken>& portrait : std::vector(allPortraits)) {
    const std::shared_ptr<HeroDefinition>& hero = portrait->heroDef();
    if (hero && hero->recruited && !hero->Alive()) changed |= SetPortraitVisible(portrait, visible);
  }
  return changed;
}

bool SuperUpgradeMenu::RevealRecruitedHeroes() {
  bool changed = false;
  for (const Ref<PortraitToken>& portrait : std::vector(allPortraits)) {
    const std::shared_ptr<HeroDefinition>& hero = portrait->heroDef();
    // This only ever shows portraits; a hero who is no longer available is left as he is.
    if (hero && hero->Available()) changed |= SetPortraitVisible(portrait, true);
  }
  return changed;
}

void SuperUpgradeMenu::RefreshPortraits() {
  for (const Ref<PortraitToken>& portrait : allPortraits) portrait->RefreshVisuals();
}

// The raise and the lowering ---------------------------------------------------------------------

void SuperUpgradeMenu::PutCoinBank(Ref<Transform> parent, bool atOrigin) {
  if (!coinBank || !parent) return;
  // Keeping the world pose leaves the bank where it is on screen, which suits the start of a move;
  // the local pose with a zero position snaps it onto its container. The scale is reset either
  // way, since a new parent may have another scale.
  coinBank->SetParent(parent, atOrigin ? Keep::LocalPose : Keep::WorldPose);
  if (atOrigin) coinBank->SetLocalPosition(Vec3(0));
  coinBank->SetLocalScale(Vec3(1));
}

std::optional<float> SuperUpgradeMenu::LoweredBarTop() const {
  if (!menuRt) return std::nullopt;
  // Measured up from the menu's bottom edge and then taken to world space: a rectangle from -540
  // to 540 with topBarDown at 100 gives the local height -440.
  return menuRt->TransformPoint({0, menuRt->GetRect().YMin() + topBarDown, 0}).y;
}

std::optional<float> SuperUpgradeMenu::LoweredPortraitsTop(float left, float right) const {
  if (RaiseAmount() > 0) return std::nullopt;
  std::optional<float> top;
  for (const Ref<PortraitToken>& portrait : availablePortraits) {
    if (!portrait || !portrait->sceneObject->IsActiveInHierarchy()) continue;
    const Ref<RectTransform> rect = portrait->transform.As<RectTransform>();
    if (!rect) continue;
    // The crescent lies inside the portrait's own rectangle, so that bounds the two.
    const Rect bounds = rect->BoundsIn(nullptr);
    // Portraits that merely touch the span count: for a span of 0 to 100, one from 100 to 160 is
    // measured and one from 101 to 160 is not.
    if (bounds.XMax() < left || bounds.XMin() > right) continue;
    top = std::max(top.value_or(bounds.YMax()), bounds.YMax());
  }
  return top;
}

void SuperUpgradeMenu::ApplyRaiseLayout(float x) {
  if (const Ref<CampaignManager> manager = CampaignManager::Instance()) {
    if (const Ref<Campaign> campaign = manager->GetCampaign())
      campaign->sceneObject->SetActive(x < 1);
  }
  for (const Ref<RectTransform>& slider : sliders) {
    if (!slider) continue;
    // Both vertical anchors get the same value, so a slider keeps its height and moves from the
    // bottom of its parent at 0 to the top at 1.
    slider->SetAnchors({slider->AnchorMin().x, x}, {slider->AnchorMax().x, x});
  }
  if (topBarRt && menuRt && canvasRt) {
    const Ref<Transform> space = topBarRt->transform->Parent();
    const auto localY = [&](float worldY) {
      return space ? space->InverseTransformPoint({0, worldY, 0}).y : worldY;
    };
    const Rect canvasWorld = canvasRt->BoundsIn(nullptr);
    const Rect menuLocal = menuRt->GetRect();
    const float menuBottomWorld = *LoweredBarTop();
    const float menuTopWorld = menuRt->TransformPoint({0, menuLocal.YMax() - topBarUp, 0}).y;
    // The bar's lower and upper edges move separately between their two resting places. With
    // canvas and menu both spanning 0 to 1000, and topBarDown and topBarUp at 100, the bar spans
    // -10 to 100 lowered, 445 to 555 halfway and 900 to 1010 raised. The overhang keeps its outer
    // edge off screen at both ends.
    const float b0 = localY(canvasWorld.YMin() - kBarOverhang);
    const float t0 = localY(menuBottomWorld);
    const float b1 = localY(menuTopWorld);
    const float t1 = localY(canvasWorld.YMax() + kBarOverhang);
    const float bottom = Lerp(b0, b1, x);
    const float top = Lerp(t0, t1, x);
    topBarRt->SetSizeDelta({topBarRt->SizeDelta().x, top - bottom});
    Vec3 p = topBarRt->LocalPosition();
    // The position is that of the upper edge while the size reaches down to the lower one, which
    // fits a bar whose pivot is at its top.
    p.y = top;
    topBarRt->SetLocalPosition(p);
  }
  const float s = SmoothStep(0, 1, x);
  if (bannerRt) bannerRt->SetLocalScale({s, 1, 1});
  if (bannerGroup) bannerGroup->SetAlpha(s);
  if (!coinBank) return;
  if (IsUpgradingAllowed()) {
    if (campaignCoinBankContainer && localCoinBankContainer) {
      // Works in world space, so it holds while Raise or Lower has the bank parented to the menu
      // itself.
      const Vec3 p = Lerp(Flat(campaignCoinBankContainer->Position()),
                          Flat(localCoinBankContainer->Position()), x);
      coinBank->SetPosition(p);
    }
  } else if (localCoinBankContainer) {
    // The bank stays invisible for the first two thirds of the raise and then fades in: 2/3 gives
    // 0, 5/6 gives 0.5 and 1 gives 1.
    if (coinBankFade) coinBankFade->SetAlpha(Clamp01(3 * x - 2));
    const Vec3 target = localCoinBankContainer->Position();
    coinBank->SetPosition({target.x, Lerp(0, target.y, x), 0});
  }
}

void SuperUpgradeMenu::AddTokensForRaise() {
  if (proxy) {
    for (const Shared<SerializableHeroUpgrade>& entry : proxy->inventory()) {
      if (!entry || !entry->definition) continue;
      const Ref<Token> token = upgradePool.GetInstance();
      token->Setup(this, entry->definition, 0);
      if (itemGrid && token->scrollItem()) itemGrid->AddItem(token->scrollItem());
      activeItemTokens.push_back(token);
      upgradeTokens.push_back(token);
    }
  }
  for (const Ref<HeroUpgradeDefinition>& def : ResourceList<HeroUpgradeDefinition>::GetList()) {
    const HeroUpgradeTypeEnum kind = def->TypeEnum();
    // Level 0 of an item or consumable is covered by the inventory tokens above, so those kinds
    // start at 1: an item with three levels gets tokens for 1 and 2, other kinds with three levels
    // get 0, 1 and 2.
    const int first =
        kind == HeroUpgradeTypeEnum::Item || kind == HeroUpgradeTypeEnum::Consumable ? 1 : 0;
    for (int level = first; level < def->NumLevels(); ++level) {
      const Ref<Token> token = upgradePool.GetInstance();
      token->Setup(this, def, level);
      upgradeTokens.push_back(token);
      // These tokens start hidden and in no grid; only the inventory's tokens are laid out at
      // once.
      token->visibleState->SetActive(false);
    }
  }
}

void SuperUpgradeMenu::Raise() {
  if (clickBlocker) clickBlocker->SetActive(true);
  // A raise that interrupts a lowering comes before OnLowered has cleaned up. Running it now
  // returns the old tokens, which AddTokensForRaise would otherwise double. It has to precede the
  // steps below, as it also switches off the objects they switch on.
  if (raiseAnim->Current() != 0) OnLowered();
  PutCoinBank(transform, false);
  if (upgradePool.IsInitialized()) AddTokensForRaise();
  for (const Ref<SceneObject>& object : toDeactivate)
    if (object) object->SetActive(true);
  if (portraitGrid) {
    const Ref<PortraitToken> portrait = selectedPortrait();
    portraitGrid->ChangeSetup(upGridDef, false,
                              portrait ? portrait->scrollItem() : Ref<ScrollGridItem>());
  }
  SetDeadHeroVisibile(true);
  raiseAnim->SetTarget(1, {.onTrigger = {this, &Self::OnRaised}});
  if (fadeGroup) fadeGroup->interactable = true;
  RefreshPortraits();
  // The flag keeps the drag handler from being added twice; Lower removes the handler and clears
  // the flag.
  if (portraitGrid && !draggingSubscribed) {
    portraitGrid->onSetOffsetDragging.Add(this, &Self::OnDragging);
    draggingSubscribed = true;
  }
  SoundWrapper::PostEvent(openAudioId);
  SoundWrapper::PostEvent(ambianceAudioId);
  if (upgradeSnapshot) upgradeSnapshot->TransitionTo(kSnapshotSeconds);
  UpdateInfo();
}

void SuperUpgradeMenu::OnRaised() { PutCoinBank(localCoinBankContainer, true); }

void SuperUpgradeMenu::Lower() {
  // ApplyRaiseLayout switches the campaign off at full raise, so it has to be back before the menu
  // starts to uncover it.
  if (const Ref<CampaignManager> manager = CampaignManager::Instance()) {
    if (const Ref<Campaign> campaign = manager->GetCampaign())
      campaign->sceneObject->SetActive(true);
  }
  PutCoinBank(transform, false);
  if (clickBlocker) clickBlocker->SetActive(false);
  if (portraitGrid) portraitGrid->onSetOffsetDragging.RemoveAllOf(this);
  draggingSubscribed = false;
  curvePool.ReturnAll();
  // A selected slot or upgrade token gives way to the focused hero. This must come before the
  // focus is cleared further down.
  if (!selectedPortrait()) selected(_focusedPortrait);
  if (fadeGroup) fadeGroup->interactable = false;
  RefreshPortraits();
  // The fallen leave the strip with the lowering unless the campaign has ended; with no proxy they
  // are hidden as well.
  SetDeadHeroVisibile(proxy && proxy->gameOverReason() != GameOverReason::None);
  raiseAnim->SetTarget(0, {.onTrigger = {this, &Self::OnLowered}});
  // Portraits that compare equal keep their order, so they do not swap places from one lowering to
  // the next.
  std::stable_sort(
      availablePortraits.begin(), availablePortraits.end(),
      [](const Ref<PortraitToken>& a, const Ref<PortraitToken>& b) { return a->CompareTo(*b); });
  if (portraitGrid) portraitGrid->ChangeSetup(gameOver ? wonGridDef : downGridDef, true, {});
  focusedPortrait(nullptr);
  SoundWrapper::PostEvent(closeAudioId);
  SoundWrapper::PostEvent(ambianceAudioId, SoundAction::Stop);
  if (defaultSnapshot) defaultSnapshot->TransitionTo(kSnapshotSeconds);
  // Toggle and HandleBackButton only deactivate `up`, so the menu's own closing has to start from
  // here.
  CloseMenu();
}

void SuperUpgradeMenu::OnLowered() {
  // The lists and grids let go of the tokens around the time the pools take them back, so nothing
  // here still lists a token that the next raise may reuse. The pools are checked because this
  // also runs during setup, when an example may be absent.
  activeItemTokens.clear();
  if (itemGrid) itemGrid->Clear();
  if (upgradeGrid) upgradeGrid->Clear();
  if (upgradePool.IsInitialized()) upgradePool.ReturnAll();
  if (curvePool.IsInitialized()) curvePool.ReturnAll();
  upgradeTokens.clear();
  activeUpgradeTokens.clear();
  UpdateInfo();
  for (const Ref<SceneObject>& object : toDeactivate)
    if (object) object->SetActive(false);
  // Where upgrading is not allowed the bank is not handed back to the map; it stays where it is,
  // faded out by the layout.
  if (IsUpgradingAllowed()) PutCoinBank(campaignCoinBankContainer, true);
}

}  // namespace skerwind
