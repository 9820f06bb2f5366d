/*
 * Builds campaigns by starting the campaign manager's generation routine and running game frames
 * until it ends, then sums up the result. `Make` fills a new save and reports on it, while `Load`
 * builds from a save that is filled already; both go through `Run`, which replaces the campaign
 * that the manager and the profile hold. The last campaign stays there afterwards, so a caller can
 * still look at its map until the next run clears it.
 */
#include "lab/campaigns.h"

#include <chrono>

#include "engine/content/assets.h"
#include "engine/core/clone.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/math/hash.h"
#include "game/campaign/campaign.h"
#include "game/campaign/campaign_manager.h"
#include "game/campaign/level_node.h"
#include "game/campaign/level_state.h"
#include "game/campaigngen/assignment/level_arc_consistency.h"
#include "game/campaigngen/difficulty/campaign_difficulty_settings.h"
#include "game/gameflow/game_setup_hook.h"
#include "game/heroes/upgrades/hero_upgrade_definition.h"
#include "game/profile/profile.h"
#include "game/profile/records/campaign_save.h"
#include "lab/game_session.h"
#include "lab/verb.h"

namespace lab {

using namespace skerwind;

namespace {

constexpr float kFrameSeconds = GameSession::kFrameSeconds;
// The limit counts frames and not real time, so a slow frame uses up no more of it than a quick
// one.
constexpr int kMaxFrames = 20000;

void Fold(std::uint64_t& hash, std::uint64_t value) { hash = HashCombine(hash, value); }

int Count(const CampaignSave& save, const std::function<bool(const LevelState&)>& test) {
  return static_cast<int>(std::ranges::count_if(
      save.levelStates, [&](const Shared<LevelState>& level) { return test(*level); }));
}

bool Refers(const LevelState& level, LevelObjectReference::Key key) {
  return std::ranges::any_of(level.objectReferences,
                             [&](const LevelObjectReference& ref) { return ref.key == key; });
}

/// The rules that make a campaign playable, as the finished map shows them.
std::vector<std::string> FaultsOf(const Campaign& campaign) {
  // One level can add several faults, and the checks go on after the first, so the list shows them
  // together. An empty list means that the campaign passed.
  std::vector<std::string> faults;
  const CampaignSave& save = *campaign.CampaignSave();
  // The levels' coin targets must meet the difficulty's total exactly: with a total of 100,
  // targets that sum to 99 and to 101 are both a fault.
  const int total = campaign.GetDifficultySettings()->totalGold;
  int coins = 0;
  for (const Shared<LevelState>& level : save.levelStates) {
    const std::string name = fmt::format("level {}", level->index);
    coins += level->coinTarget;
    if (level->stepsFromStart == skerwind::Node::kUnreached)
      faults.push_back(name + " is out of reach");
    if (!Refers(*level, LevelObjectReference::Key::Enemy))
      faults.push_back(name + " has no raiders");
    if (!Refers(*level, LevelObjectReference::Key::Tiles)) faults.push_back(name + " has no tiles");
  }
  // The demand for beach is read from the map's nodes and not from the saved level states, hence a
  // second loop. A demand equal to the width passes: on a width of 7, 7 of beach is fine and 8 is
  // a fault.
  for (const Ref<LevelNode>& node : campaign.levels) {
    if (node->minimumBeach > node->Width()) {
      faults.push_back(
          fmt::format("level {} wants {} of beach", node->Index(), node->minimumBeach));
    }
  }
  if (coins != total) faults.push_back(fmt::format("the coins add up to {}, not {}", coins, total));
  return faults;
}

}  // namespace

// Each value is folded into the hash of those before it. Adding, dropping or moving a fold changes
// the digest of an unchanged campaign, so digests kept from earlier runs can then no longer be
// compared.
std::uint64_t CampaignDigest(const CampaignSave& save) {
  std::uint64_t hash = Hash(save.seed);
  Fold(hash, Hash(static_cast<int>(save.prefs.difficulty)));
  Fold(hash, save.hasAnyCheckpoints);
  Fold(hash, save.heroes.size());
  for (const Shared<LevelState>& level : save.levelStates) {
    // The list needs a single type, so the braces turn the other fields into `int`. Unlike a cast
    // they do not compile for a number type that `int` cannot hold in full, which guards against a
    // field growing wider later.
    for (const int value :
         {level->seed, int{level->index}, int{level->width}, int{level->height},
          int{level->frontierDepth}, int{level->stepsFromStart}, int{level->stepsFromEnd},
          int{level->coinTarget}, int{level->wavesCount}, int{level->bountyPerWave},
          int{level->minWaveSpacing}, int{level->maxWaveSpacing}, int{level->relativeDifficulty},
          level->heroId, static_cast<int>(level->checkpointState), int{level->metaReward},
          int{level->Unlocked()}}) {
      Fold(hash, Hash(value));
    }
    Fold(hash, Hash(level->posX));
    Fold(hash, Hash(level->posY));
    Fold(hash, Hash(std::string_view(level->nameTerm)));
    const Ref<HeroUpgradeDefinition> item = level->Item();
    Fold(hash, Hash(std::string_view(item ? item->Name() : std::string())));
    for (const int link : level->connections) Fold(hash, Hash(link));
    for (const LevelObjectReference& reference : level->objectReferences) {
      Fold(hash, Hash(static_cast<int>(reference.key)));
      Fold(hash, Hash(std::string_view(reference.name)));
    }
  }
  return hash;
}

CampaignMaker::CampaignMaker() {
  // When the game's own scenes have already brought in both, they are used as they are, with their
  // island generator left in place.
  if (CampaignManager::Instance() && LevelArcConsistency::Instance()) return;
  const Ref<Scene> scene = Scene::Create("CampaignGeneration");
  for (const char* name : {"LevelAssignment", "CampaignManager"}) {
    const Ref<SceneObject> object = Instantiate(Assets::Template(name));
    scene->Adopt(object);
    // Campaigns are made here without their islands, which nothing here waits for.
    if (const Ref<CampaignManager> manager = object->GetComponent<CampaignManager>())
      manager->islandGenerator = {};
    // As the game's own scene does it: the raider kinds, styles and plants make their names known.
    for (const Ref<IGameSetup>& hook :
         object->GetComponentsInChildren<IGameSetup>(Inactive::Include))
      hook->OnGameAwake();
  }
  // Activated last, so that the generator is already taken out and the setup hooks have run on
  // both objects, inactive children included, before the scene goes live.
  scene->Activate();
}

// Returns only with a built campaign that has levels; otherwise it fails. The same `save` is
// handed to the profile and to the routine, and `Make` reads the generated levels back out of it.
void CampaignMaker::Run(std::shared_ptr<CampaignSave> save, bool isNew,
                        const std::function<void()>& betweenFrames) {
  const Ref<CampaignManager> manager = CampaignManager::Instance();
  if (!manager) Fail("no campaign manager is loaded");
  manager->ClearCampaign();
  // Set before the routine starts, so that the profile does not name the previous campaign's save
  // during the build.
  Profile::campaign = save;
  const RoutineHandle building =
      manager->StartRoutine(CampaignManager::GenerateCampaign(save, isNew));
  // The routine moves on only as the world runs frames, so this loop drives it. The limit is
  // tested before each frame: a build still running after 20000 of them fails.
  for (int frame = 0; building.IsRunning(); ++frame) {
    if (frame >= kMaxFrames)
      Fail("the campaign of seed {} is not done after {} frames", save->seed, frame);
    World::RunFrame(kFrameSeconds);
    if (betweenFrames) betweenFrames();
  }
  // A routine that has stopped need not have succeeded, so the result itself is checked.
  if (!manager->GetCampaign() || manager->GetCampaign()->levels.empty()) {
    Fail("the campaign of seed {} was not built", save->seed);
  }
}

CampaignReport CampaignMaker::Make(int seed, Difficulty difficulty,
                                   const std::function<void()>& betweenFrames) {
  auto save = std::make_shared<CampaignSave>();
  save->seed = seed;
  save->prefs.difficulty = difficulty;
  // The time covers the whole of `Run`, the caller's `betweenFrames` included. A steady clock is
  // used because it does not jump when the system's time is set.
  const auto start = std::chrono::steady_clock::now();
  Run(save, true, betweenFrames);
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;

  const Ref<Campaign> campaign = CampaignManager::Instance()->GetCampaign();
  CampaignReport report;
  report.seed = seed;
  report.difficulty = difficulty;
  report.levels = static_cast<int>(save->levelStates.size());
  // The last level state is taken as the end. It must be no steps from the end, be reached from
  // the start and have exactly this width and height.
  const LevelState& end = *save->levelStates.back();
  report.endReachable = end.stepsFromEnd == 0 && end.stepsFromStart != skerwind::Node::kUnreached &&
                        end.width == 11 && end.height == 3;
  report.heroes = Count(*save, [](const LevelState& level) { return level.heroId >= 0; });
  report.items = Count(*save, [](const LevelState& level) { return bool(level.Item()); });
  report.checkpoints = Count(*save, [](const LevelState& level) {
    return level.checkpointState != LevelState::CheckpointState::None;
  });
  for (const Shared<LevelState>& level : save->levelStates) report.coins += level->coinTarget;
  report.ms = took.count();
  report.digest = CampaignDigest(*save);
  report.faults = FaultsOf(*campaign);
  report.save = save;
  return report;
}

std::uint64_t CampaignMaker::Load(std::shared_ptr<CampaignSave> save) {
  Run(save, false, {});
  // The digest comes from the record that the built campaign holds, so it shows what the load made
  // of the save.
  return CampaignDigest(*CampaignManager::Instance()->GetCampaign()->CampaignSave());
}

std::string DifficultyName(Difficulty difficulty) {
  switch (difficulty) {
    case Difficulty::Easy:
      return "easy";
    case Difficulty::Normal:
      return "normal";
    case Difficulty::Hard:
      return "hard";
    case Difficulty::VeryHard:
      return "veryhard";
    case Difficulty::None:
      break;
  }
  return "none";
}

Difficulty ParseDifficulty(const std::string& word) {
  // Compares with the names that `DifficultyName` gives, so the two cannot drift apart. The match
  // is exact: "Hard" is refused, and so is "none", since that value is left out of the list.
  for (const Difficulty difficulty :
       {Difficulty::Easy, Difficulty::Normal, Difficulty::Hard, Difficulty::VeryHard}) {
    if (word == DifficultyName(difficulty)) return difficulty;
  }
  throw UsageError(fmt::format("there is no difficulty '{}'", word));
}

}  // namespace lab
