/*
 * Gives each spawned squad a pooled banner and keeps at most one of them open, following the
 * player's selection. The manager subscribes to the spawner and the selector in `OnAwake`; a spawn
 * fills a banner and records it under its squad, and a selection change looks it up there, closes
 * the old one and opens the new. The device light goes on and off with the open banner. A banner
 * listens for platform and safe zone changes from the moment it leaves the pool until it is
 * returned or destroyed, and recomputes its pennant's edges from the template's offsets.
 */
#include "game/hud/island/squad_banner_manager.h"

#include <stdexcept>

#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text/localize.h"
#include "engine/gfx/screen.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/heroes/hero_definition.h"
#include "game/heroes/look/mono_hero.h"
#include "game/hud/abilities/active_ability_button_container.h"
#include "game/hud/abilities/active_ability_ui_controller.h"
#include "game/platform/device/platform.h"
#include "game/platform/lights/squad_light.h"
#include "game/render/canvas/masked_sprite.h"
#include "game/render/canvas/ui_visibility.h"
#include "game/squads/player/english_squad.h"
#include "game/squads/player/squad_selector.h"
#include "game/squads/player/squad_spawner.h"
#include "game/uikit/graphics/banner_polygon.h"

namespace skerwind {

DECLARE(SquadSelectedBanner) {
  FIELDS(portrait, bannerImage, traitSpacer, nameText, abilityButtons, onOpen, onClose);
}
DECLARE(SquadBannerManager) { FIELDS(squadBannerReference); }

namespace {

/// The share of the lower safe margin by which the pennant's right end reaches further.
constexpr float kSafeZoneReach = 0.3f;

}  // namespace

// A banner

void SquadSelectedBanner::SetPool() {
  // The ability buttons are initialised before the controller that is handed them.
  visibility = GetComponent<IUIVisibility>();
  if (abilityButtons) {
    abilityButtons->Init();
    if (const Ref<ActiveAbilityUIController> controller =
            GetComponentInChildren<ActiveAbilityUIController>(Inactive::Include))
      controller->Init(this, abilityButtons);
  }
  // Recorded before a safe zone margin is applied. `UpdateMobileSafeZone` starts from these values
  // each time, so repeated updates replace the margin instead of adding to it.
  if (const Ref<RectTransform> rect = BannerRect()) {
    bannerMin = rect->OffsetMin();
    bannerMax = rect->OffsetMax();
  }
}

Ref<RectTransform> SquadSelectedBanner::BannerRect() const {
  return bannerImage ? bannerImage->transform.As<RectTransform>() : Ref<RectTransform>();
}

void SquadSelectedBanner::Setup(Ref<IslandUIManager> hub, Ref<EnglishSquad> squad) {
  // Without a hero, the portrait, name and pennant are not touched and the trait gap is hidden;
  // the ability buttons are set up in either case.
  const std::shared_ptr<HeroDefinition> hero = squad ? squad->hero : nullptr;
  if (portrait && hero && hero->monoHero) portrait->Set(*hero->monoHero);
  if (nameText && hero) nameText->SetTerm(hero->nameTerm);
  if (abilityButtons) abilityButtons->Setup(hub, squad);
  if (bannerImage && hero) bannerImage->Setup(*hero, false);
  if (traitSpacer) traitSpacer->SetActive(hero && hero->traitUpgrade);
  SetVisible(false, true);
  sceneObject->SetActive(false);
}

void SquadSelectedBanner::SetVisible(bool visible, bool snap) {
  if (visibility) {
    visibility->SetVisible(visible, snap);
  } else {
    sceneObject->SetActive(visible);
  }
}

void SquadSelectedBanner::Open() {
  SetVisible(true, false);
  transform->SetSiblingIndex(transform->Parent()->ChildCount());
  onOpen();
}

void SquadSelectedBanner::Close() {
  SetVisible(false, false);
  onClose();
}

void SquadSelectedBanner::OnRemoved() {
  // The events tell only of later changes, so the present safe zone is applied once by hand when
  // the banner leaves the pool.
  UpdateMobileSafeZone(MobileScreenDetector::SafeZone(), MobileScreenDetector::Orientation());
  Platform::onPlatformUpdated.Add(this, &SquadSelectedBanner::UpdatePlatform);
  MobileScreenDetector::onSafeZoneChanged.Add(this, &SquadSelectedBanner::UpdateMobileSafeZone);
}

void SquadSelectedBanner::OnReturned() {
  Unsubscribe();
  if (portrait) portrait->Clear();
  if (abilityButtons) abilityButtons->Clear();
  sceneObject->SetName("[Unused]");
  SetVisible(false, true);
}

void SquadSelectedBanner::Unsubscribe() {
  Platform::onPlatformUpdated.Remove(this, &SquadSelectedBanner::UpdatePlatform);
  MobileScreenDetector::onSafeZoneChanged.Remove(this, &SquadSelectedBanner::UpdateMobileSafeZone);
}

// A banner can be destroyed while it is in use, without passing through `OnReturned`, and the
// static events would then still hold its handlers.
void SquadSelectedBanner::OnDestroy() { Unsubscribe(); }

void SquadSelectedBanner::UpdatePlatform() {
  UpdateMobileSafeZone(
      Platform::Is(EPlatform::IOSPhone) ? MobileScreenDetector::SafeZone() : Vec4(0),
      MobileScreenDetector::Orientation());
}

void SquadSelectedBanner::UpdateMobileSafeZone(Vec4 safeZone, DeviceOrientation) {
  const Ref<RectTransform> rect = BannerRect();
  if (!rect) return;
  Vec2 min = bannerMin;
  Vec2 max = bannerMax;
  // The scale turns screen pixels into the pennant's own units. It must be above 0, as the margin
  // is divided by it; otherwise the template's offsets are used unchanged.
  const float scale = rect->WorldScale().y;
  if (Platform::Is(EPlatform::IOSPhone) && scale > 0) {
    // With a bottom fraction of 0.05, a screen 2000 pixels high and a scale of 2, the margin is
    // 0.05 * 2000 / 2 = 50 units: the lower edge moves down by 50 and the right end out by 0.3 *
    // 50 = 15.
    const float margin = safeZone.w * static_cast<float>(Screen::Height()) / scale;
    min.y -= margin;
    max.x += kSafeZoneReach * margin;
  }
  rect->SetOffsets(min, max);
}

// The manager

void SquadBannerManager::OnAwake(Ref<IslandUIManager> hub) {
  islandUIManager = hub;
  const Ref<IslandGameplayManager> gameplay =
      hub ? hub->gameplayManager() : Ref<IslandGameplayManager>();
  if (gameplay && gameplay->squadSpawner)
    gameplay->squadSpawner->onSquadSpawned.Add(this, &SquadBannerManager::OnSquadSpawned);
  if (gameplay && gameplay->squadSelector) {
    gameplay->squadSelector->onSquadSelectionChanged.Add(
        this, &SquadBannerManager::OnSquadSelectionChanged);
  }
  // The test keeps a second `OnAwake` from initialising the pool again.
  if (squadBannerReference && !bannerPool.IsInitialized()) {
    bannerPool.Init(squadBannerReference);
    bannerPool.ExpandTo(kPoolSize);
  }
  squadLight = GetComponent<SquadLight>();
}

void SquadBannerManager::OnSquadSpawned(Ref<EnglishSquad> squad) {
  // Checked before a banner is taken, so a squad spawned twice does not use up a pool instance.
  if (banners.contains(squad)) throw std::invalid_argument("the squad already has a banner");
  const Ref<SquadSelectedBanner> made = bannerPool.GetInstance();
  made->Setup(islandUIManager, squad);
  // Has to be recorded before the selection is handled below, because `OnSquadSelectionChanged`
  // finds the banner through this map.
  banners.emplace(squad, made);
  // A squad can be picked while it is still coming ashore, before its banner is made: the banner
  // opens as it comes.
  const Ref<IslandGameplayManager> gameplay =
      islandUIManager ? islandUIManager->gameplayManager() : Ref<IslandGameplayManager>();
  if (!banner && gameplay && gameplay->squadSelector &&
      gameplay->squadSelector->SelectedSquad() == squad)
    OnSquadSelectionChanged(squad);
}

// The old banner is closed and the light put out before the lookup. A deselection, or a squad
// whose banner does not exist yet, therefore ends with no banner open and the light off.
void SquadBannerManager::OnSquadSelectionChanged(Ref<EnglishSquad> squad) {
  if (banner) {
    banner->Close();
    if (squadLight) squadLight->SetActive(false);
  }
  banner = BannerOf(squad);
  if (!banner) return;
  banner->Open();
  if (squadLight) {
    squadLight->SetActive(true);
    // A squad without a hero turns the light on but leaves its colour as it was.
    if (squad->hero) squadLight->SetSquadColour(squad->hero->GetColor());
  }
}

void SquadBannerManager::OnWipe(Ref<Island>) {
  bannerPool.ReturnAll();
  banners.clear();
}

Ref<SquadSelectedBanner> SquadBannerManager::BannerOf(const Ref<EnglishSquad>& squad) const {
  const auto found = banners.find(squad);
  return found == banners.end() ? Ref<SquadSelectedBanner>() : found->second;
}

}  // namespace skerwind
