/*
 * Simulates raids on generated islands without a player and reports how each one ended. For each
 * seed, `Sail` builds the island, sets up both factions, plays the raid in, places the militia and
 * then runs fixed frames until one side is gone or time is up. Pictures are taken along the way
 * when a folder is given. The order matters throughout: the navigation mesh and pools come before
 * the units, the random seed before the raid, and the updater's thread ends before anything is
 * wiped.
 */
#include <charconv>
#include <filesystem>
#include <optional>

#include "engine/content/assets.h"
#include "engine/content/content.h"
#include "engine/content/scenes.h"
#include "engine/core/clone.h"
#include "engine/core/lifetime.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/screen.h"
#include "engine/host/window/gl_surface.h"
#include "engine/math/hash.h"
#include "engine/math/random.h"
#include "game/foundation/pools/pool_manager.h"
#include "game/foundation/pools/prefab_manager.h"
#include "game/foundation/pools/self_pooling_prefab.h"
#include "game/gameflow/island/island.h"
#include "game/gameflow/village/house.h"
#include "game/navigation/fields/tri_flow_behaviour.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "game/squads/core/faction.h"
#include "game/squads/core/squad.h"
#include "game/squads/core/squad_formation.h"
#include "game/squads/raiders/raid/landing.h"
#include "game/squads/raiders/raid/raid.h"
#include "game/squads/raiders/raid/raid_driver.h"
#include "game/squads/raiders/raid/raid_records.h"
#include "game/squads/replenish/squad_replenish_location.h"
#include "game/units/agent.h"
#include "game/units/agent_updater.h"
#include "game/units/brain.h"
#include "game/units/ragdoller.h"
#include "game/world/ships/longship.h"
#include "game/world/ships/squad_evacuation_location.h"
#include "lab/island_trial.h"
#include "lab/json_line.h"
#include "lab/lab_level.h"
#include "lab/verb.h"

