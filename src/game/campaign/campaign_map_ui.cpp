/*
 * Drives the campaign map screen: it binds the buttons, fits them and the map around the shop's
 * strip, and plays the sequences that follow a new turn, a finished level, a defeat, a win or a
 * checkpoint reload. When the screen is enabled with lastPlayedLevel set, it plays the result or
 * the win; otherwise it waits for input. A sequence blocks input and sets `running` before its
 * first wait and resets both at its end, so that OnDisable can tell what was cut short. The new
 * turn is decided and saved before the frontier line moves, and the animation then follows the
 * record. Once a result has been shown, lastPlayedLevel and pendingUnlocks are cleared, which
 * frees the next-turn button.
 */
#include "game/campaign/campaign_map_ui.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animator.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/rect_transform.h"
#include "engine/content/content.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/screen.h"
#include "engine/input/input_player.h"
#include "engine/math/scalar.h"
#include "game/campaign/campaign.h"
#include "game/campaign/campaign_shop.h"
#include "game/campaign/level_node.h"
#include "game/campaign/level_state.h"
#include "game/campaign/level_visuals.h"
#include "game/campaign/map/campaign_camera_controller.h"
#include "game/campaign/map/link_spawner.h"
#include "game/campaign/screen/campaign_map_buttons.h"
#include "game/campaign/screen/campaign_map_game_over_header.h"
#include "game/campaign/screen/campaign_map_level_nodes.h"
#include "game/campaign/screen/campaign_map_next_turn_display.h"
#include "game/campaign/screen/campaign_map_options.h"
#include "game/campaign/screen/campaign_map_upgrades_display.h"
#include "game/campaigngen/map/line_frontier.h"
#include "game/devtools/console_status.h"
#include "game/devtools/debug_settings.h"
#include "game/foundation/animators/animated_state.h"
#include "game/foundation/audio/sound_id.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/foundation/math/camera_extensions.h"
#include "game/foundation/time/time_slicing.h"
#include "game/gameflow/meta_menu_helpers.h"
#include "game/gameflow/states/stack.h"
#include "game/gameflow/states/state.h"
#include "game/heroes/hero_definition.h"
#include "game/hud/endoflevel/game_over_stats_ui.h"
#include "game/hud/island/level_node_ui_proxy.h"
#include "game/input/input_helpers.h"
#include "game/input/menus/ui_interactable.h"
#include "game/input/menus/ui_navigable.h"
#include "game/islandgen/pipeline/island_generator.h"
#include "game/platform/core/base_platform_manager.h"
#include "game/profile/profile.h"
#include "game/profile/records/campaign_save.h"
#include "game/profile/records/campaign_stats.h"
#include "game/profile/records/user_save.h"
#include "game/render/canvas/ui_visibility.h"
#include "game/render/frontier/frontier.h"
#include "game/uikit/menus/modal_overlay.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Text, "CHECKPOINT/LOAD/TITLE"},
    {engine::RequireContent::Kind::Text, "CHECKPOINT/LOAD/MESSAGE"},
    {engine::RequireContent::Kind::Text, "UI/COMMON/CONTINUE"},
    {engine::RequireContent::Kind::Sound, "UI/Map/MoveCloud"},
    {engine::RequireContent::Kind::Sound, "UI/Map/LineMove"},
    {engine::RequireContent::Kind::Sound, "UI/Map/EnglishLineMove"},
    {engine::RequireContent::Kind::Sound, "Mus/LostTroop"}};
}  // namespace

