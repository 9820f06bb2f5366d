#include <charconv>
#include <chrono>
#include <filesystem>
#include <optional>
#include <set>

#include "engine/content/assets.h"
#include "engine/content/content.h"
#include "engine/content/scenes.h"
#include "engine/core/clone.h"
#include "engine/core/lifetime.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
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
#include "game/navigation/fields/tri_flow_behaviour.h"
#include "game/navigation/mesh/nav_elements.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "game/render/effects/dust_particles.h"
#include "game/render/sprites/sprite_stamper.h"
#include "game/squads/core/faction.h"
#include "game/squads/core/squad.h"
#include "game/squads/core/squad_formation.h"
#include "game/units/agent.h"
#include "game/units/agent_updater.h"
#include "game/units/melee/bomb_projectile.h"
#include "game/units/ragdoller.h"
#include "game/units/ranged/ballistic_targeter.h"
#include "game/units/ranged/shootable.h"
#include "game/world/camera/camera_motion.h"
#include "game/world/environment/world_weather.h"
#include "game/world/wind/world_wind.h"
#include "lab/island_trial.h"
#include "lab/json_line.h"
#include "lab/lab_level.h"
#include "lab/skirmish.h"
#include "lab/verb.h"

namespace lab {
namespace {

using namespace engine;
using namespace skerwind;

constexpr float kFrameSeconds = SkirmishFight::kFrameSeconds;
constexpr Vec2Int kShotSize{1280, 720};
constexpr int kBlastFrames = 3;
constexpr int kBombFlightFrames = 90;
constexpr float kHandHeight = 0.35f;
/// A fight is drawn a moment after its sides first meet, or while a volley is in the air, and at
/// the latest after this many seconds.
constexpr float kLatestShotSeconds = 10;
constexpr float kMeetDistance = 0.4f;  ///< Of a unit's nearest enemy, for the sides to have met.
constexpr int kAfterMeetingFrames = 12;
constexpr int kVolleyArrows = 4;
constexpr int kVolleyFrames = 8;  ///< In the air, so that the arrows are high between the sides.

using Side = SkirmishSide;

struct Options {
  Side defenders;
  Side raiders;
  int seed = 1;
  int count = 1;
  float seconds = 120;
  std::optional<std::filesystem::path> shots;
  bool grid = false;  ///< Every defender kind against every raider kind.
};

/// The kinds of the grid, and how many of each make a fair fight of twelve defenders: the
/// brutes and the heavy archers are bigger men, and fewer of them come.
const Side kGridDefenders[] = {{"Militia", 12}, {"Infantry", 12}, {"Archer", 12}, {"Pike", 12}};
const Side kGridRaiders[] = {{"Sword", 12},     {"SwordShield", 12}, {"Archer", 12},
                             {"Tank", 3},       {"Beserker", 12},    {"AxeThrower", 12},
                             {"TankArcher", 6}, {"Twohanded", 12}};

Side ParseSide(std::string_view text) {
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos) throw UsageError("a side is written KIND:COUNT[:LEVEL]");
  Side side{std::string(text.substr(0, colon))};
  const std::string_view rest = text.substr(colon + 1);
  const size_t second = rest.find(':');
  side.count = WholeNamed(rest.substr(0, second), "a count");
  if (second != std::string_view::npos) side.level = WholeNamed(rest.substr(second + 1), "a level");
  if (side.count < 1) throw UsageError("a side needs at least one unit");
  if (side.level < 0 || side.level > 3) throw UsageError("levels go from 0 to 3");
  return side;
}

Options ParseOptions(std::span<const std::string> arguments) {
  Options options;
  std::vector<std::string> sides;
  for (OptionReader reader(arguments); reader.Next();) {
    const std::string& argument = reader.argument();
    const auto value = [&]() -> const std::string& { return reader.value(); };
    if (argument == "--seed") {
      options.seed = WholeNamed(value(), "the seed");
    } else if (argument == "--count") {
      options.count = WholeNamed(value(), "the count");
    } else if (argument == "--seconds") {
      options.seconds = static_cast<float>(WholeNamed(value(), "the seconds"));
    } else if (argument == "--shots") {
      options.shots = value();
    } else if (argument == "--grid") {
      options.grid = true;
    } else if (argument.starts_with("--")) {
      reader.Unknown();
    } else {
      sides.push_back(argument);
    }
  }
  if (options.grid) {
    if (!sides.empty()) throw UsageError("the grid names its own sides");
    return options;
  }
  if (sides.size() != 2) throw UsageError("name the defenders and then the raiders");
  options.defenders = ParseSide(sides[0]);
  options.raiders = ParseSide(sides[1]);
  return options;
}

uint64_t Digest(const Ref<Faction>& side, uint64_t digest) {
  for (const Ref<Agent>& agent : side->agents) {
    if (!agent) continue;
    digest = HashCombine(digest, Hash(RoundToInt(agent->wPos * 1000.0f)));
    digest = HashCombine(digest, Hash(RoundToInt(agent->health * 1000)));
  }
  return digest;
}

/// Draws the island and its units from a three-quarter view above the fight, near enough that each
/// man reads by his outline: a squad fills about a tenth of the width.
void Shoot(const std::filesystem::path& file, Vec3 centre) {
  ShootFrom(file, centre + Vec3(-0.62f, 0.78f, -0.62f) * 5.0f, centre);
}

/// The middle of the living units, where a picture of the fight looks.
Vec3 FightCentre(const Ref<Faction>& a, const Ref<Faction>& b) {
  Vec3 sum(0);
  int count = 0;
  for (const Ref<Faction>& side : {a, b}) {
    for (const Ref<Agent>& agent : side->agents) {
      if (!agent || agent->IsDead()) continue;
      sum += agent->wPos;
      ++count;
    }
  }
  return count ? sum / static_cast<float>(count) : Vec3(0);
}

/// Whether some unit of `side` stands at an enemy's reach.
bool Met(const Ref<Faction>& side) {
  for (const Ref<Agent>& agent : side->agents) {
    if (agent && agent->IsAliveAndGrounded() && agent->enemyDist < kMeetDistance) return true;
  }
  return false;
}

/// How many arrows and axes are in the air.
int InFlight() {
  int flying = 0;
  for (const Ref<Shootable>& shot : FindAll<Shootable>()) {
    flying += shot->projectiling && shot->projectiling->IsActive();
  }
  return flying;
}

/// Whether a unit that walks stands where its mesh says: inside its triangle, at its point. Only
/// a jump, a fall or a launch takes a unit off its mesh, and each switches "Grounded" off.
bool StandsOnItsMesh(const Agent& agent) {
  if (agent.IsDead() || !agent.groundedState || !agent.groundedState->IsActive()) return true;
  const NavPos& at = agent.navPos;
  if (!at.Valid()) return false;
  const Vec3 local = at.Pos();
  const Vec3 bary = at.GetTri()->WorldToBary(Vec2(local.x, local.z));
  constexpr float kSlack = 1e-3f;
  constexpr float kSeaLevel = -0.105f;
  if (bary.x < -kSlack || bary.y < -kSlack || bary.z < -kSlack) return false;
  // Its picture hops after that point and may lag it, but never stands in the sea.
  return agent.wPos.y > kSeaLevel;
}

/// Logs each unit that has left its mesh on foot, once.
void CheckFooting(const Ref<Faction>& side, std::set<const Agent*>& reported) {
  for (const Ref<Agent>& agent : side->agents) {
    if (!agent || StandsOnItsMesh(*agent) || !reported.insert(agent.Get()).second) continue;
    Log::Error("{} left the navigation mesh on foot at ({:.2f}, {:.2f}, {:.2f})", agent->Name(),
               agent->wPos.x, agent->wPos.y, agent->wPos.z);
  }
}

/// Each man whose middle stands inside a house's walls, named once. Nobody walks through them; the
/// men resting in a house are off the mesh while they are indoors.
void CheckWalls(const Ref<Faction>& side, std::set<const Agent*>& reported) {
  for (const Ref<Agent>& agent : side->agents) {
    if (!agent || !agent->IsAliveAndGrounded() || !agent->navPos.OnMain()) continue;
    const NavigationMesh* mesh = agent->navPos.GetNavigationMesh();
    if (!mesh->footprints.Inside(agent->navPos.Pos(), 0, false) ||
        !reported.insert(agent.Get()).second)
      continue;
    Log::Error("{} walked into a wall at ({:.2f}, {:.2f}, {:.2f})", agent->Name(), agent->wPos.x,
               agent->wPos.y, agent->wPos.z);
  }
}

/// A defender throws the hero's bomb among the raiders, when the bomb's targeter says the
/// lob is in reach and clear, and the bomb flies until it goes off. Where it went off, if it did.
std::optional<Vec3> LobBomb(const Ref<Faction>& throwers, const Ref<Faction>& targets,
                            const NavigationMesh& mesh, const Ref<PoolManager>& pools,
                            const Ref<SceneObject>& root) {
  // At the raider who stands nearest his enemy: engaged, he is still there when it lands.
  Vec3 aim = FightCentre(targets, targets);
  float nearest = std::numeric_limits<float>::max();
  for (const Ref<Agent>& agent : targets->agents) {
    if (!agent || !agent->IsAliveAndGrounded() || agent->enemyDist >= nearest) continue;
    nearest = agent->enemyDist;
    aim = agent->wPos;
  }
  const NavPos target(mesh, aim, false, 1);
  const Ref<BallisticTargeter> targeter =
      Instantiate(Assets::Template<BallisticTargeter>("BombTargeter"), root->transform);
  Ref<Agent> thrower;
  for (const Ref<Agent>& agent : throwers->agents) {
    if (agent && agent->IsAliveAndGrounded() && targeter->CanReach(agent->wPos, target.WPos())) {
      thrower = agent;
      break;
    }
  }
  Ref<BombProjectile> bomb;
  for (const Ref<SelfPoolingPrefab>& pool : pools->DefaultPools) {
    if (const Ref<BombProjectile> kind = pool.As<BombProjectile>())
      bomb = kind->GetInstance<BombProjectile>();
  }
  if (!thrower || !bomb) return std::nullopt;
  bomb->Setup(target, targeter->solver(), targeter->projectileGravity(), thrower, {});
  bomb->transform->SetPosition(thrower->wPos + Vec3(0, kHandHeight, 0));
  bomb->ThrowAt(target.WPos());
  for (int frame = 0; frame < kBombFlightFrames && !bomb->dying->IsActive(); ++frame)
    World::RunFrame(kFrameSeconds);
  if (!bomb->dying->IsActive()) return std::nullopt;
  return target.WPos();
}

struct Result {
  std::string winner = "none";
  float seconds = 0;
  int survivors = 0;
  double frameUs = 0;
  uint64_t digest = 0;
};

Result Fight(const Options& options, int seed, int index) {
  const SkirmishFight fight(options.defenders, options.raiders, seed);
  const Ref<Faction>& english = fight.english;
  const Ref<Faction>& vikings = fight.vikings;
  const NavigationMesh& mesh = *fight.mesh;

  Result result;
  double wallSeconds = 0;
  int frames = 0;
  const int latestShot = static_cast<int>(kLatestShotSeconds / kFrameSeconds);
  int metAt = -1;
  int volleyFrames = 0;
  bool shot = false;
  std::set<const Agent*> offMesh, inWalls;
  while (result.seconds < options.seconds) {
    const auto start = std::chrono::steady_clock::now();
    SkirmishFight::RunFrame();
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++frames;
    result.seconds += kFrameSeconds;
    CheckFooting(english, offMesh);
    CheckFooting(vikings, offMesh);
    CheckWalls(english, inWalls);
    CheckWalls(vikings, inWalls);
    if (options.shots && !shot && metAt < 0 && Met(english)) metAt = frames;
    if (options.shots && !shot) volleyFrames = InFlight() >= kVolleyArrows ? volleyFrames + 1 : 0;
    if (options.shots && !shot &&
        (frames == latestShot || (metAt >= 0 && frames >= metAt + kAfterMeetingFrames) ||
         volleyFrames >= kVolleyFrames)) {
      shot = true;
      const std::string name = fmt::format("skirmish-{}-{}-{}-{}", options.defenders.kind,
                                           options.raiders.kind, seed, index);
      Shoot(*options.shots / (name + ".png"), FightCentre(english, vikings));
      // Then a defender lobs a bomb among the raiders, as a hero does, and the blast is drawn a
      // few frames after it went off.
      if (const std::optional<Vec3> blast =
              LobBomb(english, vikings, mesh, fight.pools, fight.root)) {
        for (int i = 0; i < kBlastFrames; ++i) World::RunFrame(kFrameSeconds);
        Shoot(*options.shots / (name + "-blast.png"), *blast);
      }
    }
    if (SkirmishFight::Living(english) == 0 || SkirmishFight::Living(vikings) == 0) break;
  }
  const int defenders = SkirmishFight::Living(english), raiders = SkirmishFight::Living(vikings);
  if (defenders > 0 && raiders == 0) result.winner = "defenders";
  if (raiders > 0 && defenders == 0) result.winner = "raiders";
  result.survivors = result.winner == "defenders" ? defenders
                     : result.winner == "raiders" ? raiders
                                                  : 0;
  result.frameUs = wallSeconds / frames * 1e6;
  result.digest = Digest(vikings, Digest(english, static_cast<uint64_t>(seed)));
  result.digest = HashCombine(result.digest, static_cast<uint64_t>(frames));

  return result;
}

void PrintFight(const Options& options, int seed, const Result& result) {
  JsonLine line;
  if (options.grid)
    line.Add("defenders", options.defenders.kind).Add("raiders", options.raiders.kind);
  line.Add("seed", seed)
      .Add("winner", result.winner)
      .Add("seconds", std::round(result.seconds * 100) / 100)
      .Add("survivors", result.survivors)
      .Add("frameUs", std::round(result.frameUs))
      .Add("digest", fmt::format("{:016x}", result.digest))
      .Print();
}

/// The fights of one pair of sides; how many each side won.
std::pair<int, int> FightAll(const Options& options) {
  int defenders = 0, raiders = 0;
  for (int i = 0; i < options.count; ++i) {
    const int seed = options.seed + i;
    const Result result = Fight(options, seed, i);
    PrintFight(options, seed, result);
    defenders += result.winner == "defenders";
    raiders += result.winner == "raiders";
  }
  return {defenders, raiders};
}

/// Sets two sides against each other on a built island under the real unit loop.
int Skirmish(std::span<const std::string> arguments) {
  Options options = ParseOptions(arguments);
  StartIslandVerb(options.shots, kShotSize);
  const int errorsBefore = Log::ErrorCount();
  if (!options.grid) {
    FightAll(options);
  } else {
    for (const Side& defenders : kGridDefenders) {
      for (const Side& raiders : kGridRaiders) {
        options.defenders = defenders;
        options.raiders = raiders;
        const auto [won, lost] = FightAll(options);
        JsonLine()
            .Add("defenders", fmt::format("{}:{}", defenders.kind, defenders.count))
            .Add("raiders", fmt::format("{}:{}", raiders.kind, raiders.count))
            .Add("defendersWon", won)
            .Add("raidersWon", lost)
            .Add("undecided", options.count - won - lost)
            .Print();
      }
    }
  }
  World::Reset();
  return Log::ErrorCount() == errorsBefore ? 0 : 1;
}

const RegisterVerb kVerb(
    {"skirmish",
     "KIND:COUNT[:LEVEL] KIND:COUNT | --grid [--seed S] [--count N] [--seconds T] [--shots DIR]",
     "Sets COUNT defenders of KIND (Militia, Infantry, Archer, Pike) against raiders of KIND "
     "(Sword, SwordShield, Archer, Tank, Beserker, AxeThrower, TankArcher, Twohanded) on an island "
     "of "
     "nine by two built from the seed, the defenders in the middle and the raiders on a beach, "
     "in squads of six, and fights N times with seeds S, S + 1 and so on, each for at most T "
     "seconds (120). Prints for each fight its seed, the winner (defenders, raiders or none), the "
     "seconds it took, the winner's survivors, the mean wall time of a frame in microseconds and "
     "a digest. --shots draws the fight into DIR as the sides meet or a volley flies (after ten "
     "seconds at the latest), then has a "
     "defender lob a bomb among the raiders and draws its blast too. --grid sets twelve of every "
     "defender kind against every raider kind (three brutes, six heavy archers) and ends each "
     "pair with a line of how many fights each side won. A unit that leaves the navigation mesh "
     "on foot is an error.",
     Skirmish});

}  // namespace
}  // namespace lab
