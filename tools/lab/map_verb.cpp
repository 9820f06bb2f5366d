// Whole campaigns played on their map as a player plays them: a new game begun from the main
// menu with its seed typed in, islands picked on the map with the pointer, each fought by one of
// the battle players, and turns ended with the next-turn button, until the campaign is over.

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/canvas/canvas.h"
#include "engine/canvas/events/event_system.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/gfx/gpu/gpu.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/image.h"
#include "engine/gfx/screen.h"
#include "engine/host/file_system.h"
#include "engine/input/input_event.h"
#include "engine/math/hash.h"
#include "engine/serial/serializer.h"
#include "game/campaign/campaign.h"
#include "game/campaign/campaign_manager.h"
#include "game/campaign/campaign_map_ui.h"
#include "game/campaign/level_node.h"
#include "game/campaign/level_state.h"
#include "game/campaign/screen/campaign_map_level_nodes.h"
#include "game/foundation/animators/animated_state.h"
#include "game/gameflow/island/island.h"
#include "game/gameflow/level/end_of_level.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/gameflow/level/island_state_tree.h"
#include "game/gameflow/loading/loading_screen.h"
#include "game/gameflow/states/stack.h"
#include "game/gameflow/states/state.h"
#include "game/gameflow/village/house.h"
#include "game/gameflow/village/village.h"
#include "game/heroes/hero_definition.h"
#include "game/input/menus/ui_interactable.h"
#include "game/input/menus/ui_menu.h"
#include "game/input/menus/ui_navigable.h"
#include "game/menus/saveslots/save_game_management_menu.h"
#include "game/menus/upgrades/super_upgrade_menu.h"
#include "game/menus/upgrades/upgrade_token.h"
#include "game/menus/upgrades/upgrades_proxy.h"
#include "game/platform/storage/storage.h"
#include "game/profile/meta_save.h"
#include "game/profile/profile.h"
#include "game/profile/records/campaign_save.h"
#include "game/profile/records/campaign_stats.h"
#include "game/squads/core/faction.h"
#include "game/squads/core/squad.h"
#include "game/squads/raiders/raid/raid.h"
#include "game/uikit/animators/coin_graphic.h"
#include "game/uikit/menus/modal_overlay.h"
#include "game/uikit/widgets/widget.h"
#include "game/units/agent.h"
#include "lab/battle_player.h"
#include "lab/campaign_map.h"
#include "lab/campaign_start.h"
#include "lab/campaigns.h"
#include "lab/game_session.h"
#include "lab/json_line.h"
#include "lab/menu_walk.h"
#include "lab/player.h"
#include "lab/verb.h"

