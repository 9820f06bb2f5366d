/*
 * Runs the screen on which a level's heroes are put into slots and deployed. Setup orders the
 * campaign's heroes and fills the banners from that order, and the loadout and pause states then
 * decide when the screen opens, hides and closes. Banners call back through the click, cycle and
 * close actions, and the free heroes are worked out anew each time from the offered order less
 * what the banners show, so the banners themselves are the record of the choice. Deploying checks
 * the slots, puts the camera back, passes the heroes to the squad spawner and remembers their ids.
 * Those ids outlast a wipe but not leaving the island, so a replay starts from the same choice.
 */
#include "game/hud/loadout/loadout_ui.h"

#include <algorithm>

#include "engine/canvas/layout/layout.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text/localize.h"
#include "engine/content/content.h"
#include "engine/core/log.h"
#include "engine/gfx/camera.h"
#include "game/campaign/campaign.h"
#include "game/campaign/level_node.h"
#include "game/foundation/audio/sound_id.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/gameflow/island/island.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/gameflow/level/island_state_tree.h"
#include "game/gameflow/level/island_ui_notification.h"
#include "game/gameflow/level/level_leaver.h"
#include "game/gameflow/states/state.h"
#include "game/heroes/hero_definition.h"
#include "game/heroes/hero_voice.h"
#include "game/hud/island/island_viewfinder.h"
#include "game/hud/loadout/loadout_replace_popup.h"
#include "game/input/input_helpers.h"
#include "game/input/menus/ui_interactable.h"
#include "game/input/menus/ui_navigable.h"
#include "game/platform/device/platform.h"
#include "game/profile/profile.h"
#include "game/profile/records/campaign_save.h"
#include "game/profile/records/user_settings.h"
#include "game/render/canvas/rect_transform_extensions.h"
#include "game/render/canvas/ui_visibility.h"
#include "game/squads/player/squad_spawner.h"
#include "game/uikit/layout/child_layouts.h"
#include "game/world/camera/camera_limiter.h"
#include "game/world/camera/camera_motion.h"
#include "game/world/camera/level_camera.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "UI/InGame/UnitDeselect"},
    {engine::RequireContent::Kind::Text, "LOADOUT/NO_FREE_HERO"}};
}  // namespace