namespace skerwind {

DECLARE(CampaignMapUI) {
  FIELDS(optionsMenu, cameraController, gameOverHeader, stats, nodes, upgradesProxy,
         upgradesClickable, nextTurnClickable, optionsButton, leftTabClickable, rightTabClickable,
         coinTransform, buttons, nextTurnDisplay, upgradesDisplay, pauseButtonActionID,
         unpauseButtonActionID, cloudUncoverId, frontierMoveAudio, frontierPredictMoveAudio,
         heroDeadAudioId);
  OPERATIONS(Options, HandleNextTurnButton, PlayIfVisible, OpenUpgradesMenu);
}

namespace {

/// The longest the checkpoint's level stays lit before the question.
constexpr float kLongestLingering = 0.75f;
/// The camera's flight to a checkpoint may end once it is this near, in map units.
constexpr float kNearEnough = 12;
/// The frontier search rests a frame after this many levels.
constexpr int kSearchStepsPerFrame = 10;
/// How far the map's buttons may stray from the strip, in canvas units, before they move.
constexpr float kLayoutSlack = 0.5f;
/// How far above the strip the buttons after a defeat stand, in canvas units.
constexpr float kGameOverButtonsGap = 24;
/// How far the won buttons stand from the statistics beside the end island, in pixels.
constexpr float kWonButtonsGap = 24;
/// How quickly the won buttons make way for the statistics, as a share of the way each second.
constexpr float kMakingWayRate = 8;
/// Beyond the rightmost island in sight, past the buttons, the room that the map can scroll to
/// bring the island out from under them whole, in map units.
constexpr float kRoomForAnIsland = 20;
/// How far, in map units, the scroll past the buttons may stray before the limits follow.
constexpr float kBorderSlack = 0.5f;
/// The room that the map leaves above the shop's strip for the names of its bottom row.
constexpr float kRoomForTheNames = 60;
/// The room round an island that a result brings out from under the buttons, in pixels, besides
/// what the camera's seek stops short by: enough for the name beneath it.
constexpr float kRoomRoundAnIsland = 24;
/// The bool of a node's animator that is set while the result unlocks it.
constexpr std::string_view kUnlock = "Unlock";

// Gives an empty handle without a campaign, so callers need one test for both no campaign and no
// save. A non-empty result also proves that `campaign` may be dereferenced.
Shared<CampaignSave> SaveOf(const Ref<Campaign>& campaign) {
  return campaign ? campaign->CampaignSave() : Shared<CampaignSave>();
}

// Inactive children are searched too, so a level whose visuals are hidden still yields them.
Ref<LevelVisuals> VisualsOf(const Ref<LevelNode>& level) {
  return level ? level->GetComponentInChildren<LevelVisuals>(Inactive::Include)
               : Ref<LevelVisuals>();
}

// A linear search. SearchForWayOut relies on it to list each level once, and so to end even where
// links form a ring.
bool Contains(const std::vector<Ref<LevelNode>>& levels, const Ref<LevelNode>& level) {
  return std::ranges::find(levels, level) != levels.end();
}

/// The smooth step from 0 to 1.
float Smooth(float t) {
  // Without the clamp the cubic falls again past 1: an input of 1.5 would give 2.25 * 0 = 0
  // instead of 1.
  t = Clamp01(t);
  return t * t * (3 - 2 * t);
}

}  // namespace

// ---- Set-up and binding.

void CampaignMapUI::OnGameAwake() {
  // Hidden until the campaign state changes to active; the listener below then switches the
  // object, and with it OnEnable and OnDisable.
  sceneObject->SetActive(false);
  if (const Ref<Stack> stack = Stack::Instance(); stack && stack->stateCampaign) {
    stack->stateCampaign->OnChange.Add(this,
                                       [this](bool active) { sceneObject->SetActive(active); });
  }
  // The upgrades buttons, for a campaign that runs and for one that is won, open the shop while a
  // hero can use it.
  for (const Ref<UIClickable>& upgrades :
       {upgradesClickable, buttons ? buttons->wonGameUpgrade : Ref<UIClickable>()}) {
    if (upgrades) upgrades->onClick.Add(this, &Self::OpenUpgradesMenu);
  }
  if (nextTurnClickable) nextTurnClickable->onClick.Add(this, &Self::HandleNextTurnButton);
  if (buttons && buttons->wonGameMainManu) {
    buttons->wonGameMainManu->onClick.Add(this, [] {
      MetaMenuHelpers::ExitToMainMenu();
      SoundWrapper::PostEvent(SoundID::UiButtonClick());
    });
  }
  // Looks among the parents first. An empty result is left as it is, because OnNewCampaign
  // searches again more widely.
  if (!upgradesProxy) upgradesProxy = GetComponentInParent<ICampaignShopProxy>(Inactive::Include);
  for (const auto& [tab, direction] :
       {std::pair{leftTabClickable, -1}, std::pair{rightTabClickable, 1}}) {
    if (!tab) continue;
    // The direction is captured by value, since the loop's own variable is gone by the time of a
    // click.
    tab->onClick.Add(this, [this, direction] {
      if (upgradesProxy) upgradesProxy->HandleMapTab(direction);
      if (nextTurnDisplay) nextTurnDisplay->Close();
    });
  }
  if (optionsButton) optionsButtonVisibility = optionsButton->GetComponent<IUIVisibility>();
  // Moving the focus to another element closes the next-turn panel. Losing the focus altogether,
  // an empty navigable, leaves it open.
  onFocusedNavigableChanged.Add(this, [this](Ref<IUINavigable> navigable) {
    if (navigable && nextTurnDisplay) nextTurnDisplay->Close();
  });
  if (cameraController) {
    const auto close = [this] {
      if (nextTurnDisplay) nextTurnDisplay->Close();
    };
    cameraController->onDrag.Add(this, close);
    cameraController->onBackgroundClick.Add(this, close);
  }
  if (gameOverHeader) gameOverHeader->Init(this);
  if (optionsMenu) optionsMenu->mapUI = this;
}

void CampaignMapUI::OnNewCampaign(CampaignManager& manager, Campaign& made) {
  islandGenerator = manager.islandGenerator;
  // Set before the calls below, because RefreshNextTurnButton reaches the save through this
  // member.
  campaign = Ref<Campaign>(&made);
  frontier = made.GetComponentInChildren<Frontier>(Inactive::Include);
  running = Running::Nothing;
  SetBlockingInput(false);
  RefreshNextTurnButton();
  for (const Ref<LevelNode>& level : made.levels) {
    const Shared<AnimatedState> clouds = LevelVisuals::CloudStateOf(level);
    if (!clouds) continue;
    // The focus is tested when the clouds part, not here, so clouds uncovered while another menu
    // has the focus make no sound.
    clouds->OnActivate.Add(this, [this] {
      if (IsFocussed()) SoundWrapper::PostEvent(cloudUncoverId);
    });
  }
  // The optional doubles as a sign that a campaign is present: OnCampaignExit empties it, and
  // SearchForWayOut stops when it finds it empty after a wait. An existing one is kept with its
  // storage.
  if (!levelNodeStack) {
    levelNodeStack.emplace();
    levelNodeStack->reserve(made.levels.size());
  }
  if (gameOverHeader) gameOverHeader->SetActive(false);
  // The shop's scene may come after the map's.
  if (!upgradesProxy) upgradesProxy = FindFirst<ICampaignShopProxy>(Inactive::Include);
  if (const Ref<ICampaignShop> shop = Shop()) {
    // Removing first keeps a single subscription if two campaigns arrive without an exit between
    // them; otherwise OnUpgradesClosed would run twice for one closing.
    shop->ClosedEvent().RemoveAllOf(this);
    shop->ClosedEvent().Add(this, &Self::OnUpgradesClosed);
  }
}

// Looked up through the proxy at each use, not stored, so callers must expect an empty reference
// at any time.
Ref<ICampaignShop> CampaignMapUI::Shop() const {
  return upgradesProxy ? upgradesProxy->Shop() : Ref<ICampaignShop>();
}

// A visit to the shop may change what the heroes can still do this turn, so the three things that
// show it are refreshed together: the marker on the map, the next-turn panel and the button.
void CampaignMapUI::OnUpgradesClosed() {
  const Shared<CampaignSave> save = SaveOf(campaign);
  if (campaign && campaign->heroesAvaliable && save)
    campaign->heroesAvaliable->SetActive(save->HeroesAvailableThisTurn());
  if (nextTurnDisplay) nextTurnDisplay->UpdateHeroesDisplay();
  RefreshNextTurnButton();
}

// Unhooks the shop while it can still be reached, then drops everything that refers to the
// campaign. The other methods treat an empty `campaign` as having nothing to do.
void CampaignMapUI::OnCampaignExit(CampaignManager&, Campaign&) {
  if (const Ref<ICampaignShop> shop = Shop()) shop->ClosedEvent().RemoveAllOf(this);
  levelNodeStack.reset();
  linkList.clear();
  campaign = {};
  frontier = {};
}

// lastPlayedLevel is the sign that the player has come back from a level. The sequences clear it
// when they finish, so enabling the screen again later does not replay them.
void CampaignMapUI::OnEnable() {
  if (!campaign || !campaign->lastPlayedLevel) return;
  const Shared<CampaignSave> save = SaveOf(campaign);
  if (save && save->WonGame()) {
    WonGame();
  } else {
    LevelComplete();
  }
}

void CampaignMapUI::OnDisable() {
  // The routines end with the screen. What they left half done is finished at once, so that
  // coming back finds the map as the player would have seen it at the end.
  if (running == Running::LevelComplete) FinishPendingUnlocks();
  // A result left before it was told still marks its level played, without a sound.
  if (const Ref<LevelNode> level = std::exchange(untoldResult, {}); level && level->played) {
    // Switches the marker directly instead of calling Played, as TellResult does while the screen
    // is up.
    level->played->SetActive(true);
    if (const Ref<LevelVisuals> visuals = VisualsOf(level)) visuals->UpdateHouses();
  }
  // A sequence that ran to its end has already set this to Nothing and released the input, so the
  // clean-up is for one cut short.
  if (running != Running::Nothing) {
    running = Running::Nothing;
    ResetRotators();
    linkList.clear();
    SetBlockingInput(false);
  }
}

// Shows at once the unlocks that LevelCompleteRoutine would have revealed one by one. Clearing
// lastPlayedLevel as well keeps the next OnEnable from telling the same result again.
void CampaignMapUI::FinishPendingUnlocks() {
  if (!campaign) return;
  for (const Ref<LevelNode>& level : campaign->pendingUnlocks)
    if (level && level->unlocked) level->unlocked->SetActive(true);
  // While this is set, ShouldEnableNextTurnButton refuses, so leaving it would keep the next-turn
  // button disabled for good.
  campaign->lastPlayedLevel = {};
  campaign->pendingUnlocks.clear();
}

// The quaternion takes w first, so (1, 0, 0, 0) is no rotation at all.
void CampaignMapUI::ResetRotators() {
  for (const Ref<Transform>& rotator : nextTurnRotators)
    if (rotator) rotator->SetLocalRotation(Quat(1, 0, 0, 0));
}

// ---- The menu.

void CampaignMapUI::SetBlockingInput(bool value) {
  // The one switch for a running sequence: besides the menu's own block it tells the shop that the
  // map is animating and hides the options button. A sequence that blocks must also release, or
  // the screen stays dead to input.
  UIMenu::SetBlockingInput(value);
  if (const Ref<ICampaignShop> shop = Shop()) shop->CampaignMapAnimating(value);
  if (optionsButtonVisibility) optionsButtonVisibility->SetVisible(!value);
}

void CampaignMapUI::OpenMenu() {
  if (optionsButtonVisibility) optionsButtonVisibility->SetVisible(CanOpenUpgradesMenu(), true);
  if (buttons) buttons->SetVisible(CanShowNextTurnButton(), true);
  // With a result still to be told the heroes' display is left alone here; the level-complete
  // sequence updates it once the result has been shown.
  if (campaign && !campaign->lastPlayedLevel && nextTurnDisplay)
    nextTurnDisplay->UpdateHeroesDisplay();
  UIMenu::OpenMenu();
  if (BasePlatformManager* platform = BasePlatformManager::Instance()) {
    // Without a loaded save the presence reports 0 percent.
    const int percent = Profile::campaign ? Profile::campaign->PercentComplete() : 0;
    platform->SetRichPresenceDetails("CAMPAIGN_MAP_ALT", {std::to_string(percent)});
    platform->SetRichPresenceLargeImage("CAMPAIGN_MAP");
    platform->SendRichPresence();
  }
}

void CampaignMapUI::OnGainedFocus() {
  UIMenu::OnGainedFocus();
  if (buttons && buttons->visibility) buttons->visibility->SetActive(CanShowNextTurnButton());
  if (const Ref<ICampaignShop> shop = Shop(); shop && upgradesDisplay)
    upgradesDisplay->SetAvailable(shop->upgradesAvailable(), true);
  // OnLostFocus disabled the button outright, so its state has to be worked out again here. While
  // a sequence waits on lastPlayedLevel it stays disabled even with the focus.
  RefreshNextTurnButton();
  if (optionsButtonVisibility) optionsButtonVisibility->SetVisible(!BlockingInput());
}

// The counterpart of OnGainedFocus: whatever is disabled or hidden here is judged afresh when the
// focus returns.
void CampaignMapUI::OnLostFocus() {
  UIMenu::OnLostFocus();
  if (nextTurnClickable) nextTurnClickable->SetDisabled(true);
  if (optionsButtonVisibility) optionsButtonVisibility->SetVisible(false);
  if (nextTurnDisplay) nextTurnDisplay->Close();
}

// Tries the current element, then the last one, then the island of the level last played. A
// candidate that can no longer be navigated is passed over, and after a defeat nothing on the map
// takes the focus.
Ref<IUINavigable> CampaignMapUI::GetDefaultNavigable() {
  const Shared<CampaignSave> save = SaveOf(campaign);
  if (!save || save->LostGame()) return {};
  const auto navigable = [](const Ref<IUINavigable>& candidate) {
    return candidate && candidate->IsNavigable();
  };
  if (const Ref<IUINavigable> current = GetCurrentNavigable(); navigable(current)) return current;
  if (const Ref<IUINavigable> last = GetLastNavigable(); navigable(last)) return last;
  // An index that is negative or past the end names no level. Testing it here keeps at() below
  // from throwing.
  if (!nodes || save->lastPlayedLevelIdx < 0 ||
      save->lastPlayedLevelIdx >= static_cast<int>(campaign->levels.size()))
    return {};
  const Ref<LevelNodeUIProxy> proxy =
      nodes->GetProxy(campaign->levels.at(save->lastPlayedLevelIdx));
  return proxy && proxy->navigable ? Ref<IUINavigable>(proxy->navigable) : Ref<IUINavigable>();
}

// ---- Buttons and input.

bool CampaignMapUI::CanShowNextTurnButton() const {
  // False for a defeat, true without a save and also after a win, since WonGameRoutine shows the
  // won game's buttons through the same visibility.
  const Shared<CampaignSave> save = SaveOf(campaign);
  return !(save && save->GameOver() && !save->WonGame());
}

bool CampaignMapUI::ShouldEnableNextTurnButton() const {
  const Shared<CampaignSave> save = SaveOf(campaign);
  // A result still being told, or another menu in front, disables the button whatever the heroes
  // can do.
  if (!save || campaign->lastPlayedLevel || !IsFocussed()) return false;
  if (alwaysAllowNextTurn) return true;
  // Ending the turn is offered once some hero still in play has nothing left to do in it. With two
  // such heroes both available this turn the button stays disabled; as soon as one of them is not,
  // it is enabled.
  return std::ranges::any_of(save->heroes, [](const Shared<HeroDefinition>& hero) {
    return hero && hero->Available() && !hero->AvailableThisTurn();
  });
}

// Unlike the next-turn test this ignores the current turn: a hero who is used up for now still
// opens the shop.
bool CampaignMapUI::CanOpenUpgradesMenu() const {
  const Shared<CampaignSave> save = SaveOf(campaign);
  return save && std::ranges::any_of(save->heroes, [](const Shared<HeroDefinition>& hero) {
           return hero && hero->Available();
         });
}

void CampaignMapUI::OpenUpgradesMenu() {
  if (CanOpenUpgradesMenu() && upgradesProxy) upgradesProxy->OpenMenu();
}

// Has to be called after a change to anything that ShouldEnableNextTurnButton reads, such as the
// focus, lastPlayedLevel or the heroes, because the button does not follow them by itself.
void CampaignMapUI::RefreshNextTurnButton() {
  if (nextTurnClickable) nextTurnClickable->SetDisabled(!ShouldEnableNextTurnButton());
}

void CampaignMapUI::HandleNextTurnButton() {
  // A second press in the frame of the first, or one during a routine, starts nothing.
  if (BlockingInput() || !campaign) return;
  const Shared<CampaignSave> save = SaveOf(campaign);
  if (!save) return;
  // With heroes still able to act, the first press opens a warning and plays the error sound; a
  // second press while that warning stands ends the turn. With no such hero the first press is
  // enough.
  if (!save->HeroesAvailableThisTurn() ||
      (nextTurnDisplay && nextTurnDisplay->promptingHeroesAvailable())) {
    NextTurn();
    SoundWrapper::PostEvent(SoundID::UiButtonClick());
  } else {
    if (nextTurnDisplay) nextTurnDisplay->PromptHeroesAvailable();
    SoundWrapper::PostEvent(SoundID::uiError);
  }
}

void CampaignMapUI::NoCommandsAvailablePrompt() {
  SoundWrapper::PostEvent(SoundID::uiError);
  if (nextTurnDisplay) nextTurnDisplay->PromptAllHeroesFatigued();
}

void CampaignMapUI::AnyMapClick() {
  // The warning that all heroes are fatigued survives a click on the map; any other content of the
  // panel is closed by it.
  if (nextTurnDisplay && !nextTurnDisplay->promptingAllFatigued()) nextTurnDisplay->Close();
}

void CampaignMapUI::SetNextTurnVisible(bool visible) {
  // A request to show the buttons is overruled after a defeat, when the header's own buttons take
  // their place.
  if (buttons && buttons->visibility)
    buttons->visibility->SetActive(visible && CanShowNextTurnButton());
}

void CampaignMapUI::PlayIfVisible(SoundEventReference id) {
  if (IsFocussed()) SoundWrapper::PostEvent(id);
}

void CampaignMapUI::Options() {
  SoundWrapper::PostEvent(SoundID::UiButtonClick());
  if (optionsMenu) optionsMenu->OpenMenu();
  if (nextTurnDisplay) nextTurnDisplay->Close();
}

void CampaignMapUI::Update() {
  const InputPlayer& player = InputPlayer::Get(0);
  // Pause is handled before unpause. If one button carries both actions, the check of the options
  // menu's gainedFocusTime keeps HandleUnpause from closing what HandlePause has just opened.
  if (player.ButtonDown(pauseButtonActionID)) HandlePause();
  if (player.ButtonDown(unpauseButtonActionID)) HandleUnpause();
  // The three layout steps run every frame, because the strip, the statistics and the screen may
  // change at any time. Each writes only when a value has strayed past its slack, so a settled
  // layout is left alone.
  StandButtonsOnTheStrip();
  KeepWonButtonsClearOfTheStats();
  LetTheMapScrollPastTheButtons();
}

namespace {

/// How far above the bottom of `rect`'s parent the world height `y` lies, in the parent's units.
float HeightInParent(const RectTransform& rect, float y) {
  const Ref<Transform> parent = rect.Parent();
  const Ref<RectTransform> area = parent ? parent.As<RectTransform>() : nullptr;
  // A parent that is not a RectTransform has no bottom to measure from, so the height counts as 0.
  if (!area) return 0;
  // Local heights count from the parent's pivot, so its lower edge is taken off: a point at local
  // y -400 in a rect that begins at -540 lies 140 up. Anything below the edge gives 0.
  return std::max(0.0f, parent->InverseTransformPoint({0, y, 0}).y - area->GetRect().YMin());
}

/// The world bounds of the buttons shown in `group`, none while it shows none.
std::optional<Rect> WorldBoundsOfButtons(const Ref<SceneObject>& group) {
  if (!group || !group->IsActiveInHierarchy()) return std::nullopt;
  std::optional<Rect> all;
  // The direct children are measured and not the group's own rect, which may be larger than the
  // buttons it shows. Hidden children take no room.
  for (const Ref<Transform>& child : group->transform->Children()) {
    const Ref<RectTransform> rect = child.As<RectTransform>();
    if (!rect || !child->sceneObject->IsActiveInHierarchy()) continue;
    const Rect bounds = rect->BoundsIn(nullptr);
    // The first button sets the bounds outright. Starting the union from an empty Rect would
    // stretch it to the world's origin.
    all = all ? Rect::FromMinMax(glm::min(all->Min(), bounds.Min()),
                                 glm::max(all->Max(), bounds.Max()))
              : bounds;
  }
  return all;
}

/// The world span across the screen of the buttons shown in `group`, none while it shows none.
std::optional<std::pair<float, float>> WorldSpanOfButtons(const Ref<SceneObject>& group) {
  const std::optional<Rect> bounds = WorldBoundsOfButtons(group);
  if (!bounds) return std::nullopt;
  return std::pair(bounds->XMin(), bounds->XMax());
}

}  // namespace

// Fits four things to the top of the shop's lowered bar: the row of buttons, the two buttons after
// a defeat, the map's view and the limiter of its viewport. Without a shop or a bar height they
// stay as they are.
void CampaignMapUI::StandButtonsOnTheStrip() {
  const Ref<ICampaignShop> shop = Shop();
  const std::optional<float> barTop = shop ? shop->LoweredBarTop() : std::nullopt;
  if (!barTop) return;
  // The shop's canvas scales apart from the map's on some devices, so the two meet in the world.
  // While the strip rises, the buttons stay where they stood.
  const Ref<RectTransform> rect = buttons && shop->RaiseAmount() <= 0
                                      ? buttons->transform.As<RectTransform>()
                                      : Ref<RectTransform>();
  if (rect) {
    // The portraits peek above the bar, and where they pass under the buttons, as the larger
    // buttons of a phone make them, the buttons stand on the portraits instead.
    float standOn = *barTop;
    for (const Ref<SceneObject>& group : {buttons->normalButtons, buttons->wonGameButtons}) {
      const std::optional<std::pair<float, float>> span = WorldSpanOfButtons(group);
      const std::optional<float> top =
          span ? shop->LoweredPortraitsTop(span->first, span->second) : std::nullopt;
      // The higher of the two groups' obstacles decides. With the bar at 200, a portrait top of
      // 230 under one group and none under the other, the row stands on 230.
      if (top) standOn = std::max(standOn, *top);
    }
    // The row is lifted as a whole, so both groups of buttons keep their places within it.
    const float lift = HeightInParent(*rect, standOn);
    if (std::abs(rect->AnchoredPosition().y - lift) > kLayoutSlack)
      rect->SetAnchoredPosition({rect->AnchoredPosition().x, lift});
  }
  // The ways on after a defeat stand above the strip too, or its bar dims them as if disabled.
  if (gameOverHeader) {
    for (const Ref<CanvasGroup>& group :
         {gameOverHeader->continueButton, gameOverHeader->checkpointButton}) {
      const Ref<RectTransform> button = group ? group->transform.As<RectTransform>() : nullptr;
      if (!button) continue;
      // The anchored position belongs to the pivot, so the pivot's share of the height is added to
      // set the lower edge 24 units above the bar. With the bar at 100, a height of 60 and a pivot
      // at 0.5 this gives 100 + 24 + 30 = 154.
      const float centre = HeightInParent(*button, *barTop) + kGameOverButtonsGap +
                           button->Pivot().y * button->GetRect().height;
      if (std::abs(button->AnchoredPosition().y - centre) > kLayoutSlack)
        button->SetAnchoredPosition({button->AnchoredPosition().x, centre});
    }
  }
  // The map fills the screen down to the strip, so that no island lies under the portraits.
  const Ref<RectTransform> view =
      cameraController ? cameraController->transform.As<RectTransform>() : nullptr;
  if (view) {
    // Only the lower edge is moved; the offset's x is handed back unchanged.
    const float inset = HeightInParent(*view, *barTop);
    if (std::abs(view->OffsetMin().y - inset) > kLayoutSlack)
      view->SetOffsetMin({view->OffsetMin().x, inset});
  }
  // The names under the bottom row of islands stand below the map's own extent: its bounds leave
  // them room above the strip.
  const Ref<RectTransform> bounds =
      cameraController ? cameraController->cameraViewPortSizeLimiter : nullptr;
  // If the limiter is the view itself, the inset above has to stand. Setting both would move the
  // same edge up and down by the room for the names in every frame.
  if (bounds && bounds != view) {
    const float foot = HeightInParent(*bounds, *barTop) + kRoomForTheNames;
    if (std::abs(bounds->OffsetMin().y - foot) > kLayoutSlack)
      bounds->SetOffsetMin({bounds->OffsetMin().x, foot});
  }
}

// Slides the won game's buttons to the left when the column of statistics comes down over them,
// and back when it no longer does. With no button shown there is nothing to measure and the group
// stays put.
void CampaignMapUI::KeepWonButtonsClearOfTheStats() {
  const Ref<SceneObject> group = buttons ? buttons->wonGameButtons : nullptr;
  const Ref<RectTransform> rect = group ? group->transform.As<RectTransform>() : nullptr;
  const std::optional<Rect> shown = rect ? WorldBoundsOfButtons(group) : std::nullopt;
  if (!shown) return;
  const Ref<Transform> parent = rect->Parent();
  // Bounds are in world units but the anchored position is in the parent's, so this scale converts
  // between the two.
  const float worldPerUnit = parent ? parent->WorldScale().x : 1;
  // The group rests at an anchored x of 0, so its present x is exactly how far it has moved.
  const float moved = rect->AnchoredPosition().x * worldPerUnit;
  // Where the buttons stand before they make way.
  const float left = shown->XMin() - moved;
  const float right = shown->XMax() - moved;
  // A negative shift goes left. Buttons at rest from 800 to 1100 beside a column that starts at
  // 1000 need 1000 - 24 - 1100 = -124. The shift stops at -800, where the left edge of the buttons
  // meets the screen's edge at 0.
  float wanted = 0;
  if (stats && stats->sceneObject->IsActiveInHierarchy()) {
    const Rect column = stats->transform.As<RectTransform>()->BoundsIn(nullptr);
    // The column grows to the right of the end island, which the won map shows in the middle.
    // Where it comes down over the buttons, as on a phone, they stand to its left as far as the
    // screen's edge lets them.
    if (column.YMin() < shown->YMax() && column.XMin() < right && column.XMax() > left)
      wanted = std::max(std::min(0.0f, column.XMin() - kWonButtonsGap - right), -left);
  }
  if (std::abs(moved - wanted) / worldPerUnit <= kLayoutSlack) return;
  // Each frame covers a share of the way that is left: at 60 frames a second 8 / 60, about 13
  // percent. The clamp makes a frame longer than an eighth of a second arrive exactly instead of
  // overshooting.
  const float step = Lerp(moved, wanted, Clamp01(kMakingWayRate * Time::UnscaledDelta()));
  // The last stretch is taken in one step. Otherwise the early return above would leave the
  // buttons up to half a unit off.
  const float next = std::abs(step - wanted) / worldPerUnit <= kLayoutSlack ? wanted : step;
  rect->SetAnchoredPosition({next / worldPerUnit, rect->AnchoredPosition().y});
}

void CampaignMapUI::LetTheMapScrollPastTheButtons() {
  const Ref<CampaignCameraController> camera = cameraController;
  const std::optional<Rect> shown = buttons && camera && camera->cameraRef
                                        ? WorldBoundsOfButtons(buttons->normalButtons)
                                        : std::nullopt;
  // While the normal buttons are hidden the border keeps its last value, so the map's limits do
  // not jump.
  if (!shown) return;
  // The border as first found is kept as the lower bound. borderFront itself is overwritten below,
  // so without this copy it could grow but not shrink back when the buttons take less room.
  if (!leastBorderFront) leastBorderFront = camera->borderFront;
  const Camera& view = *camera->cameraRef;
  // orthographicSize is half the height of the view: a size of 50 on 1000 pixels makes 0.1 map
  // units a pixel. The max keeps a view without height from dividing by zero.
  const float unitsPerPixel =
      2 * view.orthographicSize / static_cast<float>(std::max(1, view.PixelHeight()));
  // The stretch from the left edge of the buttons to the right edge of the screen. Buttons that
  // begin at 1420 on a screen 1920 wide cover 500 pixels, which is 50 units at 0.1 a pixel, and
  // the border becomes 70.
  const float underTheButtons =
      (static_cast<float>(Screen::Width()) - shown->XMin()) * unitsPerPixel;
  const float wanted = std::max(*leastBorderFront, underTheButtons + kRoomForAnIsland);
  if (std::abs(camera->borderFront - wanted) <= kBorderSlack) return;
  camera->borderFront = wanted;
  // The scroll range has to be brought up to the new border, and this runs only when the border
  // has really changed.
  camera->UpdateLimits();
}

// Finds the camera position nearest to `position` that keeps the islands of `levels` out from
// under the buttons and wholly on the screen. Returns `position` itself, unchanged to the bit,
// when it already serves, when there is nothing to measure or when no place serves.
float CampaignMapUI::ClearOfTheButtons(float position,
                                       const std::vector<Ref<LevelNode>>& levels) const {
  const Ref<CampaignCameraController> camera = cameraController;
  if (!camera || !camera->cameraRef || !nodes || !buttons) return position;
  std::optional<Rect> covered = WorldBoundsOfButtons(buttons->normalButtons);
  if (!covered) return position;
  if (nextTurnDisplay && nextTurnDisplay->container) {
    // The panel may stand wider than its place in the row, and taller while a warning is open.
    const Rect panel = nextTurnDisplay->TallestBounds();
    // The panel is joined to the buttons into one rectangle, so the gap between the two counts as
    // covered as well.
    covered = Rect::FromMinMax(glm::min(covered->Min(), panel.Min()),
                               glm::max(covered->Max(), panel.Max()));
  }
  // The options button comes back at the top left once the routine ends.
  const std::optional<Rect> options =
      optionsButton ? std::optional(optionsButton->transform.As<RectTransform>()->BoundsIn(nullptr))
                    : std::nullopt;
  const Camera& view = *camera->cameraRef;
  const float unitsPerPixel =
      2 * view.orthographicSize / static_cast<float>(std::max(1, view.PixelHeight()));
  // A seek stops short of its target along the map alone, so only across does it need the room.
  const Vec2 room(
      camera->seekMarginMin * GetOrthoHalfWidth(view) / unitsPerPixel + kRoomRoundAnIsland,
      kRoomRoundAnIsland);
  // Each island's place on the screen, with its room round it, as the camera stands now.
  const float now = camera->CurrentPosition();
  std::vector<Rect> islands;
  for (const Ref<LevelNode>& level : levels) {
    const Ref<LevelNodeUIProxy> proxy = level ? nodes->GetProxy(level) : nullptr;
    // A level without a proxy has no size on the screen and is left out of the reckoning.
    if (!proxy) continue;
    // The room is added twice because it lies on both sides: an island 100 pixels high with 24
    // above and below counts as 148.
    const Vec2 size = proxy->transform.As<RectTransform>()->BoundsIn(nullptr).Size() + 2.0f * room;
    Rect island;
    island.SetSize(size);
    island.SetCenter(Vec2(view.WorldToScreenPoint(level->transform->Position())));
    islands.push_back(island);
  }
  const float width = static_cast<float>(Screen::Width());
  // With the camera at x, every island shifts along the screen by (now - x) / unitsPerPixel.
  const auto cameraFor = [&](float shift) { return now - shift * unitsPerPixel; };
  // Each Rect is taken by value, so shifting it leaves the measured one as it was for the next
  // trial position.
  const auto under = [&](float x, const Rect& area) {
    const float shift = (now - x) / unitsPerPixel;
    return std::ranges::any_of(islands, [&](Rect island) {
      island.x += shift;
      return island.Overlaps(area);
    });
  };
  const auto underTheOptions = [&](float x) { return options && under(x, *options); };
  // The room round an island counts too, so an island that touches the screen's edge does not
  // pass.
  const auto whole = [&](float x) {
    const float shift = (now - x) / unitsPerPixel;
    return std::ranges::all_of(islands, [&](const Rect& island) {
      return island.XMin() + shift >= 0 && island.XMax() + shift <= width;
    });
  };
  // Also the way out when no level had a proxy: an empty list covers nothing. The options button
  // alone does not make the camera move.
  if (!under(position, *covered)) return position;
  // The places where some island stands just beside the buttons, the options or the screen's
  // edges. Those that leave the options clear too come first, then the nearest.
  std::optional<float> best;
  // A place 30 units away that leaves the options button clear beats one 5 units away that does
  // not. Between two places alike in this, the nearer wins.
  const auto better = [&](float x) {
    if (!best) return true;
    const bool clear = !underTheOptions(x);
    if (clear != !underTheOptions(*best)) return clear;
    return std::abs(x - position) < std::abs(*best - position);
  };
  const float min = camera->ScrollTargetMin();
  // std::clamp needs its bounds in order, so a range narrower than nothing is reduced to its
  // minimum.
  const float max = std::max(min, camera->ScrollTargetMax());
  for (const Rect& island : islands) {
    // The four shifts set the island's right edge at the left of the buttons, its left edge at
    // their right, its left edge at the screen's left, and its right edge at the screen's right.
    // Testing these touching places replaces a search along the whole map.
    std::vector<float> shifts = {covered->XMin() - island.XMax(), covered->XMax() - island.XMin(),
                                 -island.XMin(), width - island.XMax()};
    if (options) shifts.insert(shifts.end(), {options->XMax() - island.XMin()});
    for (const float shift : shifts) {
      // Moving the islands left means moving the camera right: from 100, at 0.1 units a pixel, a
      // shift of -50 pixels puts it at 105. The clamp may bring the island back under the buttons,
      // so the tests follow it.
      const float x = std::clamp(cameraFor(shift), min, max);
      if (under(x, *covered) || !whole(x)) continue;
      if (better(x)) best = x;
    }
  }
  // Several islands may lie too far apart to fit on the screen together. Then nothing was found
  // and the asked position stands.
  return best.value_or(position);
}

void CampaignMapUI::SeekToFocused(const Ref<LevelNode>& level) {
  if (!cameraController || !level) return;
  std::vector<Ref<LevelNode>> kept = {level};
  // While a result is being shown, focusing one of its unlocked islands keeps them all clear.
  // Otherwise the move to one could push another back under the buttons.
  if (std::ranges::find(resultUnlocks, level) != resultUnlocks.end()) kept = resultUnlocks;
  const float x = level->transform->Position().x;
  const float clear = ClearOfTheButtons(x, kept);
  // The exact comparison is sound because ClearOfTheButtons returns its argument untouched when no
  // move is needed.
  cameraController->SeekTo(clear, clear != x);
}

void CampaignMapUI::HandlePause() {
  // The press that closed another menu may still be down in the frame in which the map regains the
  // focus; without this test it would open the options at once.
  if (!IsFocussed() || BlockingInput() || gainedFocusTime.IsThisFrame() ||
      ConsoleStatus::IsConsoleOpen())
    return;
  Options();
}

void CampaignMapUI::HandleUnpause() {
  // Under the settings or the inventory the press is theirs: it leads back to the options, which
  // take the focus again in that very frame.
  if (!optionsMenu || !optionsMenu->IsOpen() || !optionsMenu->IsFocussed() ||
      optionsMenu->gainedFocusTime.IsThisFrame() || ConsoleStatus::IsConsoleOpen())
    return;
  optionsMenu->CloseMenu();
  // CloseMenu may leave the menu open, so the sound waits for proof that it has closed.
  if (!optionsMenu->IsOpen()) SoundWrapper::PostEvent(SoundID::uiBack);
}

void CampaignMapUI::DbgNextTurn() {
  // Goes straight to the turn, past the warning that HandleNextTurnButton gives while heroes can
  // still act.
  if (const Ref<CampaignMapUI> map = FindFirst<CampaignMapUI>()) map->NextTurn();
}

// ---- The turn.

void CampaignMapUI::NextTurn() {
  const Shared<CampaignSave> save = SaveOf(campaign);
  if (!save) return;
  if (nextTurnDisplay) nextTurnDisplay->Close();
  // Has to come before the loop, which compares the levels with the frontier's new position.
  save->NextTurn();
  for (const Shared<LevelState>& level : save->levelStates) {
    // Only a checkpoint still available at exactly the new depth is lost here. If the frontier has
    // just reached 4, a level at depth 4 loses its own, while depth 5 keeps it until the next
    // turn.
    if (!level || level->frontierDepth != save->vikingFrontierPosition ||
        level->checkpointState != LevelState::CheckpointState::Available)
      continue;
    level->checkpointState = LevelState::CheckpointState::Destroyed;
    if (save->stats) ++save->stats->checkpointsLost;
    if (Profile::userSave && Profile::userSave->stats) ++Profile::userSave->stats->checkpointsLost;
  }
  // Blocked before the routines start, so that HandleNextTurnButton turns away a second press
  // while the turn is under way.
  SetBlockingInput(true);
  running = Running::NextTurn;
  // Two routines run side by side: one turns the icons for about a second, the other carries out
  // the turn.
  StartRoutine(NextTurnRotate());
  StartRoutine(NextTurnRoutine(0.2f));
}

Routine<> CampaignMapUI::NextTurnRotate() {
  float t = 0;
  while (t < 1) {
    // Falls from 360 degrees to 0 with a slow start and a soft end. At t = 0.5 the square is 0.25,
    // smoothed once 0.156 and twice about 0.066, so some 336 degrees are still to go.
    const float angle = (1 - Smooth(Smooth(t * t))) * 360;
    for (const Ref<Transform>& rotator : nextTurnRotators)
      if (rotator) rotator->SetLocalRotation(glm::angleAxis(glm::radians(angle), Vec3(0, 0, 1)));
    co_yield NextFrame{};
    t += Time::UnscaledDelta();
  }
  // The loop ends without drawing t = 1, so the icons are set to their rest position here.
  ResetRotators();
}

// Walks back from the end level along the links, through levels deeper than the frontier, until it
// meets one that the player can enter. If the list runs out first, *trapped stays true: no level
// still open leads to the end. The flag is shared so that the caller can read it when the routine
// is over.
Routine<> CampaignMapUI::SearchForWayOut(std::shared_ptr<bool> trapped) {
  const int f = campaign->CampaignSave()->vikingFrontierPosition;
  // The list serves as a queue: `i` walks forward while new levels are added at the back, and
  // nothing is taken out, so Contains can recognise a level already visited.
  std::vector<Ref<LevelNode>>& stack = *levelNodeStack;
  stack.clear();
  stack.push_back(campaign->EndLevel());
  *trapped = true;
  for (size_t i = 0; i < stack.size() && *trapped; ++i) {
    // A copy and not a reference, since push_back below may move the vector's storage.
    const Ref<LevelNode> level0 = stack[i];
    if (!level0) continue;
    if (level0->IsAvailable()) {
      *trapped = false;
      break;
    }
    // Waits at i = 0, 10, 20 and so on, to spread a large map over several frames.
    if (i % kSearchStepsPerFrame == 0) co_yield NextFrame{};
    // The routine may have waited a frame: the level is read afresh.
    if (!level0 || !levelNodeStack) co_return;
    for (const Ref<LevelNode>& next : level0->ConnectedLevels()) {
      // A level at the frontier's own depth is already lost: with the frontier at 3, depth 3 is
      // skipped and depth 4 is followed.
      if (!next || next->FrontierDepth() <= f) continue;
      if (next->IsPlayable()) {
        *trapped = false;
        // Leaves the inner loop; the outer one then ends on its test of *trapped.
        break;
      }
      if (!Contains(stack, next)) stack.push_back(next);
    }
  }
  // Lets go of the levels but keeps the vector's storage for the next turn.
  stack.clear();
}

// Decides the turn first and shows it afterwards: the tests for defeat and the save come before
// any line moves. The routine ends either by handing over to GameOver or by releasing the input.
Routine<> CampaignMapUI::NextTurnRoutine(float initialDelay) {
  if (nextTurnClickable) nextTurnClickable->SetDisabled(true);
  const Ref<LineFrontier> lines = campaign->GetComponentInChildren<LineFrontier>(Inactive::Include);
  // Counted from the start, so the time spent on the search and on saving is part of the delay and
  // not added to it.
  const float endTime = Time::UnscaledNow() + initialDelay;
  const Shared<CampaignSave> save = campaign->CampaignSave();

  // The game-over tests, on the frontier that has already moved.
  const bool anyPlayable = std::ranges::any_of(
      campaign->levels, [](const Ref<LevelNode>& level) { return level && level->IsPlayable(); });
  // Two kinds of defeat are told apart: the frontier has taken every playable level, or some
  // remain but none of them connects to the end.
  if (!anyPlayable) {
    save->gameOverReason = GameOverReason::VikingFrontier;
  } else if (levelNodeStack) {
    auto trapped = std::make_shared<bool>(true);
    co_yield SearchForWayOut(trapped);
    if (*trapped) save->gameOverReason = GameOverReason::NoLevels;
  }
  // Done before the save below, so that the stored campaign already holds the fallen heroes.
  if (save->GameOver()) {
    for (const Shared<HeroDefinition>& hero : save->heroes)
      if (hero && hero->recruited) hero->SetAlive(false);
  }
  // Written once, before anything moves: a game killed during the animation keeps the new turn.
  Profile::SaveCampaign(false);

  while (Time::UnscaledNow() < endTime) co_yield NextFrame{};

  const float f1 = static_cast<float>(save->vikingFrontierPosition);
  if (lines) {
    // Starts from where the line is drawn at present, which need not be a whole depth.
    const float f0 = lines->mainLineAnim->Current();
    SoundWrapper::PostEvent(frontierMoveAudio);
    for (float t = 0; t < 1; t += Time::UnscaledDelta()) {
      lines->mainLineAnim->SetTargetOrCurrent(Lerp(f0, f1, lines->frontierMoveCurve.Evaluate(t)));
      lines->darkenAnim->SetTargetAndCurrent(lines->frontierDarkenCurve.Evaluate(t));
      co_yield NextFrame{};
    }
    // The loop stops before it draws t = 1, so the exact end position and the undarkened map are
    // set here.
    lines->mainLineAnim->SetTargetOrCurrent(f1);
    lines->darkenAnim->SetTargetAndCurrent(0);
  }
  SoundWrapper::PostEvent(frontierPredictMoveAudio);

  for (const Ref<LevelNode>& level : campaign->levels) {
    if (!level || !level->IsBehindFrontier() || !level->behindFrontier) continue;
    // A level whose marker was already on is passed over without a pause, so the loop takes 0.1 s
    // for each newly lost level and nothing for those lost on earlier turns.
    if (!level->behindFrontier->SetActive(true)) continue;
    for (const std::shared_ptr<LevelLink>& link : level->links)
      if (link) link->Update(1);
    co_yield RealSeconds{0.1f};
  }

  if (Profile::campaign && Profile::campaign->GameOver()) {
    co_yield RealSeconds{0.5f};
    // GameOver sets `running` and the block for its own sequence, so the input is not released in
    // between.
    running = Running::Nothing;
    GameOver(Profile::campaign->gameOverReason);
  } else {
    if (cameraController) cameraController->UpdateLimits();
    if (lines) {
      float t = 0;
      co_yield NextFrame{};
      do {
        t += 2 * Time::UnscaledDelta();
        // The preview line runs one depth ahead in half a second. The square root makes it start
        // fast: at t = 0.25 it has covered half the way. The test below spares a wasted frame at
        // the end.
        lines->nextLineAnim->SetTargetAndCurrent(f1 + Clamp01(std::sqrt(t)));
        if (t < 1) co_yield NextFrame{};
      } while (t < 1);
    }
    if (const Ref<ICampaignShop> shop = Shop()) shop->NextTurnAnimation();
    if (nextTurnDisplay) nextTurnDisplay->UpdateHeroesDisplay();
    co_yield NextFrame{};
    // Left to the end, when the line has finished passing over the islands that are to go.
    if (islandGenerator) islandGenerator->DestroyOldIslands(*campaign);
    running = Running::Nothing;
    SetBlockingInput(false);
    if (campaign->heroesAvaliable)
      campaign->heroesAvaliable->SetActive(save->HeroesAvailableThisTurn());
  }
  RefreshNextTurnButton();
  co_yield NextFrame{};
}

// ---- After a level.

void CampaignMapUI::UpdateEnemies() {
  if (!campaign) return;
  for (const Ref<LevelNode>& level : campaign->levels)
    if (const Ref<LevelVisuals> visuals = VisualsOf(level)) visuals->UpdateEnemies();
}

void CampaignMapUI::SetUnlock(const Ref<LevelNode>& level, bool value) {
  const Ref<LevelVisuals> visuals = VisualsOf(level);
  if (visuals && visuals->animator) visuals->animator->SetBool(kUnlock, value);
}

// The exchange empties untoldResult before Played runs, so the routine, the recovery and OnDisable
// can each try and the result is still told once.
void CampaignMapUI::TellResult() {
  if (const Ref<LevelNode> level = std::exchange(untoldResult, {})) level->Played();
}

void CampaignMapUI::LevelComplete() {
  SetBlockingInput(true);
  if (nextTurnClickable) nextTurnClickable->SetDisabled(true);
  UpdateEnemies();
  running = Running::LevelComplete;
  // Remembered apart from the routine, so that OnDisable can mark the level played if the screen
  // goes before TellResult is reached.
  untoldResult = campaign->lastPlayedLevel;
  // If the routine throws, the recovery brings the map to a usable state; without it the input
  // would remain blocked.
  StartRoutine(CoroutineUtils::ExceptionHandler(LevelCompleteRoutine(campaign->lastPlayedLevel),
                                                {this, &Self::LevelCompleteExceptionRecovery}));
}

// Does at once what the routine had still to do: tells the result, shows the unlocks, queues the
// islands and clears the pending state.
void CampaignMapUI::LevelCompleteExceptionRecovery() {
  TellResult();
  const Shared<CampaignSave> save = SaveOf(campaign);
  if (save && save->GameOver()) {
    GameOver(save->gameOverReason);
    // GameOver has blocked the input again for its own sequence, so the release below must not
    // run.
    return;
  }
  if (nextTurnDisplay) nextTurnDisplay->UpdateHeroesDisplay();
  running = Running::Nothing;
  SetBlockingInput(false);
  if (campaign) {
    for (const Ref<LevelNode>& level : campaign->pendingUnlocks)
      if (level && level->unlocked) level->unlocked->SetActive(true);
    if (islandGenerator) islandGenerator->QueueUpGenerations(*campaign);
    campaign->lastPlayedLevel = {};
    campaign->pendingUnlocks.clear();
  }
  RefreshNextTurnButton();
}

Routine<> CampaignMapUI::LevelCompleteRoutine(Ref<LevelNode> lastLevel) {
  // The exception leads through the handler set up in LevelComplete to the recovery.
  if (!lastLevel) throw std::logic_error("the map was entered after a level that is gone");
  const Shared<CampaignSave> save = campaign->CampaignSave();
  const float lastX = lastLevel->transform->Position().x;
  float seekTarget = lastX;
  if (cameraController) {
    cameraController->UpdateLimits();
    // The camera cannot go left of its range: with a minimum of 40 and a level at 25 the start is
    // 40. The steps to the unlocked islands are then added to the place where the camera really
    // stands.
    seekTarget = std::max(cameraController->ScrollTargetMin(), lastX);
    cameraController->SnapTo(seekTarget);
  }
  // The links are worked off in stages: first those to played or lost levels, then those to levels
  // already unlocked. What is left after the locked ones are dropped are the new unlocks.
  linkList = lastLevel->links;
  co_yield RealSeconds{0.5f};
  // The heroes' portraits on the shop's strip: the fallen go, with their tune; the recruits come.
  if (const Ref<ICampaignShop> shop = Shop(); shop && shop->SetDeadHeroVisibile(false)) {
    SoundWrapper::PostEvent(heroDeadAudioId);
    co_yield RealSeconds{0.5f};
  }
  if (const Ref<ICampaignShop> shop = Shop(); shop && shop->RevealRecruitedHeroes())
    co_yield RealSeconds{0.5f};
  if (const Ref<ICampaignShop> shop = Shop()) shop->RefreshPortraits();
  co_yield RealSeconds{0.5f};

  const auto updateAndDrop = [this](float speed, auto&& keep) {
    // Runs from the back, so that erasing an entry does not shift those still to be visited. Empty
    // links stay in the list until the erase_if further down.
    for (size_t i = linkList.size(); i-- > 0;) {
      if (!linkList[i] || keep(linkList[i])) continue;
      linkList[i]->Update(speed);
      linkList.erase(linkList.begin() + static_cast<std::ptrdiff_t>(i));
    }
  };
  updateAndDrop(3, [&](const std::shared_ptr<LevelLink>& link) {
    const Ref<LevelNode> other = link->GetOtherLevel(lastLevel);
    return !(other && (other->IsPlayed() || other->IsBehindFrontier()));
  });
  if (campaign->heroesAvaliable)
    campaign->heroesAvaliable->SetActive(save->HeroesAvailableThisTurn());
  TellResult();
  // The churches that the result saved or lost show it, a level a frame.
  const float checkpointsEnd = Time::UnscaledNow() + 0.1f;
  for (const Ref<LevelNode>& level : campaign->levels) {
    if (const Ref<LevelVisuals> visuals = VisualsOf(level)) visuals->UpdateCheckpoint();
    // On a map of 30 levels this takes 30 frames, so the deadline of 0.1 s adds a wait only when
    // the levels are few or the frames very short.
    co_yield NextFrame{};
  }
  while (Time::UnscaledNow() < checkpointsEnd) co_yield NextFrame{};
  updateAndDrop(2, [&](const std::shared_ptr<LevelLink>& link) {
    const Ref<LevelNode> other = link->GetOtherLevel(lastLevel);
    return !(other && other->unlocked && other->unlocked->IsActive());
  });
  for (const Ref<LevelNode>& level : campaign->levels)
    if (level && level->MaybeVisible()) co_yield NextFrame{};
  co_yield RealSeconds{0.5f};
  // Drops links to levels still locked and also empty links, which is what allows the sort and the
  // loop below to dereference the rest without a test.
  std::erase_if(linkList, [&](const std::shared_ptr<LevelLink>& link) {
    const Ref<LevelNode> other = link ? link->GetOtherLevel(lastLevel) : Ref<LevelNode>();
    return !other || !other->IsUnlocked();
  });

  Ref<LevelNode> best = lastLevel;
  resultUnlocks.clear();
  if (!linkList.empty()) {
    std::ranges::stable_sort(linkList, [](const auto& a, const auto& b) { return *a < *b; });
    // The last link in order is also the last to be revealed, and its island takes the focus at
    // the end.
    best = linkList.back()->GetOtherLevel(lastLevel);
    const float bestX = best ? best->transform->Position().x : lastX;
    // The way to the last island is divided among the links: 60 units over 3 links make 20 a step.
    // An island to the left of the played level steps back by as much.
    const float seekStep = std::abs(bestX - lastX) / static_cast<float>(linkList.size());
    // The loop walks over a copy, since linkList is a member that other methods clear.
    const std::vector<std::shared_ptr<LevelLink>> sorted = linkList;
    // The islands unlocked so far, which the camera keeps out from under the buttons.
    std::vector<Ref<LevelNode>>& unlocked = resultUnlocks;
    for (const std::shared_ptr<LevelLink>& link : sorted) {
      co_yield RealSeconds{0.4f};
      link->Update(4);
      const Ref<LevelNode> other = link->GetOtherLevel(lastLevel);
      if (!other) continue;
      seekTarget += other->transform->Position().x >= lastX ? seekStep : -seekStep;
      unlocked.push_back(other);
      if (cameraController) cameraController->SeekTo(ClearOfTheButtons(seekTarget, unlocked), true);
      co_yield RealSeconds{0.05f};
      // Tested again because the level may have gone during the wait.
      if (other && other->unlocked) other->unlocked->SetActive(true);
      SetUnlock(other, true);
    }
    co_yield RealSeconds{0.2f};
    // Lowers the bool on all connected levels, including those that did not have it raised, once
    // the last unlock has had 0.2 s to take effect.
    for (const Ref<LevelNode>& other : lastLevel->ConnectedLevels()) {
      SetUnlock(other, false);
      co_yield NextFrame{};
    }
  }
  co_yield RealSeconds{0.3f};
  // Has to come before RefreshNextTurnButton, which keeps the button disabled while a last level
  // is set. From here on, enabling the screen again does not replay the result.
  campaign->lastPlayedLevel = {};
  campaign->pendingUnlocks.clear();
  co_yield NextFrame{};
  co_yield RealSeconds{0.3f};
  if (const Ref<ICampaignShop> shop = Shop()) {
    shop->UpdateCoinBank();
    if (upgradesDisplay) upgradesDisplay->SetAvailable(shop->upgradesAvailable(), false);
  }

  if (save->GameOver()) {
    running = Running::Nothing;
    GameOver(save->gameOverReason);
  } else {
    if (islandGenerator) islandGenerator->QueueUpGenerations(*campaign);
    RefreshNextTurnButton();
    if (nextTurnDisplay) nextTurnDisplay->UpdateHeroesDisplay();
    running = Running::Nothing;
    SetBlockingInput(false);
    // With a mouse the focus is left alone. Other controllers are sent to the last island
    // revealed, or to the level just played when nothing was unlocked.
    if (!InputHelpers::ControllerTypeIs(ControllerType::Mouse) && nodes) {
      if (const Ref<LevelNodeUIProxy> proxy = nodes->GetProxy(best); proxy && proxy->navigable)
        FocusOn(Ref<IUINavigable>(proxy->navigable));
    }
  }
  // The focus has sought with them; later moves of the focus keep only their own island clear.
  resultUnlocks.clear();
  co_yield NextFrame{};
  linkList.clear();
  co_yield NextFrame{};
}

// Shared by the turn and the level result for defeats; a win takes the way through WonGame. The
// listeners of onGameOver are told as soon as the sequence starts, not when it ends.
void CampaignMapUI::GameOver(GameOverReason reason) {
  SetBlockingInput(true);
  if (nextTurnClickable) nextTurnClickable->SetDisabled(true);
  if (buttons) buttons->SetVisible(false, true);
  UpdateEnemies();
  if (gameOverHeader) {
    gameOverHeader->SetActive(true);
    gameOverHeader->SetReason(reason);
  }
  running = Running::Other;
  StartRoutine(CoroutineUtils::ExceptionHandler(GameOverRoutine(reason)));
  onGameOver(reason);
}

// The title comes after 1.2 s, the reason at 3.95 s and the statistics at 5.95 s. The buttons
// follow a second after the statistics have finished, and until then the input stays blocked.
Routine<> CampaignMapUI::GameOverRoutine(GameOverReason reason) {
  if (gameOverHeader) gameOverHeader->SetDimVisibility(true);
  if (const Ref<ICampaignShop> shop = Shop()) {
    shop->SetDeadHeroVisibile(false);
    shop->UpdateCoinBank();
  }
  co_yield RealSeconds{1.2f};
  if (gameOverHeader) gameOverHeader->SetVisible(true);
  co_yield RealSeconds{2.75f};
  if (gameOverHeader) gameOverHeader->SetReasonVisibility(true);
  co_yield RealSeconds{2};
  const Shared<CampaignSave> save = SaveOf(campaign);
  if (stats && save) co_yield stats->ShowStats(save->stats, reason, 0.4f);
  co_yield RealSeconds{1};
  if (gameOverHeader)
    gameOverHeader->SetButtonsVisible(true, Profile::campaign && Profile::campaign->hasCheckpoint);
  running = Running::Nothing;
  SetBlockingInput(false);
}

// The buttons are made visible at once but disabled until WonGameRoutine has finished, so the
// player cannot leave for the menu or the shop halfway through.
void CampaignMapUI::WonGame() {
  SetBlockingInput(true);
  if (nextTurnClickable) nextTurnClickable->SetDisabled(true);
  if (buttons) {
    buttons->SetVisible(true, true);
    buttons->UpdateButtonGroup(true);
    for (const Ref<UIClickable>& button : {buttons->wonGameMainManu, buttons->wonGameUpgrade})
      if (button) button->SetDisabled(true);
  }
  const Ref<LevelNode> lastLevel = campaign->lastPlayedLevel;
  // Kept so that OnDisable can still mark the level played if the screen closes before TellResult.
  untoldResult = lastLevel;
  UpdateEnemies();
  if (gameOverHeader) {
    gameOverHeader->SetActive(true);
    gameOverHeader->SetReason(GameOverReason::Won);
  }
  onGameOver(GameOverReason::Won);
  running = Running::Other;
  StartRoutine(CoroutineUtils::ExceptionHandler(WonGameRoutine(lastLevel)));
}

Routine<> CampaignMapUI::WonGameRoutine(Ref<LevelNode> lastLevel) {
  if (!lastLevel) throw std::logic_error("the map was entered after a level that is gone");
  if (cameraController) {
    cameraController->UpdateLimits();
    cameraController->SnapTo(lastLevel->transform->Position().x);
  }
  co_yield RealSeconds{0.5f};
  if (const Ref<ICampaignShop> shop = Shop()) {
    shop->RefreshPortraits();
    shop->UpdateCoinBank();
  }
  co_yield RealSeconds{1.5f};
  if (gameOverHeader) gameOverHeader->SetVisible(true);
  co_yield RealSeconds{0.2f};
  const std::vector<std::shared_ptr<LevelLink>> links = lastLevel->links;
  for (size_t i = links.size(); i-- > 0;) {
    const Ref<LevelNode> other = links[i] ? links[i]->GetOtherLevel(lastLevel) : Ref<LevelNode>();
    if (other && (other->IsPlayed() || other->IsBehindFrontier())) links[i]->Update(3);
  }
  co_yield RealSeconds{0.1f};
  TellResult();
  // The statistics appear no earlier than 0.75 s after the result is told. The fading markers and
  // the retreating line use up that time, and if they need longer the statistics wait for them.
  const float statsTime = Time::UnscaledNow() + 0.75f;
  co_yield RealSeconds{0.2f};
  for (size_t i = campaign->levels.size(); i-- > 0;) {
    const Ref<LevelNode> level = campaign->levels[i];
    // Levels without an active marker cost no pause; the others go out 0.1 s apart, from the last
    // level to the first.
    if (!level || !level->encouraged || !level->encouraged->IsActive()) continue;
    level->encouraged->SetActive(false);
    co_yield RealSeconds{0.1f};
  }
  const Shared<CampaignSave> save = campaign->CampaignSave();
  if (const Ref<LineFrontier> lines =
          campaign->GetComponentInChildren<LineFrontier>(Inactive::Include)) {
    const float f = static_cast<float>(save->vikingFrontierPosition);
    float t = 0;
    co_yield NextFrame{};
    do {
      t += 4 * Time::UnscaledDelta();
      // The reverse of the preview in NextTurnRoutine: the line falls back from one depth ahead to
      // the frontier in a quarter of a second, and at t = 0.25 it is halfway.
      lines->nextLineAnim->SetTargetAndCurrent(f + 1 - Clamp01(std::sqrt(t)));
      if (t < 1) co_yield NextFrame{};
    } while (t < 1);
  }
  while (Time::UnscaledNow() < statsTime) co_yield NextFrame{};
  if (stats) co_yield stats->ShowStats(save->stats, GameOverReason::Won, 0.35f);
  // Reset before the portraits are refreshed below, so that they are drawn from the cleared
  // counts.
  for (const Shared<HeroDefinition>& hero : save->heroes)
    if (hero) hero->timesUsedThisTurn = 0;
  if (const Ref<ICampaignShop> shop = Shop()) {
    // After a win the fallen heroes are shown again, whereas the sequence for a defeat hides them.
    shop->SetDeadHeroVisibile(true);
    shop->RefreshPortraits();
  }
  if (buttons && buttons->visibility) buttons->visibility->SetActive(true);
  // Cleared only at the end: if the screen closes during the win, lastPlayedLevel is still set and
  // OnEnable plays the sequence from the beginning.
  campaign->lastPlayedLevel = {};
  campaign->pendingUnlocks.clear();
  if (buttons) {
    for (const Ref<UIClickable>& button : {buttons->wonGameMainManu, buttons->wonGameUpgrade})
      if (button) button->SetDisabled(false);
  }
  running = Running::Nothing;
  SetBlockingInput(false);
  co_yield NextFrame{};
}

// ---- The checkpoint.

Ref<LevelNode> CampaignMapUI::CheckpointLevel(const Campaign& campaign) {
  // The first level whose checkpoint is the current one; levels without a state record are passed
  // over.
  for (const Ref<LevelNode>& level : campaign.levels) {
    if (level && level->LevelStateRecord() &&
        level->LevelStateRecord()->checkpointState == LevelState::CheckpointState::Current)
      return level;
  }
  return nullptr;
}

bool CampaignMapUI::ReloadCheckpoint(bool showConfirmPrompt, float minSeekTime) {
  // False tells the caller that there is nothing to load. True means that the routine has begun,
  // not that the player has agreed or that the checkpoint is loaded.
  if (!Profile::campaign || !Profile::campaign->hasAnyCheckpoints) return false;
  StartRoutine(ConfirmReloadCheckpointRoutine(showConfirmPrompt, minSeekTime));
  return true;
}

// Flies the camera to the checkpoint's level, lights it for a moment, then asks or loads at once.
// If no level holds the current checkpoint, the flight is skipped and the question comes directly.
Routine<> CampaignMapUI::ConfirmReloadCheckpointRoutine(bool showConfirmPrompt, float minSeekTime) {
  Ref<Campaign> shown = campaign;
  // Without a campaign of its own yet, the screen takes the manager's, so that the level can still
  // be found.
  if (!shown) {
    const Ref<CampaignManager> manager = CampaignManager::Instance();
    shown = manager ? manager->GetCampaign() : Ref<Campaign>();
  }
  const Ref<LevelNode> level = shown ? CheckpointLevel(*shown) : nullptr;
  const Ref<LevelVisuals> visuals = VisualsOf(level);
  if (level) {
    SetBlockingInput(true);
    running = Running::Other;
    const float p = level->transform->Position().x;
    if (cameraController) cameraController->SeekTo(p, true);
    const float start = Time::UnscaledNow();
    const auto stillSeeking = [&] {
      // The flight counts as done within 12 units of the target, so the slow end of the camera's
      // approach does not hold up the highlight.
      return cameraController && cameraController->IsSeeking() &&
             std::abs(cameraController->CurrentPosition() - p) > kNearEnough;
    };
    while (Time::UnscaledNow() < start + minSeekTime || stillSeeking()) co_yield NextFrame{};
    const float seekTime = Time::UnscaledNow() - start;
    if (visuals && visuals->hoverState) visuals->hoverState->SetActive(true);
    // The level stays lit for as long as the flight took, up to 0.75 s: a flight of 0.4 s gives
    // 0.4, one of 2 s gives 0.75. The camera must also have come to rest.
    const float lingerEnd = Time::UnscaledNow() + std::min(kLongestLingering, seekTime);
    while (Time::UnscaledNow() < lingerEnd || (cameraController && cameraController->IsSeeking()))
      co_yield NextFrame{};
  }
  // The slot and the save are held by copies of their pointers, so the dialog's button loads the
  // checkpoint of the campaign it asked about even if Profile has changed by then.
  const std::shared_ptr<CampaignSaveMeta> slot = Profile::activeCampaignMeta;
  const std::shared_ptr<CampaignSave> save = Profile::campaign;
  if (showConfirmPrompt) {
    if (const Ref<ModalOverlay> dialog = ModalOverlay::GetInstance()) {
      dialog->Initialize("CHECKPOINT/LOAD/TITLE", "CHECKPOINT/LOAD/MESSAGE", true);
      dialog->AddButton("UI/COMMON/CONTINUE", {this, [slot, save] {
                                                 return MetaMenuHelpers::LoadCheckpoint(slot, save);
                                               }});
      // Closing the dialog puts out the highlight lit above. The visuals are tested again inside
      // because they may have gone while the dialog stood open.
      if (visuals && visuals->hoverState)
        dialog->SetCloseAction({this, [visuals] {
                                  if (visuals && visuals->hoverState)
                                    visuals->hoverState->SetActive(false);
                                }});
    }
  } else {
    MetaMenuHelpers::LoadCheckpoint(slot, save);
  }
  // The input is released as soon as the dialog has been set up; the routine does not wait for the
  // answer.
  running = Running::Nothing;
  SetBlockingInput(false);
  co_yield NextFrame{};
}

}  // namespace skerwind

namespace skerwind {
namespace {

// The developer's next turn, as the map's own button would end it.
[[maybe_unused]] const bool kDeveloperSettings = DebugSettings::Register(
    "Next Turn", "", DebugSettingLocation::Campaign, &CampaignMapUI::DbgNextTurn);

}  // namespace
}  // namespace skerwind