namespace lab {
namespace {

using namespace engine;
using namespace skerwind;

/// The steps that build the map, by the names that their records carry.
constexpr std::string_view kMapSteps[] = {
    "CampaignLoops",           "CampaignTriangles",  "LineFrontier", "LinkSpawner",
    "CampaignFrontierNumbers", "CampaignBackground", "CampaignFog",  "Frontier",
    "CampaignRendererSorter"};
/// How often a battle player acts, in frames.
constexpr int kStepFrames = 3;
/// The longest that a level may take, in game seconds, before the run gives up on it.
constexpr float kLongestLevelSeconds = 1200;
/// The longest that the map may stay blocked by one of its routines.
constexpr float kLongestRoutineSeconds = 60;
/// The most presses of the d-pad that may bring the focus onto an element.
constexpr int kLongestPadWalk = 60;
/// The most upgrades that one visit to the shop buys.
constexpr int kMostBuysAVisit = 4;

struct Options : PlayOptions {
  int turns = 1000;
  bool pad = false;  ///< The menus and the map by the pad alone.
};

Options ParseOptions(std::span<const std::string> arguments) {
  Options options;
  OptionReader reader(arguments);
  while (reader.Next()) {
    if (options.Read(reader)) continue;
    if (reader.argument() == "--turns") {
      options.turns = Whole(reader.value());
    } else if (reader.argument() == "--pad") {
      options.pad = true;
    } else {
      reader.Unknown();
    }
  }
  if (options.count < 1) throw UsageError("the count must be at least 1");
  if (options.turns < 0) throw UsageError("the turns must be 0 or more");
  return options;
}

bool IsOn(const Ref<State>& state) { return state && state->sceneObject->IsActiveInHierarchy(); }

bool InLevel() { return IsOn(Stack::Instance()->stateLevel); }

Ref<Campaign> TheCampaign() {
  const Ref<CampaignManager> manager = CampaignManager::Instance();
  return manager ? manager->GetCampaign() : Ref<Campaign>();
}

/// What one campaign came to.
struct Run {
  int turns = 0;
  int levelsPlayed = 0;
  std::string result = "None";
  double mapBuildMs = 0;
  double turnMs = 0;
  int drawCalls = 0;
  int upgradesBought = 0;
  int savesChecked = 0;  ///< Turns whose save was read back and found as the game had it.
  std::uint64_t digest = 0;
};

bool Deployed(const IslandStateTree& states) {
  return IsOn(states.Spawning) || IsOn(states.Prepare) || IsOn(states.tutorial) ||
         IsOn(states.running);
}

/// What stands on an island whose level does not end: each side's agents and the houses, on the
/// error stream, so that a run that gives up on a level says why it never ended.
void DescribeUnendedLevel(const Island& island) {
  fmt::print(stderr, "skerwind-lab: the raid is {}ashore\n",
             !island.raid || island.raid->AllWavesSpawned() ? "all " : "not yet all ");
  for (const Ref<Faction>& side : {island.english, island.vikings}) {
    if (!side) continue;
    for (const Ref<Agent>& agent : side->agents) {
      if (!agent) continue;
      fmt::print(stderr,
                 "skerwind-lab:   {} of '{}' at ({:.1f}, {:.1f}, {:.1f}): health {:.2f}, {}{}\n",
                 agent->IsViking() ? "raider" : "defender",
                 agent->squad ? agent->squad->sceneObject->Name() : "no squad", agent->wPos.x,
                 agent->wPos.y, agent->wPos.z, agent->health,
                 agent->IsAliveAndGrounded() ? "grounded" : "not grounded",
                 agent->IsDead() ? ", dead" : "");
    }
  }
  if (island.village) {
    for (const Ref<House>& house : island.village->houses)
      if (house)
        fmt::print(stderr, "skerwind-lab:   house '{}': {}{}\n", house->sceneObject->Name(),
                   house->Destroyed() ? "destroyed" : "standing",
                   house->IsBurning() ? ", burning" : "");
  }
}

/// The level that is being entered, from its loadout to the map again, fought by `player`.
void FightLevel(GameSession& session, Player& hands, BattlePlayer& player) {
  Ref<IslandGameplayManager> manager;
  session.Until(
      "the level to be played",
      [&] {
        manager = IslandGameplayManager::Instance();
        return !InLevel() || (manager && manager->island() && manager->states &&
                              (IsOn(manager->states->loadout) || Deployed(*manager->states)));
      },
      600);
  if (!InLevel()) return;
  BattleView view{session, hands, manager, manager->island(), Screen::Size()};
  const int lastFrame =
      Time::Frame() + RoundToInt(kLongestLevelSeconds / GameSession::kFrameSeconds);
  // The player acts on frames counted from the level's arrival, not on the frame count that
  // the loading left, so that the same level is played the same however long its island took.
  int nextStep = Time::Frame();
  const auto due = [&] {
    if (Time::Frame() < nextStep) return false;
    nextStep = Time::Frame() + kStepFrames;
    return true;
  };
  while (manager->island() && !Deployed(*manager->states)) {
    if (Time::Frame() > lastFrame) Fail("the level's loadout was never deployed");
    if (IsOn(manager->states->loadout) && due()) player.Loadout(view);
    session.Step();
  }
  player.Begin(view);
  const Ref<EndOfLevel> end = manager->endOfLevel;
  float runningSince = -1;
  while (manager->island() && !(end && end->reason != EndOfLevel::Reason::None)) {
    if (Time::Frame() > lastFrame) {
      if (manager->island()) DescribeUnendedLevel(*manager->island());
      Fail("the level did not end by frame {} ({})", lastFrame, Time::Frame());
    }
    const bool running = IsOn(manager->states->running);
    if (running && runningSince < 0) runningSince = Time::Now();
    if (due()) {
      view.island = manager->island();
      view.gameSeconds = runningSince < 0 ? 0 : Time::Now() - runningSince;
      view.running = running;
      player.Step(view);
    }
    session.Step();
  }
  session.Until("the end's way on", [&] { return !manager->island() || OfferedEndButton(); }, 120);
  if (const Ref<UIClickable> button = OfferedEndButton()) {
    Canvas::UpdateAll();
    const Vec2 centre = button->transform.As<RectTransform>()->BoundsIn(nullptr).Center();
    hands.Click({centre.x, static_cast<float>(Screen::Height()) - 1 - centre.y});
  }
  session.Until("the way back to the map", [] { return !InLevel(); }, 120);
}

/// Where the element's middle is, in pixels from the screen's top left.
Vec2 PointOf(const Ref<SceneObject>& element) {
  Canvas::UpdateAll();
  const Vec2 centre = element->GetComponent<RectTransform>()->BoundsIn(nullptr).Center();
  return {centre.x, static_cast<float>(Screen::Height()) - 1 - centre.y};
}

/// Presses the element by the pointer, or with `--pad` steers the focus onto it with the d-pad as
/// the camera follows, and presses South.
/// A point of the element that is not under anything else, in pixels from the screen's top
/// left: its middle, else another of a grid over it. None while none shows.
std::optional<Vec2> ShownPointOf(const Ref<SceneObject>& element) {
  Canvas::UpdateAll();
  const Rect bounds = element->GetComponent<RectTransform>()->BoundsIn(nullptr);
  for (const Vec2& at :
       {Vec2(0.5f), Vec2(0.5f, 0.8f), Vec2(0.5f, 0.2f), Vec2(0.2f, 0.5f), Vec2(0.8f, 0.5f),
        Vec2(0.25f), Vec2(0.75f), Vec2(0.25f, 0.75f), Vec2(0.75f, 0.25f)}) {
    const Vec2 pixel = bounds.Min() + at * bounds.Size();
    if (pixel.x < 0 || pixel.y < 0 || pixel.x >= static_cast<float>(Screen::Width()) ||
        pixel.y >= static_cast<float>(Screen::Height()))
      continue;
    const Ref<SceneObject> hit = EventSystem::HitTest(pixel);
    if (hit && (hit == element || hit->transform->IsChildOf(element->transform)))
      return Vec2(pixel.x, static_cast<float>(Screen::Height()) - 1 - pixel.y);
  }
  return std::nullopt;
}

void PressOnMap(MenuWalk& walk, const Ref<SceneObject>& element) {
  // An island off the screen, or hidden by the buttons, is reached as a player would reach it
  // then: by steering the focus onto it, which the camera follows.
  const std::optional<Vec2> shown = walk.options.pad ? std::nullopt : ShownPointOf(element);
  if (shown) {
    walk.hands.Click(*shown);
    return;
  }
  const Ref<IUINavigable> target = element->GetComponent<UINavigable>();
  if (!target) Fail("'{}' cannot take the pad's focus", element->Name());
  for (int press = 0; press < kLongestPadWalk; ++press) {
    const Ref<UIMenu> menu = MenuWalk::TopMenu();
    const Ref<IUINavigable> focused = menu ? menu->GetCurrentNavigable() : nullptr;
    if (focused == target) {
      walk.hands.Pad(PadElement::South);
      return;
    }
    // The first press only shows the focus; then the larger way round leads.
    const Vec2 at = PointOf(element);
    const Vec2 from = focused ? PointOf(focused->GetTransform()->sceneObject) : at;
    const Vec2 way = at - from;
    walk.hands.Pad(std::abs(way.x) >= std::abs(way.y)
                       ? (way.x > 0 ? PadElement::Right : PadElement::Left)
                       : (way.y > 0 ? PadElement::Down : PadElement::Up));
    walk.Wait(0.2f);
  }
  Fail("the pad's focus never reached '{}'", element->Name());
}

/// While the bank covers an upgrade, the shop is raised from the strip, the cheapest offers for
/// the hero that it opens on are bought as long as the purse lasts, and it is lowered again.
/// Returns how many were bought.
int VisitShop(MenuWalk& walk) {
  using Token = upgrades::UpgradeToken;
  const Ref<SuperUpgradeMenu> shop = SuperUpgradeMenu::instance;
  if (!shop || !shop->upgradesAvailable() || shop->AvailablePortraits().empty()) return 0;
  walk.Press(shop->AvailablePortraits().front()->sceneObject);
  walk.Until("the raised shop", [&] { return shop->IsRaised() && shop->RaiseAmount() > 0.99f; });
  walk.Wait(0.5f);
  int bought = 0;
  for (; bought < kMostBuysAVisit; ++bought) {
    const int bank = shop->Proxy()->coinBank();
    std::vector<Ref<Token>> offers = shop->ActiveUpgradeTokens();
    std::erase_if(offers, [&](const Ref<Token>& token) {
      return !token->IsVisible() || !token->coin || token->coin->number() > bank;
    });
    if (offers.empty()) break;
    std::ranges::stable_sort(offers, {},
                             [](const Ref<Token>& token) { return token->coin->number(); });
    // The first touch chooses the offer, the second buys it.
    walk.Press(offers.front()->sceneObject);
    walk.Press(offers.front()->sceneObject);
    if (shop->Proxy()->coinBank() >= bank) break;
  }
  walk.Back();
  walk.Until("the lowered shop", [&] { return !shop->IsRaised() && !shop->IsOpen(); });
  walk.Wait(0.5f);
  return bought;
}

/// The island that a player picks next: the first one open to play that has not been played,
/// else the first that may be played again, whose element on the map shows.
Ref<LevelNodeUIProxy> NextIsland(const Campaign& campaign, const CampaignMapUI& map) {
  Ref<LevelNodeUIProxy> again;
  for (const Ref<LevelNode>& level : campaign.levels) {
    if (!level || !level->IsPlayable()) continue;
    const Ref<LevelNodeUIProxy> proxy = map.nodes->GetProxy(level);
    if (!proxy || !proxy->sceneObject->IsActiveInHierarchy()) continue;
    if (!level->IsPlayed()) return proxy;
    if (!again) again = proxy;
  }
  return again;
}

/// Ends the turn with the button, as often as it asks, and keeps the longest frame and the most
/// draw calls of the map while the frontier moves.
void EndTurn(GameSession& session, MenuWalk& walk, CampaignMapUI& map, Run& run) {
  const int turn = Profile::campaign->turnCount;
  // For whoever watches the run, such as the torture's kills.
  fmt::print(stderr, "skerwind-lab: the turn from {} begins\n", turn);
  // The map has been drawn every frame before the press, as a window draws it.
  Graphics::DrawFrame();
  Gpu::Finish();
  for (int press = 0; Profile::campaign->turnCount == turn; ++press) {
    if (press > 2) Fail("the next-turn button never ended the turn");
    PressOnMap(walk, map.nextTurnClickable->sceneObject);
    session.Wait(0.2f);
  }
  // Each frame is drawn as a window would draw it, and waited for, but not read back.
  while (map.BlockingInput()) {
    const auto before = std::chrono::steady_clock::now();
    session.Step();
    Graphics::DrawFrame();
    Gpu::Finish();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before)
            .count();
    run.turnMs = std::max(run.turnMs, ms);
    run.drawCalls = std::max(run.drawCalls, Graphics::Counts().drawCalls);
  }
  ++run.turns;
}

/// The digest of what a turn decides and the player did: the campaign that the seed made, the
/// frontier and the turn, each level's plays, unlocks and church, the heroes' lives and the coins.
/// What the islands' background building adds to the save (pictures, houses) is left out.
std::uint64_t TurnDigest(const CampaignSave& save) {
  std::uint64_t hash = HashCombine(Hash(save.seed), Hash(save.turnCount));
  for (const std::uint64_t value :
       {Hash(save.vikingFrontierPosition), Hash(static_cast<int>(save.gameOverReason)),
        Hash(save.battleCount), Hash(save.battlesWon), Hash(save.coinBank),
        Hash(save.hasCheckpoint), Hash(save.lastPlayedLevelIdx)})
    hash = HashCombine(hash, value);
  for (const std::shared_ptr<LevelState>& level : save.levelStates) {
    for (const std::uint64_t value :
         {Hash(level->index), Hash(level->frontierDepth), Hash(level->playCount),
          Hash(level->Unlocked()), Hash(static_cast<int>(level->checkpointState)),
          Hash(level->heroId)})
      hash = HashCombine(hash, value);
  }
  for (const Shared<HeroDefinition>& hero : save.heroes)
    hash = HashCombine(hash, HashCombine(Hash(hero->Alive()), Hash(hero->recruited)));
  return hash;
}

/// The turn's save, once the storage has written it, is read back as a load reads it and must hold
/// just what the game holds.
void CheckTurnSave(GameSession& session, Run& run) {
  if (!Profile::activeCampaignMeta || !Profile::campaign) return;
  const std::string file =
      Storage::StorageNoneDirectory() + Profile::activeCampaignMeta->TargetFileName();
  const int turn = Profile::campaign->turnCount;
  std::shared_ptr<CampaignSave> saved;
  session.Until("the turn's save on disk", [&] {
    const std::optional<Bytes> bytes = FileSystem::Read(file);
    saved = bytes ? Deserialize<CampaignSave>(*bytes) : nullptr;
    return saved && saved->turnCount == turn;
  });
  if (TurnDigest(*saved) != TurnDigest(*Profile::campaign))
    Fail("the save of turn {} does not load back as the game holds it", turn);
  ++run.savesChecked;
}

Run PlayCampaign(GameSession& session, MenuWalk& walk, const Options& options, int seed) {
  Run run;
  AwaitMainMenu(walk);
  BeginNewCampaign(walk, ParseDifficulty(options.difficulty), seed, false);
  const std::unique_ptr<BattlePlayer> player =
      MakeBattlePlayer(options.player, static_cast<uint32_t>(seed));
  session.Until("the campaign's first level", InLevel, 600);
  if (const Ref<Campaign> campaign = TheCampaign()) {
    for (const auto& [step, ms] : campaign->stepMilliseconds)
      if (std::ranges::find(kMapSteps, step) != std::end(kMapSteps)) run.mapBuildMs += ms;
    run.digest = InspectMap(*campaign).digest;
  }
  const Ref<CampaignMapUI> map = FindFirst<CampaignMapUI>(Inactive::Include);
  if (!map) Fail("the game has no map screen");
  bool shopVisited = false;  ///< Since the last level or turn.
  while (true) {
    if (InLevel()) {
      FightLevel(session, walk.hands, *player);
      ++run.levelsPlayed;
      shopVisited = false;
      continue;
    }
    session.Until(
        "the map to take the player's hand",
        [&] {
          // The map may have the focus behind the loading screen that brings it back.
          const Ref<LoadingScreen> card = LoadingScreen::Instance();
          return InLevel() || IsOn(Stack::Instance()->stateHome) ||
                 (map->IsFocussed() && !map->BlockingInput() &&
                  !(card && (card->IsOpen() || card->sceneObject->IsActiveInHierarchy())));
        },
        kLongestRoutineSeconds);
    if (InLevel()) continue;
    if (IsOn(Stack::Instance()->stateHome)) {
      if (ContinueFromTheMenu(walk)) continue;
      run.result = "Left";
      break;
    }
    const Ref<Campaign> campaign = TheCampaign();
    if (!campaign || !Profile::campaign) Fail("the map stands without a campaign");
    const bool over = Profile::campaign->GameOver();
    if (options.shots)
      session.Shot().SavePng(*options.shots / fmt::format("map-{}-{:03}-{:03}{}.png", seed,
                                                          run.turns, run.levelsPlayed,
                                                          over ? "-over" : ""));
    if (over) {
      run.result = EnumName(Profile::campaign->gameOverReason);
      break;
    }
    // The bot spends what the levels paid; the other players leave the shop alone.
    if (options.player == "bot" && !shopVisited) {
      shopVisited = true;
      run.upgradesBought += VisitShop(walk);
      continue;
    }
    const Ref<LevelNodeUIProxy> island =
        campaign->heroesAvaliable->IsActive() ? NextIsland(*campaign, *map) : nullptr;
    if (island) {
      PressOnMap(walk, island->sceneObject);
      session.Wait(0.5f);
      // A level played before asks first.
      if (!ModalOverlayPool::pool.InUse().empty()) walk.Press("UI/COMMON/CONTINUE");
      session.Until("the island's loading", InLevel, 60);
      continue;
    }
    if (run.turns >= options.turns) break;
    EndTurn(session, walk, *map, run);
    shopVisited = false;
    // A campaign that the turn ended without a checkpoint has no save left to read.
    if (!Profile::campaign->GameOver()) CheckTurnSave(session, run);
  }
  return run;
}

int MapVerb(std::span<const std::string> arguments) {
  std::vector<std::string> words(arguments.begin(), arguments.end());
  const HostOptions host = TakeHostOptions(words);
  const Options options = ParseOptions(words);
  if (options.shots) std::filesystem::create_directories(*options.shots);
  int failures = 0;
  for (int i = 0; i < options.count; ++i) {
    const int seed = options.seed + i;
    GameSession session(host, GameSession::Drawing::On);
    session.Boot();
    MenuWalk walk(session, {.device = host.device, .pad = options.pad});
    const Run run = PlayCampaign(session, walk, options, seed);
    const int checkpointsLost = Profile::campaign && Profile::campaign->stats
                                    ? Profile::campaign->stats->checkpointsLost
                                    : 0;
    const int rssMb = RssMb();
    const int finished = session.Finish();
    JsonLine()
        .Add("seed", seed)
        .Add("difficulty", options.difficulty)
        .Add("turns", run.turns)
        .Add("levelsPlayed", run.levelsPlayed)
        .Add("result", run.result)
        .Add("checkpointsLost", checkpointsLost)
        .Add("mapBuildMs", std::round(run.mapBuildMs * 10) / 10)
        .Add("turnMs", std::round(run.turnMs * 10) / 10)
        .Add("drawCalls", run.drawCalls)
        .Add("upgradesBought", run.upgradesBought)
        .Add("savesChecked", run.savesChecked)
        .Add("rssMb", rssMb)
        .Add("digest", fmt::format("{:016x}", run.digest))
        .Print();
    if (finished != 0) ++failures;
  }
  return failures == 0 ? 0 : 1;
}

const RegisterVerb kVerb(
    {"map",
     "--seed S [--count N] [--difficulty D] [--player bot|idle|random] [--turns T] [--pad] "
     "[--shots DIR]",
     "Plays the campaigns of seeds S, S + 1 and so on at difficulty D (normal unless asked) on "
     "their map as a player does: a new game begun from the main menu with the seed typed in, "
     "the islands picked on the map with the pointer and fought by the computer player, a player "
     "who does nothing or one who acts at random, and the turns ended with the next-turn button, "
     "until the campaign is over or T turns have passed. Prints for each campaign its seed, "
     "difficulty, turns, levels played, result (Won, AllDead, VikingFrontier, NoLevels, Left when "
     "the player left a campaign that was never saved, or None when the turns ran out), the "
     "checkpoints lost, the milliseconds of the map's steps, the "
     "longest frame of a next turn, the most draw calls of a map frame while the frontier moves, "
     "the memory in use in MB and the digest of the map. --pad walks the menus and the map with "
     "the pad alone. --shots saves the map before each move, and once the campaign is over, into "
     "DIR.",
     MapVerb});

}  // namespace
}  // namespace lab