namespace skerwind {

DECLARE(LoadoutUI) {
  FIELDS(loadoutState, pauseState, listTransform, replacePopup, cameraTarget, localCommanderTitle,
         buttonContainer, deployButtonClickable, clearAudio, noFreeHeroTerm, noFreeHeroSeconds);
  OPERATIONS(HandleDeployButton, HandleExitToMapButton, HandleClearHeroButton);
}

namespace {

// Prefers the save of the campaign that the island's node belongs to, and falls back to the
// profile's current one when there is no island, node or campaign. The result can still be null if
// the profile holds none.
Shared<CampaignSave> SaveOf(const Ref<Island>& island) {
  if (island && island->levelNode) {
    if (const Ref<Campaign> campaign = island->levelNode->GetCampaign())
      return campaign->CampaignSave();
  }
  return Profile::campaign;
}

bool Contains(const std::vector<LoadoutUI::Hero>& heroes, const LoadoutUI::Hero& hero) {
  return std::ranges::find(heroes, hero) != heroes.end();
}

}  // namespace

// Wires the screen once. The three actions must exist before a slot is set up, because SetupSlot
// hands them to each banner, and the states must be settled before the subscriptions, because a
// state still null there is never listened to.
void LoadoutUI::OnAwake(Ref<IslandUIManager> hub) {
  manager = hub;
  heroBanners = GetComponentsInChildren<LoadoutUIListBanner>(Inactive::Include);
  clickAction = {this, &Self::HandleListHeroClicked};
  cycleAction = {this, &Self::GetNextDeployableHero};
  closeAction = {this, &Self::HandleListHeroClose};
  if (buttonContainer) buttonContainerVisibility = buttonContainer->GetComponent<IUIVisibility>();
  screenVisibility = GetComponent<IUIVisibility>();
  if (screenVisibility) screenVisibility->SetVisible(false, true);
  sceneObject->SetActive(false);
  const Ref<IslandGameplayManager> level = hub ? hub->gameplayManager() : nullptr;
  if (level && level->states) {
    // The level's own state only fills a gap: one set in the scene wins.
    if (!loadoutState) loadoutState = level->states->loadout;
    if (!pauseState) pauseState = level->states->pause;
  }
  if (loadoutState) loadoutState->OnChange.Add(this, &Self::UpdateState);
  if (pauseState) pauseState->OnChange.Add(this, &Self::OnPauseChanged);
  for (const Ref<LoadoutUIListBanner>& banner : heroBanners)
    banner->onHeroChanged.Add(this, &Self::OnHeroChanged);
  maxSlots = static_cast<int>(heroBanners.size());
  Platform::onPlatformUpdated.Add(this, &Self::UpdateButtonVisibility);
  InputHelpers::onControllerTypeChanged.Add(this, &Self::OnControllerTypeChanged);
  deployedHeroes.reserve(maxSlots);
}

// A level without a node, or one that wants the tutorial, leaves the slots as they are. The node's
// hero takes a slot only while it can be recruited; otherwise the level is set up as if it had
// none.
void LoadoutUI::OnSetup(Ref<Island> played) {
  island = played;
  if (!island || !island->levelNode || island->levelNode->WantsTutorial()) return;
  const Shared<CampaignSave> save = SaveOf(island);
  if (!save) return;
  Hero local = LevelHero();
  if (local && !local->Recruitable()) local = nullptr;
  SetupSlots(*save, local);
}

Ref<IslandViewfinder> LoadoutUI::Viewfinder() const {
  return manager ? manager->islandViewfinder() : nullptr;
}

LoadoutUI::Hero LoadoutUI::LevelHero() const {
  return island && island->levelNode ? island->levelNode->GetHeroDefinition() : nullptr;
}

// Fills the banners in the offered order. With 4 banners and a local hero, 3 are left for the
// campaign's heroes. The list of campaign heroes must be copied before BuildOrder runs, which
// looks ids up in it.
void LoadoutUI::SetupSlots(const CampaignSave& save, const Hero& local) {
  localHero = local;
  campaignHeroes.assign(save.heroes.begin(), save.heroes.end());
  int slots = maxSlots;
  if (localHero && slots > 0) {
    // The local hero gets no actions, so its banner has nothing to call for a click, a cycle or a
    // close.
    heroBanners.back()->Setup(localHero, {}, {}, {});
    --slots;
  }
  if (localCommanderTitle) localCommanderTitle->sceneObject->SetActive(localHero != nullptr);
  BuildOrder(save);
  int filled = 0;
  for (const Hero& entry : orderedHeroes) {
    if (filled >= slots) break;
    // A null entry passes this test and uses up a slot, which keeps it empty; a fatigued hero is
    // skipped without using one.
    if (entry && !entry->AvailableThisTurn()) continue;
    SetupSlot(heroBanners[filled++], entry);
  }
  for (; filled < slots; ++filled) SetupSlot(heroBanners[filled], nullptr);
  // The nulls have done their work once the slots are filled. Removed any earlier, they could not
  // hold a slot empty.
  std::erase(orderedHeroes, nullptr);
}

// Earlier sources win: the last deployment here, then the save's old order, then the remaining
// heroes. With remembered ids 2 and -1, no old order and fit heroes 0 to 2, the result is hero 2,
// null, hero 0, hero 1, so three slots show hero 2, nothing and hero 0.
void LoadoutUI::BuildOrder(const CampaignSave& save) {
  orderedHeroes.clear();
  // An id below 0 keeps an empty slot of the last deployment; a hero comes once, while it can
  // still fight this turn.
  const auto offer = [this](const Hero& hero) {
    if (hero && hero->AvailableThisTurn() && !Contains(orderedHeroes, hero))
      orderedHeroes.push_back(hero);
  };
  const auto offerId = [&](int id) {
    if (id < 0) {
      orderedHeroes.push_back(nullptr);
    } else {
      // An id with no hero behind it yields null, which offer ignores, so it leaves no empty slot,
      // unlike a negative id.
      offer(HeroById(id));
    }
  };
  for (const int id : deployedHeroes) offerId(id);
  if (save.oldDeployOrder)
    for (const int id : *save.oldDeployOrder) offerId(id);
  for (const Shared<HeroDefinition>& hero : save.heroes) offer(hero);
  // The fatigued come last, so that the popup can show them but no slot takes them.
  for (const Shared<HeroDefinition>& hero : save.heroes) {
    if (hero && hero->Available() && !hero->AvailableThisTurn() && !Contains(orderedHeroes, hero))
      orderedHeroes.push_back(hero);
  }
}

// An id is used as a position in the campaign's hero list, so that list must keep the save's
// order.
LoadoutUI::Hero LoadoutUI::HeroById(int id) const {
  if (id < 0 || id >= std::ssize(campaignHeroes)) return nullptr;
  return campaignHeroes[id];
}

void LoadoutUI::SetupSlot(const Ref<LoadoutUIListBanner>& banner, const Hero& hero) {
  banner->Setup(hero, clickAction, cycleAction, closeAction);
}

bool LoadoutUI::Paused() const { return pauseState && pauseState->IsActive(); }

void LoadoutUI::UpdateState(bool active) {
  // A pause asked for behind the level's loading card holds once the level is on. Opened then, the
  // screen would stand hidden over the pause menu and take its presses, so it waits for the resume.
  if (active && !Paused()) {
    OpenMenu();
  } else if (!active && IsOpen()) {
    CloseMenu();
  }
  UpdateVisibility();
}

// Pausing does not close an open screen, it only hides it. On resume the screen is opened only if
// the loadout state began during the pause and it is not open yet.
void LoadoutUI::OnPauseChanged() {
  if (!Paused() && loadoutState && loadoutState->IsActive() && !IsOpen()) OpenMenu();
  UpdateVisibility();
}

void LoadoutUI::UpdateVisibility() {
  const bool shown = loadoutState && loadoutState->IsActive() && !Paused();
  if (screenVisibility) screenVisibility->SetVisible(shown);
}

void LoadoutUI::OpenMenu() {
  UIMenu::OpenMenu();
  if (buttonContainerVisibility) buttonContainerVisibility->SetVisible(true, true);
}

// The popup and the notice belong to this screen, so both go before it closes and neither is left
// over the play.
void LoadoutUI::CloseMenu() {
  if (replacePopup && replacePopup->IsOpen()) replacePopup->CloseMenu();
  CloseNoFreeHeroNotice();
  UIMenu::CloseMenu();
}

// Runs again whenever focus comes back, for example from the popup, so the framing and the deploy
// button are brought up to date each time.
void LoadoutUI::OnGainedFocus() {
  UIMenu::OnGainedFocus();
  if (const Ref<IslandViewfinder> viewfinder = Viewfinder(); viewfinder && cameraTarget)
    viewfinder->Push(cameraTarget);
  FrameWholeIsland();
  UpdateButtonVisibility();
  if (deployButtonClickable) deployButtonClickable->SetDisabled(!CanDeploy());
}

void LoadoutUI::FrameWholeIsland() {
  const Ref<LevelCamera> camera = LevelCamera::Instance();
  const Ref<CameraZoomer> zoomer = camera ? camera->GetComponent<CameraZoomer>() : nullptr;
  const Ref<CameraLimiter> limiter = camera ? camera->GetComponent<CameraLimiter>() : nullptr;
  if (!zoomer || !limiter || !cameraTarget || !camera->CameraRef()) return;
  const float share = GetScreenSpaceNormalizedRect(*cameraTarget).width;
  // The share is the divisor below, so a target without width ends here.
  if (share <= 0) return;
  // The play's view is as wide as the screen, and the frame narrower, so a large island would
  // run off its edge: the view widens until the island fits, or as far as the camera goes. At
  // once, as the screen opens with the level.
  const float needed = std::min(
      limiter->IslandSpan(camera->CameraRef()->transform->Right()) / share, zoomer->OrthoMax());
  if (needed <= zoomer->Current()) return;
  // Only the first widening stores the width. A later one would store an already widened view, and
  // the deploy would then restore the wrong one.
  if (!unframedWidth) unframedWidth = zoomer->Current();
  SetViewWidth(*camera, *zoomer, needed);
}

void LoadoutUI::RestoreViewWidth() {
  const Ref<LevelCamera> camera = LevelCamera::Instance();
  const Ref<CameraZoomer> zoomer = camera ? camera->GetComponent<CameraZoomer>() : nullptr;
  // The play starts from the very view it would have had.
  if (zoomer && unframedWidth) SetViewWidth(*camera, *zoomer, *unframedWidth);
  unframedWidth.reset();
}

// The running seek is ended and the zoomer disabled before the width is set, so that neither works
// against the value given here.
void LoadoutUI::SetViewWidth(LevelCamera& camera, CameraZoomer& zoomer, float width) {
  zoomer.seeker.EndSeek();
  zoomer.SetEnabled(false);
  LevelCameraExtensions::SetOrthoWidth(camera, width);
}

void LoadoutUI::OnLostFocus() {
  UIMenu::OnLostFocus();
  UpdateButtonVisibility();
}

// Buttons stay visible without focus for mouse and keyboard, so they remain beside an open popup.
// With touch or a pad they show only while this screen has the focus.
void LoadoutUI::UpdateButtonVisibility() {
  if (!buttonContainerVisibility) return;
  const bool touch = Profile::userSettings && Profile::userSettings->GetCursorBehaviour() ==
                                                  UserSettings::CursorBehaviour::Touch;
  const bool pad = InputHelpers::ControllerTypeIs(ControllerType::Joystick);
  buttonContainerVisibility->SetVisible(IsFocussed() || (!touch && !pad));
}

void LoadoutUI::OnHeroChanged() {
  if (deployButtonClickable) deployButtonClickable->SetDisabled(!CanDeploy());
  if (const Ref<RectTransform> own = GetComponent<RectTransform>()) Layout::RebuildNow(*own);
}

// The list is scratch space shared by several methods. Each clears it when done, and none may rely
// on what it held before.
bool LoadoutUI::CanDeploy() {
  const bool can = CanDeploy(heroListCache);
  heroListCache.clear();
  return can;
}

// The heroes come out in slot order with the empty slots left out. One fatigued hero on a slot
// refuses the whole deployment, though the list is still filled with the others; the local hero is
// exempt from that test.
bool LoadoutUI::CanDeploy(std::vector<Hero>& heroes) {
  heroes.clear();
  bool refused = false;
  for (const Ref<LoadoutUIListBanner>& banner : heroBanners) {
    const Hero hero = banner->heroDef();
    if (!hero) continue;
    if (IsLocalHero(hero) || hero->AvailableThisTurn()) {
      heroes.push_back(hero);
    } else {
      refused = true;
    }
  }
  // A hero waiting on its own island joins only by fighting there, and never alone.
  const bool localAboard = !localHero || Contains(heroes, localHero);
  // With a local hero, it alone counts 1 and is refused, while it and one other make 2 and pass.
  // Without one, a single hero is enough.
  const int fewest = localHero ? 2 : 1;
  return localAboard && std::ssize(heroes) >= fewest && !refused;
}

// Passing the slot's own hero as the start keeps it in the list, so a cycle can find its place;
// passing null removes every hero now on a banner.
void LoadoutUI::GetAvailableHeroes(std::vector<Hero>& heroes, bool includeTired,
                                   const Hero& start) {
  heroes.clear();
  for (const Hero& hero : orderedHeroes) {
    if (hero && (includeTired ? hero->Available() : hero->AvailableThisTurn()))
      heroes.push_back(hero);
  }
  for (const Ref<LoadoutUIListBanner>& banner : heroBanners) {
    const Hero shown = banner->heroDef();
    if (shown && shown != start) std::erase(heroes, shown);
  }
}

// The null added at the end is the empty place in the ring. With A, B and null, going left from A
// gives (0 - 1 + 3) % 3 = 2, the empty place, and going right from there gives (2 + 1 + 3) % 3 =
// 0, A again. A hero not in the ring, such as a fatigued one, is returned unchanged.
LoadoutUI::Hero LoadoutUI::GetNextDeployableHero(Hero current, int direction) {
  GetAvailableHeroes(heroListCache, false, current);
  heroListCache.push_back(nullptr);
  Hero next = current;
  const auto at = std::ranges::find(heroListCache, current);
  if (at != heroListCache.end()) {
    const int ring = static_cast<int>(heroListCache.size());
    // Adding the ring's size before the remainder keeps a step of -1 from the first place from
    // giving a negative index.
    const int position = static_cast<int>(at - heroListCache.begin());
    next = heroListCache[(position + direction + ring) % ring];
  }
  heroListCache.clear();
  return next;
}

void LoadoutUI::HandleListHeroClicked(Ref<LoadoutUIListBanner> banner) {
  GetAvailableHeroes(heroListCache, true, nullptr);
  // A filled slot opens the popup even when no hero is free, since it can still be emptied there.
  // Fatigued heroes count too, so an empty slot is refused only when there is nothing at all to
  // list.
  if (!banner->IsEmpty() || !heroListCache.empty()) {
    if (const Ref<RectTransform> own = GetComponent<RectTransform>()) Layout::RebuildNow(*own);
    if (replacePopup) replacePopup->OpenMenu(listTransform, banner, heroListCache);
    const Hero shown = banner->heroDef();
    if (!InputHelpers::ControllerTypeIs(ControllerType::Mouse) || !shown) {
      SoundWrapper::PostEvent(SoundID::UiButtonClick());
    } else {
      SoundWrapper::PostEvent(shown->voice ? shown->voice->portraitSelectAudio
                                           : SoundID::UiButtonClick());
    }
  } else {
    RefuseEmptySlot();
  }
  heroListCache.clear();
}

void LoadoutUI::RefuseEmptySlot() {
  SoundWrapper::PostEvent(SoundID::uiError);
  if (const Ref<IslandUINotification> shown = NoFreeHeroNotice()) {
    shown->Flash();
    return;
  }
  const Ref<IslandUINotificationManager> notices = manager ? manager->notifications : nullptr;
  if (!notices) return;
  noFreeHeroNotice = notices->PostMessage(noFreeHeroTerm, IslandUINotification::Priority::Tutorial,
                                          noFreeHeroSeconds);
  // The id is kept with the reference, because the same notice object can later carry another
  // message under a different id.
  noFreeHeroNoticeId = noFreeHeroNotice ? noFreeHeroNotice->id : 0;
}

Ref<IslandUINotification> LoadoutUI::NoFreeHeroNotice() const {
  const bool ours =
      noFreeHeroNotice && noFreeHeroNotice->id == noFreeHeroNoticeId && noFreeHeroNotice->IsOpen();
  return ours ? noFreeHeroNotice : nullptr;
}

// Closes the notice only while it still carries this screen's message, so that another message
// shown by the same object stays up.
void LoadoutUI::CloseNoFreeHeroNotice() {
  if (const Ref<IslandUINotification> shown = NoFreeHeroNotice()) shown->Close();
  noFreeHeroNotice = nullptr;
}

void LoadoutUI::HandleListHeroClose(Ref<LoadoutUIListBanner> banner) {
  SetupSlot(banner, nullptr);
  if (replacePopup && replacePopup->IsOpen()) replacePopup->CloseMenu();
  SoundWrapper::PostEvent(clearAudio);
}

// The slots are checked again at the press, whatever the button shows, and a refusal changes
// nothing but the sound. The screen is not closed here; that follows from the loadout state
// turning inactive.
void LoadoutUI::HandleDeployButton() {
  if (!CanDeploy(heroListCache)) {
    heroListCache.clear();
    SoundWrapper::PostEvent(SoundID::uiError);
    return;
  }
  // Moves the heroes out of the shared list, so that a check of the slots during the spawning
  // cannot change what is being deployed.
  const std::vector<Hero> deploying = std::exchange(heroListCache, {});
  if (const Ref<IslandViewfinder> viewfinder = Viewfinder(); viewfinder && cameraTarget)
    viewfinder->Remove(cameraTarget);
  RestoreViewWidth();
  std::string ids;
  for (const Hero& hero : deploying) ids += fmt::format(" {}", hero->id);
  Log::Info("Deploying the heroes{} from the loadout", ids);
  const Ref<IslandGameplayManager> level = manager ? manager->gameplayManager() : nullptr;
  if (level && level->squadSpawner) level->squadSpawner->SpawnEnglishSquads(deploying);
  RememberDeployment(deploying);
  SoundWrapper::PostEvent(SoundID::UiButtonClick());
}

// Walks as many places as there are banners and pads with -1. With 4 slots, hero 3 and the local
// hero, it stores 3, -1, -1: the local hero is left out, because its slot is filled from the level
// node.
void LoadoutUI::RememberDeployment(const std::vector<Hero>& deployed) {
  deployedHeroes.clear();
  for (int i = 0; i < maxSlots; ++i) {
    const Hero hero = i < std::ssize(deployed) ? deployed[i] : nullptr;
    if (IsLocalHero(hero)) continue;
    deployedHeroes.push_back(hero ? hero->id : -1);
  }
}

void LoadoutUI::HandleExitToMapButton() {
  // The keyboard's cancel also pauses; leaving is for the pointer, the pad and the pause menu.
  if (InputHelpers::ControllerTypeIs(ControllerType::Keyboard)) {
    SoundWrapper::PostEvent(SoundID::uiError);
    return;
  }
  SoundWrapper::PostEvent(SoundID::exitLevel);
  const Ref<IslandGameplayManager> level = manager ? manager->gameplayManager() : nullptr;
  if (level && level->levelLeaver) level->levelLeaver->ExitLevel();
}

// Works only with the pad, on the banner that has its focus; with none focused it does nothing. An
// empty slot and the level's own hero give the error sound instead.
void LoadoutUI::HandleClearHeroButton() {
  if (!InputHelpers::ControllerTypeIs(ControllerType::Joystick)) return;
  const auto focused = std::ranges::find_if(heroBanners, [](const Ref<LoadoutUIListBanner>& b) {
    const Ref<UIClickable> own = b->clickable();
    return own && own->Navigable() && own->Navigable()->HasFocus();
  });
  if (focused == heroBanners.end()) return;
  const Hero shown = (*focused)->heroDef();
  if (!shown || shown == LevelHero()) {
    SoundWrapper::PostEvent(SoundID::uiError);
    return;
  }
  SetupSlot(*focused, nullptr);
  SoundWrapper::PostEvent(SoundID::UiButtonClick());
}

// Drops what belongs to the level but keeps the remembered deployment, which the next setup of the
// same island reads.
void LoadoutUI::OnWipe(Ref<Island>) {
  orderedHeroes.clear();
  for (const Ref<LoadoutUIListBanner>& banner : heroBanners) banner->Setup(nullptr, {}, {}, {});
  if (screenVisibility) screenVisibility->SetVisible(false, true);
  island = nullptr;
  localHero = nullptr;
  campaignHeroes.clear();
  unframedWidth.reset();  // the next level's camera starts from its own view
}

// Leaving the island also forgets the deployment, so the next island's slots do not start from
// this one's choice.
void LoadoutUI::OnLeave(Ref<Island>) {
  orderedHeroes.clear();
  deployedHeroes.clear();
}

}  // namespace skerwind
