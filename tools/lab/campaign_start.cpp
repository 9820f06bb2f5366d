#include "lab/campaign_start.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/gfx/screen.h"
#include "engine/input/input_event.h"
#include "game/campaign/campaign.h"
#include "game/campaign/campaign_manager.h"
#include "game/campaign/campaign_map_ui.h"
#include "game/campaign/level_node.h"
#include "game/campaign/level_state.h"
#include "game/campaign/map/campaign_camera_controller.h"
#include "game/campaign/screen/campaign_map_level_nodes.h"
#include "game/foundation/animators/animated_state.h"
#include "game/gameflow/island/island.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/gameflow/level/island_state_tree.h"
#include "game/gameflow/level/level_leaver.h"
#include "game/gameflow/loading/loading_screen.h"
#include "game/gameflow/states/stack.h"
#include "game/gameflow/states/state.h"
#include "game/heroes/hero_definition.h"
#include "game/hud/island/level_node_ui_proxy.h"
#include "game/islandgen/pipeline/island_generator.h"
#include "game/menus/newgame/new_game_options_popup.h"
#include "game/menus/saveslots/save_game_management_menu.h"
#include "game/platform/core/base_platform_manager.h"
#include "game/profile/meta_save.h"
#include "game/profile/profile.h"
#include "game/profile/profile_debug.h"
#include "game/profile/records/campaign_save.h"
#include "game/profile/records/campaign_save_meta.h"
#include "game/profile/records/user_save.h"
#include "game/uikit/menus/modal_overlay.h"
#include "game/uikit/widgets/bool_widget.h"
#include "game/uikit/widgets/button_widget.h"
#include "game/uikit/widgets/multi_select_widget.h"
#include "game/uikit/widgets/widget.h"
#include "lab/game_session.h"
#include "lab/menu_walk.h"
#include "lab/verb.h"