namespace lab {
namespace {

using namespace engine;
using namespace skerwind;

constexpr Vec3Int kIslandSize{9, 2, 9};
// Simulated time advances by this much a frame however long the frame takes to compute, so
// `--seconds 90` means about 2700 frames on any machine.
constexpr float kFrameSeconds = 1.0f / 30;
constexpr Vec2Int kShotSize{1280, 720};
constexpr int kMilitiaSquads = 3;
constexpr int kMilitiaPerSquad = 6;
constexpr float kSlotSpacing = 0.3f;
/// A ship at sea is drawn when it has come this far.
constexpr float kAtSeaShot = 0.55f;
/// The landing is drawn this long after the first ship beached.
constexpr float kLandingShotDelay = 1.0f;
/// And the fight at the shore this long after it.
constexpr float kFightShotDelay = 3.5f;

// The defaults hold for options that are not given. Without `shots` no pictures are drawn.
struct Options {
  int seed = 1;
  int count = 1;
  int waves = 3;
  int bountyPerWave = 21;
  float seconds = 90;
  std::string defenders = "Militia";  ///< The template of the island's squads.
  std::optional<std::filesystem::path> shots;
};

Options ParseOptions(std::span<const std::string> arguments) {
  Options options;
  for (OptionReader reader(arguments); reader.Next();) {
    const std::string& argument = reader.argument();
    // Called only in the branches of options that take a value, so an unknown argument does not
    // ask for one.
    const auto value = [&]() -> const std::string& { return reader.value(); };
    if (argument == "--seed") {
      options.seed = WholeNamed(value(), "the seed");
    } else if (argument == "--count") {
      options.count = WholeNamed(value(), "the count");
    } else if (argument == "--waves") {
      options.waves = WholeNamed(value(), "the waves");
    } else if (argument == "--bounty") {
      options.bountyPerWave = WholeNamed(value(), "the bounty");
    } else if (argument == "--seconds") {
      options.seconds = static_cast<float>(WholeNamed(value(), "the seconds"));
    } else if (argument == "--shots") {
      options.shots = value();
    } else if (argument == "--defenders") {
      // The name is checked here, so that a wrong one ends as a usage error and not in the middle
      // of a trial. The message repeats the word as it was typed, not the template's name.
      const std::string& kind = value();
      // The player's kinds by the names that skirmishes use.
      options.defenders = kind == "Archer" ? "EnglishArcher" : kind;
      if (!Assets::FindTemplate(options.defenders))
        throw UsageError(fmt::format("there is no defender '{}'", kind));
    } else {
      reader.Unknown();
    }
  }
  if (options.waves < 0 || options.waves > 12) throw UsageError("waves go from 0 to 12");
  return options;
}

/// The island's militia, a few squads at the doors of the village's houses.
void DeployMilitia(const Ref<Island>& island, const Ref<Faction>& english,
                   const std::string& defenders) {
  const Ref<NavigationMesh> mesh = island->navMesh();
  const Ref<Agent> kind = Assets::Template<Agent>(defenders);
  const Ref<Squad> squadTemplate = Assets::Template<Squad>("UnitSquad");
  std::vector<Ref<House>> houses = island->GetComponentsInChildren<House>(Inactive::Include);
  for (int s = 0; s < kMilitiaSquads; ++s) {
    // Squads go round the houses in turn: with two houses, the three squads take the first, the
    // second and the first again. The offset is in the house's own space, so it turns with the
    // house. A village without houses puts every squad at the origin.
    const Vec3 at =
        houses.empty() ? Vec3(0)
                       : houses.at(s % houses.size())->transform->TransformPoint(Vec3(0, 0, -0.6f));
    const NavPos spot(*mesh, at, true, 1);
    const Ref<Squad> squad = squadTemplate->SpawnGetFromPrefab(spot, english, mesh->transform);
    // The formation's slots are scaled by `kSlotSpacing` and used as offsets from the squad's
    // spot.
    const SquadFormation formation(kMilitiaPerSquad, Bounds(spot.Pos(), Vec3(1, 0, 1)),
                                   Vec3(1, 0, 0));
    for (int i = 0; i < kMilitiaPerSquad; ++i) {
      const Vec3 slot = formation.Get(i) * kSlotSpacing;
      squad->CreateAgent(kind, NavPos(*mesh, spot.Pos() + slot, false, 1));
    }
    // Walks a copy of the list, so that a change to the squad's agents during `Spawn` cannot upset
    // the loop. All six agents exist before the first one spawns.
    for (const Ref<Agent>& agent : std::vector(squad->agents)) agent->Spawn();
  }
}

// Empty references in the faction's list are skipped, so the count holds even when agents have
// been destroyed.
int Living(const Ref<Faction>& faction) {
  int living = 0;
  for (const Ref<Agent>& agent : faction->agents) living += agent && !agent->IsDead();
  return living;
}

// Stricter than `Living`: an agent also needs a valid navigation position that is on the main
// part, so this can be lower than the raiders left.
int Ashore(const Ref<Faction>& faction) {
  int ashore = 0;
  for (const Ref<Agent>& agent : faction->agents)
    ashore += agent && !agent->IsDead() && agent->navPos.Valid() && agent->navPos.OnMain();
  return ashore;
}

/// A three-quarter view from the sea side of `ship`, looking at `target`.
void Shoot(const std::filesystem::path& file, Vec3 target, Vec3 from, float distance) {
  ShootFrom(file, target + Normalized(from) * distance, target,
            Color(0xD9 / 255.0f, 0xE2 / 255.0f, 0xDF / 255.0f));
}

// `side` is `out` turned a quarter about the vertical. A ship without a landing uses (0, 0, -1),
// which gives side (1, 0, 0) and the view direction (0.85, 1, -0.4).
Vec3 ViewFrom(const Ref<Longship>& ship) {
  const Vec3 out = ship->landing() ? ship->landing()->dir : Vec3(0, 0, -1);
  const Vec3 side(-out.z, 0, out.x);
  return out * 0.4f + side * 0.85f + Vec3(0, 1.0f, 0);
}

// Collects ships in the order of waves, groups and landings, leaving out landings that have no
// ship yet. It therefore has to run after the raid has been played in. `Sail` keeps the result and
// uses its indices to remember which ships have landed.
std::vector<Ref<Longship>> Ships(const Raid& raid) {
  std::vector<Ref<Longship>> ships;
  for (const Ref<Wave>& wave : raid.waves) {
    for (const Ref<ShipGroup>& group : wave->shipGroups) {
      for (const Ref<Landing>& landing : group->landings) {
        if (landing->spawnedShip) ships.push_back(landing->spawnedShip);
      }
    }
  }
  return ships;
}

/// The rings that show where a squad may be sent: round a beached ship that its crew has left and
/// round two houses, each lit as a choice, the second also under the pointer.
void ShootChoices(const std::filesystem::path& folder, const std::string& stem,
                  const Ref<Island>& island, const std::vector<Ref<Longship>>& ships) {
  for (const Ref<Longship>& ship : ships) {
    // Takes the first ship that has landed, is empty of raiders and has an evacuation location. If
    // none qualifies, this picture is left out.
    if (!ship || !ship->landed || ship->hasAnyVikings() || !ship->evacuationLocation) continue;
    const Ref<SquadEvacuationLocation> evacuation = ship->evacuationLocation;
    evacuation->Setup();
    evacuation->SetHighlight(true);
    evacuation->SetHover(true);
    // Twenty frames are two thirds of a second of game time, in which the rings can respond before
    // the shot. These frames also move the game on, which is why the caller prints its report
    // first.
    for (int frame = 0; frame < 20; ++frame) World::RunFrame(kFrameSeconds);
    Shoot(folder / (stem + "-ship-choice.png"), ship->transform->Position(), ViewFrom(ship), 3);
    // Put out again, so that the ship's ring does not show in the picture of the houses.
    evacuation->SetHighlight(false);
    evacuation->SetHover(false);
    break;
  }
  std::vector<Ref<SquadReplenishLocation>> houses;
  for (const Ref<SquadReplenishLocation>& house :
       island->GetComponentsInChildren<SquadReplenishLocation>()) {
    if (house && house->Available()) houses.push_back(house);
  }
  // The picture compares a lit house with one that is also hovered, so it needs two.
  if (houses.size() < 2) return;
  houses[0]->SetHighlight(true);
  houses[1]->SetHighlight(true);
  houses[1]->SetHover(true);
  for (int frame = 0; frame < 20; ++frame) World::RunFrame(kFrameSeconds);
  // The camera aims midway between the houses and backs off as they lie further apart: 5 units
  // between them give a distance of 3 + 4 = 7.
  const Vec3 a = houses[0]->transform->Position(), b = houses[1]->transform->Position();
  Shoot(folder / (stem + "-house-choice.png"), (a + b) * 0.5f, Vec3(0.5f, 1.1f, -0.7f),
        3 + Distance(a, b) * 0.8f);
}

// Plays one raid from island to cleanup. `index` only tells the picture files apart; the outcome
// depends on `seed` and the options.
void Sail(const Options& options, int seed, int index) {
  // With a width of 9, the minimum beach is 6 and the coin target 9.
  IslandTrial trial({.seed = seed,
                     .size = kIslandSize,
                     .minimumBeach = kIslandSize.x - 3.0f,
                     .coinTarget = kIslandSize.x,
                     .waves = options.waves,
                     .bountyPerWave = options.bountyPerWave,
                     .enemies = {"Sword", "SwordShield"}});
  trial.Run();
  const Ref<Island> island = trial.island();
  const Ref<NavigationMesh> mesh = island->navMesh();
  // The shared instance has to point at this island's mesh, not at that of an earlier trial,
  // before units and ships are made.
  NavigationMesh::SetInstance(mesh);
  const Ref<Raid> raid = island->raid;
  if (!raid) throw std::runtime_error("the island has no raid");

  const Ref<SceneObject> root = SceneObject::Create("Raid Trial");
  const Ref<SceneObject> loop =
      Instantiate(Assets::Template<SceneObject>("UnitLoop"), root->transform);
  const Ref<AgentUpdater> updater = loop->GetComponent<AgentUpdater>();
  // The sides are told apart by their order in the "UnitLoop" template: the first is the island's,
  // the second the raiders'. `at` throws if the template has fewer than two.
  const auto sides = loop->GetComponentsInChildren<Faction>();
  island->english = sides.at(0);
  island->vikings = sides.at(1);
  island->english->SetIsland(island);
  island->vikings->SetIsland(island);
  PlaySide(island->english, *mesh);
  PlaySide(island->vikings, *mesh);
  // Arrows that stick in a ship or a shield leave a stamp there, from the level's spare meshes.
  WakeLevelPools(root);
  const Ref<Ragdoll> ragdoll = PrefabManager::Instance()->ragdoll;

  // Building the island may have drawn from the global random source, so it is seeded afresh here.
  // The raid and the militia then start from the same state each time a level is played.
  Random::Seed(island->LevelSeed(Island::kPlaySeedFactor));
  // Steps the routine to its end at once, with no world frames in between. The militia and the
  // list of ships below rely on its having finished.
  for (Routine<GenInfo> play = raid->OnIslandPlay(island); play.Step();) {
  }
  DeployMilitia(island, island->english, options.defenders);
  const Ref<RaidDriver> driver =
      SceneObject::Create("Raid Driver", root->transform)->AddComponent<RaidDriver>();
  driver->Bind(raid);
  int wavesBegun = 0;
  // The handler writes to a local of this function, so no wave may begin after `Sail` returns.
  raid->OnBeginWave.Add(driver, [&wavesBegun](int) { ++wavesBegun; });
  // Paired with `EndThread` below, which waits until after the last pictures, since drawing those
  // runs more frames.
  updater->BeginThread();

  const std::vector<Ref<Longship>> ships = Ships(*raid);
  int landed = 0;
  // Remembers ships by index, so that each landing is counted once although `landed` is looked at
  // every frame.
  std::vector<bool> seenLanded(ships.size(), false);
  // Negative means that no ship has landed, and the landing and fight pictures wait on that.
  float firstLanding = -1;
  bool shotAtSea = false, shotLanding = false, shotFight = false;
  float seconds = 0;
  const std::string stem = fmt::format("raid-{}-{}", seed, index);
  while (seconds < options.seconds) {
    World::RunFrame(kFrameSeconds);
    seconds += kFrameSeconds;
    for (size_t s = 0; s < ships.size(); ++s) {
      if (!ships[s] || seenLanded[s] || !ships[s]->landed) continue;
      seenLanded[s] = true;
      ++landed;
      if (firstLanding < 0) firstLanding = seconds;
    }
    if (options.shots && !shotAtSea) {
      for (const Ref<Longship>& ship : ships) {
        // Takes the first ship in list order that is far enough on its way. The flag makes this
        // one picture a trial.
        if (!ship || ship->interpolator < kAtSeaShot) continue;
        Shoot(*options.shots / (stem + "-sea.png"), ship->transform->Position(), ViewFrom(ship),
              5.5f);
        shotAtSea = true;
        break;
      }
    }
    // With a first landing at 20 seconds, this picture comes at the first frame from 21 on and the
    // fight from 23.5 on. If the loop ends sooner, they are not drawn.
    if (options.shots && !shotLanding && firstLanding >= 0 &&
        seconds >= firstLanding + kLandingShotDelay) {
      for (size_t s = 0; s < ships.size(); ++s) {
        if (!seenLanded[s] || !ships[s]) continue;
        Shoot(*options.shots / (stem + "-landing.png"), ships[s]->landing()->navPos.WPos(),
              ViewFrom(ships[s]), 4.5f);
        shotLanding = true;
        break;
      }
    }
    // The fight at the shore a little later: the landing and the nearest defenders in one view.
    if (options.shots && !shotFight && firstLanding >= 0 &&
        seconds >= firstLanding + kFightShotDelay) {
      for (size_t s = 0; s < ships.size(); ++s) {
        if (!seenLanded[s] || !ships[s]) continue;
        const Vec3 beach = ships[s]->landing()->navPos.WPos();
        Vec3 nearest = beach;
        // Stays at -1 when no defender lives. `nearest` is then the beach itself, and the `max`
        // below keeps the camera at 4 units. A defender 5 units away gives 4 + 5.5 = 9.5.
        float best = -1;
        for (const Ref<Agent>& agent : island->english->agents) {
          if (!agent || agent->IsDead()) continue;
          const float d = Distance(agent->wPos, beach);
          if (best < 0 || d < best) {
            best = d;
            nearest = agent->wPos;
          }
        }
        const Vec3 middle = (beach + nearest) * 0.5f;
        Shoot(*options.shots / (stem + "-fight.png"), middle, ViewFrom(ships[s]),
              4.0f + std::max(0.0f, best) * 1.1f);
        shotFight = true;
        break;
      }
    }
    // The first two conditions matter: before the raiders have come there may be none alive, which
    // would otherwise look like a victory. Without a winner the loop runs until the time limit.
    if (raid->AllWavesSpawned() && landed == static_cast<int>(ships.size()) &&
        (Living(island->vikings) == 0 || Living(island->english) == 0))
      break;
  }
  const int raiders = Living(island->vikings), defenders = Living(island->english);
  int housesLost = 0, housesBurning = 0;
  for (const Ref<House>& house : island->GetComponentsInChildren<House>(Inactive::Include)) {
    if (house && house->Destroyed())
      ++housesLost;
    else if (house && house->IsBurning())
      ++housesBurning;
  }
  // A win is tested first, so if both sides have died and every wave has spawned, the raid counts
  // as repelled. With waves still to come, no defenders left means overrun.
  const std::string outcome = raiders == 0 && raid->AllWavesSpawned() ? "repelled"
                              : defenders == 0                        ? "overrun"
                                                                      : "fighting";
  // Sums up the final state so that two runs can be compared by one number. Time is rounded to
  // hundredths of a second and positions to thousandths of a unit, so 12.3456 counts as 12346 and
  // smaller differences mostly vanish. The order of ships and agents matters, since each hash is
  // combined with the one before.
  uint64_t digest = HashCombine(static_cast<uint64_t>(seed), Hash(RoundToInt(seconds * 100)));
  for (const Ref<Longship>& ship : ships) {
    if (ship) digest = HashCombine(digest, Hash(RoundToInt(ship->transform->Position() * 1000.0f)));
  }
  for (const Ref<Faction>& side : {island->english, island->vikings}) {
    for (const Ref<Agent>& agent : side->agents) {
      if (agent) digest = HashCombine(digest, Hash(RoundToInt(agent->wPos * 1000.0f)));
    }
  }
  // `firstLanding` prints as -1 when no ship landed. The counts and the digest are from the moment
  // the loop ended.
  JsonLine()
      .Add("seed", seed)
      .Add("waves", raid->numWaves())
      .Add("wavesBegun", wavesBegun)
      .Add("ships", static_cast<int>(ships.size()))
      .Add("raiders", raid->TotalNumberRaiders())
      .Add("bounty", raid->bounty())
      .Add("landed", landed)
      .Add("firstLanding", std::round(firstLanding * 100) / 100)
      .Add("ashore", Ashore(island->vikings))
      .Add("raidersLeft", raiders)
      .Add("defendersLeft", defenders)
      .Add("housesLost", housesLost)
      .Add("housesBurning", housesBurning)
      .Add("outcome", outcome)
      .Add("seconds", std::round(seconds * 100) / 100)
      .Add("digest", fmt::format("{:016x}", digest))
      .Print();
  // Drawn after the count, so that the pictures change nothing that it reports.
  if (options.shots) ShootChoices(*options.shots, stem, island, ships);

  // The updater's thread must stop before the wipe takes apart the agents it works on.
  updater->EndThread();
  for (Routine<GenInfo> wipe = raid->OnIslandWipe(island); wipe.Step();) {
  }
  island->english->presenceObj->OnIslandWipe();
  island->vikings->presenceObj->OnIslandWipe();
  island->english->OnIslandWipe({}).Finish();
  island->vikings->OnIslandWipe({}).Finish();
  // The island's links to its factions are dropped before `root`, under which both of them live,
  // is destroyed.
  island->english = {};
  island->vikings = {};
  if (ragdoll) ragdoll->Clear();
  Destroy(root);
  World::RunFrame(kFrameSeconds);
}

/// Builds an island with a raid, sails its ships in against the island's militia.
int RaidVerb(std::span<const std::string> arguments) {
  // Seeds count up with the trials: `--seed 5 --count 3` plays 5, 6 and 7, with picture names that
  // begin raid-5-0, raid-6-1 and raid-7-2.
  const Options options = ParseOptions(arguments);
  StartIslandVerb(options.shots, kShotSize);
  // Taken after the start-up, so only errors logged by the trials and the final reset make the
  // verb fail. An overrun island is a result, not a failure.
  const int errorsBefore = Log::ErrorCount();
  for (int i = 0; i < options.count; ++i) Sail(options, options.seed + i, i);
  World::Reset();
  return Log::ErrorCount() == errorsBefore ? 0 : 1;
}

// Constructed during static initialisation, so the verb registers itself without a call from
// elsewhere.
const RegisterVerb kVerb(
    {"raid",
     "[--seed S] [--count N] [--waves W] [--bounty B] [--seconds T] [--defenders KIND] "
     "[--shots DIR]",
     "Builds an island of nine by two from the seed with a raid of W waves (3) worth B (21) "
     "each, of swordsmen and shield-bearers, spawns its longships and sails them in by the raid's "
     "clock against three squads of the island's militia at the houses, for at most T seconds "
     "(90), N times with seeds S, S + 1 and so on. Prints for each the waves made and begun, the "
     "ships, the raiders and their bounty, the ships landed and when the first did, the raiders "
     "ashore and left, the defenders left, the outcome (repelled, overrun or fighting) and a "
     "digest. --defenders names the squads' kind (Militia, Infantry, Archer or Pike). --shots "
     "draws "
     "a ship at sea, a landing, the fight at the shore and, after it, the rings round a ship and "
     "houses that a squad may be sent to into DIR.",
     RaidVerb});

}  // namespace
}  // namespace lab
