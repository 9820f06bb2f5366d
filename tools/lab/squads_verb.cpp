/*
 * Deploys a few squads on an island built from a seed, orders one of them across it, and prints
 * each stage as a line of JSON. Options are parsed first, then the island is built, the level's
 * services are woken and set up, and frames are stepped by hand through deployment, the order and
 * the walk. The services share one root object and the island, while the agent updater's thread is
 * started after setup and ended before teardown. A digest of the final positions lets two runs be
 * compared.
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
#include "game/gameflow/island/island.h"
#include "game/gameflow/states/state.h"
#include "game/heroes/hero_definition.h"
#include "game/heroes/hero_generator.h"
#include "game/heroes/look/mono_hero.h"
#include "game/navigation/fields/tri_flow_behaviour.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "game/navigation/spots/nav_spot.h"
#include "game/navigation/spots/nav_spot_controller.h"
#include "game/navigation/spots/nav_spot_pool_manager.h"
#include "game/navigation/spots/nav_spotter.h"
#include "game/render/sheets/agent_texture_baker.h"
#include "game/render/sheets/composed_sprite.h"
#include "game/render/sheets/sheet.h"
#include "game/squads/core/faction.h"
#include "game/squads/player/english_squad.h"
#include "game/squads/player/squad_level.h"
#include "game/squads/player/squad_selector.h"
#include "game/squads/player/squad_spawner.h"
#include "game/units/agent.h"
#include "game/units/agent_updater.h"
#include "lab/island_trial.h"
#include "lab/json_line.h"
#include "lab/lab_level.h"
#include "lab/verb.h"

namespace lab {
namespace {

using namespace engine;
using namespace skerwind;

constexpr Vec3Int kIslandSize{9, 2, 9};
constexpr float kFrameSeconds = 1.0f / 30;
constexpr Vec2Int kShotSize{1280, 720};

// With `shots` unset no picture is taken and the heroes get no looks; the fight against the clock
// and the printed lines go on the same way.
struct Options {
  int seed = 1;
  int squads = 3;
  float seconds = 12;
  std::optional<std::filesystem::path> shots;
};

Options ParseOptions(std::span<const std::string> arguments) {
  Options options;
  for (OptionReader reader(arguments); reader.Next();) {
    const std::string& argument = reader.argument();
    // Reads the value only when called, so a flag that takes none, or an unknown one, never asks
    // the reader for it.
    const auto value = [&]() -> const std::string& { return reader.value(); };
    if (argument == "--seed") {
      options.seed = WholeNamed(value(), "the seed");
    } else if (argument == "--squads") {
      options.squads = WholeNamed(value(), "the number of squads");
    } else if (argument == "--seconds") {
      options.seconds = static_cast<float>(WholeNamed(value(), "the seconds"));
    } else if (argument == "--shots") {
      options.shots = value();
    } else {
      reader.Unknown();
    }
  }
  // Checked once after the loop, so the default and a given number pass through the same test.
  if (options.squads < 1 || options.squads > 4) throw UsageError("one to four squads");
  return options;
}

/// The free spot farthest along the mesh from where the squad stands.
Ref<NavSpot> FarSpot(const NavSpotter& spotter, const NavSpot& from) {
  Ref<NavSpot> best;
  float bestDist = 0;
  for (NavSpot* spot : spotter.navSpots) {
    // Occupied spots are passed over, and that includes the squad's own as long as it still holds
    // it.
    if (spot->IsOccupied()) continue;
    const float d = from.GetDistanceFrom(spot->navPos);
    // Distances of 50 or more are left out, as is a distance of 0, since `bestDist` starts there.
    // With spots at 3, 12 and 60 the one at 12 wins; on a tie the earlier spot stays. If none
    // qualifies the result is null.
    if (d < 50 && d > bestDist) {
      best = spot;
      bestDist = d;
    }
  }
  return best;
}

/// Shows the move markers on the spots the selected squad may go to, from the level's pool, as
/// the navigator does.
std::vector<Ref<TargetNavSpot>> ShowMarkers(const NavSpotter& spotter, NavSpotPoolManager& pools) {
  std::vector<Ref<TargetNavSpot>> markers;
  NavSpotPoolManager::Pool& pool = pools.GetPool(Assets::Template<TargetNavSpot>("NavSpotMarker"));
  for (NavSpot* spot : spotter.navSpots) {
    if (spot->IsOccupied()) continue;
    const Ref<TargetNavSpot> marker = pool.GetInstance();
    marker->Init();
    marker->Setup(Ref<NavSpot>(spot));
    marker->SetVisible(true);
    // The caller gets the references because it has to hide these markers again once the order is
    // given.
    markers.push_back(marker);
  }
  return markers;
}

// The camera stands at (-5.5, 9.35, -6.82) from `centre` and looks back at it.
void Shoot(const std::filesystem::path& file, Vec3 centre) {
  ShootFrom(file, centre + Vec3(-0.5f, 0.85f, -0.62f) * 11.0f, centre);
}

// Folds each agent's position into the running value, skipping null entries. Positions are rounded
// to thousandths first, so 1.2341 and 1.2344 both count as 1234 and tiny differences mostly
// vanish.
uint64_t Digest(const std::vector<Ref<EnglishSquad>>& squads, uint64_t digest) {
  for (const Ref<EnglishSquad>& squad : squads) {
    for (const Ref<Agent>& agent : squad->agents) {
      if (agent) digest = HashCombine(digest, Hash(RoundToInt(agent->wPos * 1000.0f)));
    }
  }
  return digest;
}

int Run(std::span<const std::string> arguments) {
  // Parsed before anything is started, so a bad command line fails without building an island.
  const Options options = ParseOptions(arguments);
  StartIslandVerb(options.shots, kShotSize);
  const int errorsBefore = Log::ErrorCount();
  {
    // Lives in this inner block so that it is gone before `World::Reset()`. For a size of 9 the
    // minimum beach comes to 6 and the coin target to 9.
    IslandTrial trial({.seed = options.seed,
                       .size = kIslandSize,
                       .minimumBeach = kIslandSize.x - 3.0f,
                       .coinTarget = kIslandSize.x});
    trial.Run();
    const Ref<Island> island = trial.island();
    // Seeded again after the build, so the draws from here on don't depend on how many the build
    // used up.
    Random::Seed(options.seed);
    const auto [root, updater] = StartLevelRoot(island);

    const Ref<LabLevel> level = AddLabLevel(root);
    const Ref<SceneObject> services =
        Instantiate(Assets::Template<SceneObject>("SquadServices"), root->transform);
    const Ref<SquadSpawner> spawner = services->GetComponent<SquadSpawner>();
    const Ref<SquadSelector> selector = services->GetComponent<SquadSelector>();
    const Ref<NavSpotPoolManager> pools = services->GetComponent<NavSpotPoolManager>();
    pools->OnAwake({});
    // The routine is run to its end at once, so the marker pool is set up before the spawner and
    // selector wake.
    pools->OnSetupRoutine(island).Finish();
    spawner->OnAwake({});
    selector->OnAwake({});
    spawner->OnSetup(island);
    selector->OnSetup(island);
    // Begun only after the services have been set up for the island.
    updater->BeginThread();

    std::vector<std::shared_ptr<HeroDefinition>> heroes;
    for (int i = 0; i < options.squads; ++i) {
      auto hero = std::make_shared<HeroDefinition>(i);
      hero->nameTerm = fmt::format("Hero{}", i);
      // Three colours go round, so a fourth squad has the first one's.
      hero->SetColor(kHeroColors[i % 3]);
      heroes.push_back(hero);
    }
    // With pictures, each hero gets a look as a campaign gives it, so its banner shows.
    if (options.shots) GiveHeroesLooks(heroes, root, options.seed);
    spawner->SpawnEnglishSquads(heroes);
    float seconds = 0;
    const auto step = [&] {
      World::RunFrame(kFrameSeconds);
      // Counts game time, not frames: at a time scale of 0.5 a frame adds a sixtieth of a second.
      // The deployment limit and `--seconds` are both measured in this.
      seconds += kFrameSeconds * Time::Scale();
    };
    // Deployment: the spawner reports the phase through the level.
    step();
    while (level->deploying && seconds < 60) step();
    std::vector<Ref<EnglishSquad>> squads = selector->Squads();
    for (const Ref<EnglishSquad>& squad : squads) {
      const Ref<NavSpot> spot = squad->navSpotOccupant->GetNavSpot();
      JsonLine()
          .Add("event", "deployed")
          .Add("squad", squad->hero->nameTerm)
          .Add("agents", static_cast<int>(squad->agents.size()))
          .Add("spot", spot ? spot->index : -1)
          .Print();
    }
    // The steps below need a first squad to select.
    if (squads.empty()) throw std::runtime_error("no squad was deployed");

    // Select the first squad as a tap does, then order it to the far side of the island.
    selector->SelectSquad(0);
    const Ref<EnglishSquad> chosen = selector->SelectedSquad();
    // Kept before the order replaces the occupant's spot; the path length, the pictures and the
    // printed line still need it.
    const Ref<NavSpot> from = chosen->navSpotOccupant->GetNavSpot();
    const Ref<NavSpot> to = FarSpot(*island->navSpotter, *from);
    const std::vector<Ref<TargetNavSpot>> markers = ShowMarkers(*island->navSpotter, *pools);
    // These frames bypass `step`, so they don't add to `seconds`.
    for (int i = 0; i < 8; ++i) World::RunFrame(kFrameSeconds);
    if (options.shots)
      Shoot(*options.shots / fmt::format("squads-{}-selected.png", options.seed),
            from->EndPointPosition());
    for (const Ref<TargetNavSpot>& marker : markers) marker->SetVisible(false);
    chosen->navSpotOccupant->SetNavSpot(to, true);
    // Clears the selection; `chosen` still holds the squad for the lines below.
    selector->SelectSquad({}, false);
    const float travel = from->GetDistanceFrom(to->navPos);
    JsonLine()
        .Add("event", "ordered")
        .Add("squad", chosen->hero->nameTerm)
        .Add("from", from->index)
        .Add("to", to->index)
        .Add("pathDistance", std::round(travel * 100) / 100)
        .Print();
    const float orderedAt = seconds;
    bool shotWalking = false;
    while (seconds - orderedAt < options.seconds) {
      step();
      const float t = seconds - orderedAt;
      // The flag makes this a single picture, aimed halfway between the start and the goal.
      if (options.shots && !shotWalking && t > 1.5f) {
        shotWalking = true;
        Shoot(*options.shots / fmt::format("squads-{}-walking.png", options.seed),
              (from->EndPointPosition() + to->EndPointPosition()) * 0.5f);
      }
      // Time since the order in thirtieths of a second: near 2 seconds this is 60 and near 4 it is
      // 120, so lines come about two seconds apart at normal speed.
      if (static_cast<int>(t * 30) % 60 == 0) {
        for (const Ref<EnglishSquad>& squad : squads) {
          const Ref<Agent> heroAgent = squad->HeroAgent();
          if (!heroAgent) continue;
          const Vec3 p = heroAgent->wPos;
          JsonLine()
              .Add("event", "standing")
              .Add("t", std::round(t * 10) / 10)
              .Add("squad", squad->hero->nameTerm)
              .Add("x", std::round(p.x * 100) / 100)
              .Add("z", std::round(p.z * 100) / 100)
              .Add("left", std::round(to->GetDistanceFrom(heroAgent->navPos) * 100) / 100 + 0.0f)
              .Print();
        }
      }
    }
    if (options.shots)
      Shoot(*options.shots / fmt::format("squads-{}-arrived.png", options.seed),
            to->EndPointPosition());
    const Ref<Agent> heroAgent = chosen->HeroAgent();
    JsonLine()
        .Add("event", "result")
        .Add("seed", options.seed)
        .Add("left", std::round(to->GetDistanceFrom(heroAgent->navPos) * 100) / 100 + 0.0f)
        .Add("digest", fmt::format("{:016x}", Digest(squads, options.seed)))
        .Print();
    // The thread ends first, before the services and factions it runs beside are wiped.
    updater->EndThread();
    spawner->OnWipe(island);
    selector->OnWipe(island);
    pools->OnWipe(island);
    island->english->presenceObj->OnIslandWipe();
    island->vikings->presenceObj->OnIslandWipe();
    island->english->OnIslandWipe({}).Finish();
    island->vikings->OnIslandWipe({}).Finish();
    Destroy(root);
    // One more frame after the root is destroyed, while the island trial still exists.
    World::RunFrame(kFrameSeconds);
  }
  World::Reset();
  // Any error logged since the start of the run makes the exit code 1, even if every stage
  // finished.
  return Log::ErrorCount() == errorsBefore ? 0 : 1;
}

const RegisterVerb kVerb(
    {"squads", "[--seed S] [--squads N] [--seconds T] [--shots DIR]",
     "Builds an island of nine by two from the seed, deploys N player's squads (3) through the "
     "real spawner, selects the first, orders it to the free spot farthest along the island and "
     "prints where each squad's hero stands every two seconds for T seconds (12). --shots draws "
     "the move markers of the selection, the path preview while it walks, and its arrival.",
     Run});

}  // namespace
}  // namespace lab