namespace lab {

using namespace engine;
using namespace skerwind;

namespace {

/// The longest that a campaign's making, a level's loading or the way back to the map may take,
/// in game seconds.
constexpr float kLoadingSeconds = 600;
/// The clicks on an island that may go unanswered before the run gives up on it, the frames that
/// a click is given to be answered, and the frames that the whole may take.
constexpr int kClicks = 5;
constexpr int kClickAnswerFrames = 60;
constexpr int kClickFrames = 18000;

bool IsOn(const Ref<State>& state) { return state && state->sceneObject->IsActiveInHierarchy(); }

bool InLevel() { return IsOn(Stack::Instance()->stateLevel); }

bool OnTop(const Ref<UIMenu>& menu) { return menu && MenuWalk::TopMenu() == menu; }

/// The level's manager once the island of `index` (any with -1) is set up and one of its phases
/// from the loadout on is there.
Ref<IslandGameplayManager> EnteredLevel(int index) {
  const Ref<IslandGameplayManager> manager = IslandGameplayManager::Instance();
  if (!manager || !manager->island() || !manager->island()->levelNode || !manager->states)
    return {};
  if (index >= 0 && manager->island()->levelNode->Index() != index) return {};
  const IslandStateTree& states = *manager->states;
  const bool entered = IsOn(states.loadout) || IsOn(states.Spawning) || IsOn(states.Prepare) ||
                       IsOn(states.tutorial) || IsOn(states.running);
  return entered ? manager : Ref<IslandGameplayManager>();
}

/// The newest unfinished campaign of the seed (of any without one) that the game has not refused.
Shared<CampaignSaveMeta> CampaignToContinue(std::optional<int> seed) {
  Shared<CampaignSaveMeta> newest;
  if (!Profile::meta) return newest;
  for (const Shared<CampaignSaveMeta>& slot : Profile::meta->campaigns) {
    if (!slot || slot->GameOver() || slot->refused || (seed && slot->seed != *seed)) continue;
    if (!newest || slot->campaignNumber > newest->campaignNumber) newest = slot;
  }
  return newest;
}

/// A slot of the list, pressed: on a touch screen the first tap only selects it.
void PressSlot(MenuWalk& walk, const Ref<SaveGameManagementMenu>& slots,
               const Ref<SaveGameWidget>& slot) {
  walk.Press(slot->sceneObject);
  if (walk.options.device != "desktop" && OnTop(slots)) walk.Press(slot->sceneObject);
}

/// The save slots that play opens while there are saves.
Ref<SaveGameManagementMenu> OpenSlots(MenuWalk& walk) {
  walk.Press("UI/MAIN_MENU/PLAY");
  const Ref<SaveGameManagementMenu> slots = SaveGameManagementMenu::instance;
  walk.Until("the save slots", [&] { return OnTop(slots); });
  walk.Wait(0.6f);
  return slots;
}

/// The campaign's map, open and taking the player's hand.
Ref<CampaignMapUI> AwaitMap(GameSession& session) {
  Ref<CampaignMapUI> map;
  session.Until(
      "the campaign's map",
      [&] {
        map = FindFirst<CampaignMapUI>();
        return !InLevel() && IsOn(Stack::Instance()->stateCampaign) && map && map->IsFocussed() &&
               !map->BlockingInput();
      },
      kLoadingSeconds);
  return map;
}

/// The way to a later level, as if it had been won: the heroes of the levels before it are
/// recruited and their coins are in the bank. The developers' switch opens it.
Ref<LevelNode> OpenTheWayTo(Campaign& campaign, int index) {
  Ref<LevelNode> target;
  for (const Ref<LevelNode>& level : campaign.levels)
    if (level && level->Index() == index) target = level;
  if (!target) Fail("the campaign of seed {} has no level {}", campaign.Seed(), index);
  CampaignSave& save = *campaign.CampaignSave();
  if (!target->IsPlayable()) {
    for (const Ref<LevelNode>& level : campaign.levels) {
      if (!level || level == target || level->StepsFromStart() >= target->StepsFromStart())
        continue;
      save.coinBank += level->LevelStateRecord()->coinCount;
      if (const Shared<HeroDefinition> hero = level->GetHeroDefinition()) hero->recruited = true;
    }
  }
  LevelNode::allowLockedLevels = true;
  // The heroes rest, as in a new turn, once every one has fought as often as a turn allows; the
  // map's clicks ask the campaign's state of it.
  if (!save.HeroesAvailableThisTurn()) {
    save.NextTurn();
    if (campaign.heroesAvaliable)
      campaign.heroesAvaliable->SetActive(save.HeroesAvailableThisTurn());
  }
  return target;
}

bool PlatformAsks() {
  const BasePlatformManager* platform = BasePlatformManager::Instance();
  return platform && platform->IsShowingMessage();
}

/// Brings the level's island into view on the map and clicks it. An island still in the clouds
/// has no element to click, and its element's handler is called as the click would; the island of
/// the current checkpoint offers only its reload, and is played as the click on another plays it.
/// A level played before asks first. The platform's own questions, such as those of a save that
/// fails, are waited out before each click, and a click that they swallowed is made again.
void ClickIsland(MenuWalk& walk, CampaignMapUI& map, const Ref<LevelNode>& level) {
  const Ref<LevelNodeUIProxy> proxy = map.nodes ? map.nodes->GetProxy(level) : nullptr;
  if (!proxy) Fail("the map has no element for level {}", level->Index());
  const Ref<LoadingScreen> card = LoadingScreen::Instance();
  int clicks = 0;
  int sinceClick = 0;
  for (int frame = 0; !InLevel() && !(card && card->IsOpen()); ++frame, ++sinceClick) {
    if (frame > kClickFrames) Fail("the clicks on level {} led nowhere", level->Index());
    if (PlatformAsks()) {
      walk.session.Step();
      continue;
    }
    if (const Ref<ModalOverlay> question = MenuWalk::TopMenu().As<ModalOverlay>();
        question && question->IsFocussed()) {
      walk.Press("UI/COMMON/CONTINUE");
      continue;
    }
    if (!map.IsFocussed() || map.BlockingInput() ||
        (clicks > 0 && sinceClick < kClickAnswerFrames)) {
      walk.session.Step();
      continue;
    }
    if (++clicks > kClicks) Fail("the clicks on level {} led nowhere", level->Index());
    if (map.cameraController) map.cameraController->SnapTo(level);
    walk.Wait(0.5f);
    if (level->LevelStateRecord()->checkpointState == LevelState::CheckpointState::Current) {
      // A click there offers the checkpoint's reload, not the level: it is played as a click on
      // another island plays it.
      proxy->PlayLevel(level);
      sinceClick = 0;
      continue;
    }
    const bool shown = proxy->sceneObject->IsActiveInHierarchy();
    const Vec2 at = shown ? walk.PointOf(proxy->sceneObject) : Vec2();
    if (shown && at.x >= 0 && at.y >= 0 && at.x < static_cast<float>(Screen::Width()) &&
        at.y < static_cast<float>(Screen::Height())) {
      if (walk.options.device == "desktop") {
        walk.hands.Click(at);
      } else {
        walk.hands.Tap(at);
      }
    } else {
      proxy->HandleClick();
    }
    sinceClick = 0;
  }
}

/// Turns the developers' switch off again however the way there ends.
struct SwitchOff {
  ~SwitchOff() { LevelNode::allowLockedLevels = false; }
};

/// Installs the start's per-frame work on the session while the way there lasts.
struct EachFrame {
  EachFrame(GameSession& session, std::function<void()> work) : session(session) {
    session.afterStep = std::move(work);
  }
  ~EachFrame() { session.afterStep = nullptr; }
  EachFrame(const EachFrame&) = delete;
  EachFrame& operator=(const EachFrame&) = delete;
  GameSession& session;
};

}  // namespace

void AwaitMainMenu(MenuWalk& walk) {
  walk.Until(
      "the main menu",
      [] {
        const Ref<UIMenu> top = MenuWalk::TopMenu();
        return top && top->IsFocussed() && IsOn(Stack::Instance()->stateHome);
      },
      120);
  walk.Wait(0.5f);
}

bool ContinueFromTheMenu(MenuWalk& walk) {
  AwaitMainMenu(walk);
  if (!Profile::meta || std::ranges::none_of(Profile::meta->campaigns,
                                             [](const auto& slot) { return slot != nullptr; }))
    return false;
  const Ref<SaveGameManagementMenu> slots = OpenSlots(walk);
  if (slots->Widgets().empty() || !slots->Widgets().front()->CampaignMeta())
    Fail("the campaign left has no save slot");
  PressSlot(walk, slots, slots->Widgets().front());
  walk.Until("the campaign again", [] { return !IsOn(Stack::Instance()->stateHome); }, 120);
  return true;
}

bool ContinueCampaign(MenuWalk& walk, std::optional<int> seed) {
  const Shared<CampaignSaveMeta> slot = CampaignToContinue(seed);
  if (!slot) return false;
  Log::Info("Continuing the campaign of seed {} at {:.1f} s of game time", slot->seed, Time::Now());
  const Ref<SaveGameManagementMenu> slots = OpenSlots(walk);
  Ref<SaveGameWidget> widget;
  for (const Ref<SaveGameWidget>& each : slots->Widgets())
    if (each->CampaignMeta() == slot) widget = each;
  if (!widget) Fail("the save slots do not show the campaign of seed {}", slot->seed);
  PressSlot(walk, slots, widget);
  return true;
}

void BeginNewCampaign(MenuWalk& walk, Difficulty difficulty, std::optional<int> seed,
                      bool tutorial) {
  // A fresh profile is offered very hard only after a hard campaign has been won; the lab opens
  // it as the developer's switch does.
  if (Profile::userSave && Profile::userSave->maxDifficulty < difficulty)
    ProfileDebug::CampaignCompletionForceMaxDifficulty(difficulty);
  const bool saves =
      Profile::meta && std::ranges::any_of(Profile::meta->campaigns,
                                           [](const auto& slot) { return slot != nullptr; });
  if (saves) {
    // With saves, play lists the slots, and an empty one offers the new campaign.
    const Ref<SaveGameManagementMenu> slots = OpenSlots(walk);
    Ref<SaveGameWidget> empty;
    for (const Ref<SaveGameWidget>& slot : slots->Widgets())
      if (!empty && !slot->CampaignMeta()) empty = slot;
    if (!empty) Fail("every save slot holds a campaign");
    PressSlot(walk, slots, empty);
  } else {
    walk.Press("UI/MAIN_MENU/PLAY");
  }
  const Ref<NewGameOptionsPopup> popup = NewGameOptionsPopup::instance;
  walk.Until("the new-game panel", [&] { return OnTop(popup); });
  walk.Wait(0.6f);
  const Ref<Transform> value = popup->DifficultySetting()->transform->Find("Face/Value");
  if (walk.options.pad) walk.FocusByPad(popup->DifficultySetting());
  for (int press = 0; popup->GetDifficulty() != difficulty; ++press) {
    const bool up = popup->GetDifficulty() < difficulty;
    const Ref<Transform> arrow = value ? value->Find(up ? "Up" : "Down") : nullptr;
    if (press > 5 || !arrow)
      Fail("the new-game panel does not offer the difficulty asked for to this profile");
    if (walk.options.pad) {
      walk.hands.Pad(up ? PadElement::Right : PadElement::Left);
      walk.Wait(0.3f);
    } else {
      walk.Press(arrow->sceneObject);
    }
  }
  // The rows are replays and tutorial; a press on the replays row is undone.
  for (const Ref<BoolWidget>& row : popup->GetComponentsInChildren<BoolWidget>()) {
    if (popup->Tutorial() == tutorial) break;
    const bool replays = popup->AllowReplayLevel();
    const auto press = [&] {
      walk.options.pad ? walk.Press(Ref<Widget>(row)) : walk.Press(row->sceneObject);
    };
    press();
    if (popup->AllowReplayLevel() != replays) press();
  }
  if (popup->Tutorial() != tutorial) Fail("the new-game panel would not change its tutorial");
  if (!seed) {
    walk.Press("UI/SAVE_LOAD/BEGIN");
    Log::Info("Starting a campaign of the seed that begin draws at {:.1f} s of game time",
              Time::Now());
    return;
  }
  // The seed is typed on a keyboard, so even a pad player reaches its field by the pointer.
  walk.Press(walk.Button("NEW_GAME/SEED")->sceneObject);
  walk.hands.Type(std::to_string(*seed));
  walk.Wait(0.3f);
  walk.hands.Key(KeyCode::Return);
  Log::Info("Starting a campaign of seed {} at {:.1f} s of game time", *seed, Time::Now());
}

void StartCampaign(GameSession& session, const CampaignStart& start) {
  const EachFrame work(session, start.eachFrame);
  const SwitchOff switchOff;
  session.Boot(start.arguments);
  MenuWalk walk(session, {.device = start.device});
  AwaitMainMenu(walk);

  if (!ContinueCampaign(walk, start.seed)) {
    BeginNewCampaign(walk, start.difficulty, start.seed, start.tutorial);
    // A new campaign goes into its first level by itself.
    session.Until(
        "the campaign's first level", [] { return bool(EnteredLevel(-1)); }, kLoadingSeconds);
    if (start.level == 0) return;
    // Left for the map once its loading is over, as one that is not the level wanted.
    session.Until("the first level's loading to end", [] {
      const Ref<LoadingScreen> card = LoadingScreen::Instance();
      return !(card && card->IsOpen());
    });
    const Ref<IslandGameplayManager> manager = IslandGameplayManager::Instance();
    Log::Info("Leaving the first level for the map at {:.1f} s of game time", Time::Now());
    if (manager->levelLeaver && !manager->levelLeaver->IsLeaving())
      manager->levelLeaver->ExitLevel();
  }

  const Ref<CampaignMapUI> map = AwaitMap(session);
  const Ref<CampaignManager> manager = CampaignManager::Instance();
  const Ref<Campaign> campaign = manager ? manager->GetCampaign() : Ref<Campaign>();
  if (!campaign || !campaign->CampaignSave()) Fail("the map stands without a campaign");
  const Ref<LevelNode> target = OpenTheWayTo(*campaign, start.level);
  session.Step();
  Log::Info("Playing level {} from the map at {:.1f} s of game time", start.level, Time::Now());
  ClickIsland(walk, *map, target);
  session.Until(
      fmt::format("level {} to open", start.level), [&] { return bool(EnteredLevel(start.level)); },
      kLoadingSeconds);
}

namespace {

/// Game time after which the loading of a level no longer moves it on.
constexpr float kStillAfterSeconds = 60;
/// How fast game time goes after that while no island is being made, up to a little before the
/// level's whole minute: fast enough that the loading's short waits end.
constexpr float kCreepingScale = 0.001f;
constexpr float kCreepUntilSeconds = 63;

}  // namespace

void HoldLoadingTime() {
  const Ref<IslandGenerator> generator = IslandGenerator::instance;
  const bool islandsComing =
      generator && (generator->Queue().ContainsAny() || generator->CurrentIslandProxy());
  const bool mayCreep = !islandsComing && Time::Now() < kCreepUntilSeconds;
  Time::SetScale(Time::Now() < kStillAfterSeconds ? 1 : mayCreep ? kCreepingScale : 0);
}

}  // namespace lab
