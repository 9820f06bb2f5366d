/*
 * Stands up just enough of a campaign to solve, build and enter one island, and measures it on the
 * way. The constructor makes the campaign, its save, one level and the sprite atlas; Run then
 * drives the solver and the build in turn until a build holds, enters the island and fills in the
 * result. Parts holds the scene objects between these calls, and the destructor takes them down.
 * The game's routines are stepped by hand here, so no frame loop is needed to finish them.
 */
#include "lab/island_trial.h"

#include <chrono>
#include <functional>
#include <thread>

#include "engine/content/assets.h"
#include "engine/core/lifetime.h"
#include "engine/math/hash.h"
#include "game/campaign/campaign.h"
#include "game/campaign/level_node.h"
#include "game/campaign/level_state.h"
#include "game/campaign/level_state_object_references.h"
#include "game/campaigngen/assignment/level_assigners.h"
#include "game/campaigngen/level_sprite_baker.h"
#include "game/foundation/pools/mesh_pool.h"
#include "game/foundation/threads/thread_worker.h"
#include "game/gameflow/island/island.h"
#include "game/islandgen/beaches/beaches.h"
#include "game/islandgen/pipeline/island_build.h"
#include "game/islandgen/pipeline/island_generator.h"
#include "game/islandgen/pipeline/island_proxy.h"
#include "game/islandgen/solver/multi_wave.h"
#include "game/navigation/mesh/nav_elements.h"
#include "game/navigation/mesh/navigation_manager.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "game/navigation/spots/nav_spotter.h"
#include "game/profile/records/campaign_save.h"
#include "game/squads/raiders/viking_reference.h"

namespace lab {

using namespace engine;
using namespace skerwind;

namespace {

using Clock = std::chrono::steady_clock;
// The pause between looks at the worker. The last pause counts towards the solving time, so a
// solve on a worker reads slightly long.
constexpr std::chrono::microseconds kPoll(100);

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

/// The same island gives the same digest on any machine and thread.
uint64_t Digest(const SavedWave& layout, const NavigationMesh* mesh) {
  uint64_t digest = 0;
  for (const SavedWave::SavedModule& placed : layout.dominos) {
    // The name is hashed and not the pointer, since addresses differ from run to run.
    digest = HashCombine(digest, Hash(std::string_view(placed.orientedModule->name)));
    digest = HashCombine(digest, Hash(RoundToInt(placed.offset)));
  }
  // Without a mesh the digest covers the layout alone.
  if (mesh == nullptr) return digest;
  for (const Vert* vert : mesh->verts) {
    // Positions are rounded to thousandths, so 1.2341 and 1.2344 both count as 1234 and tiny float
    // differences seldom show.
    digest = HashCombine(digest, Hash(RoundToInt(vert->pos * 1000.0f)));
  }
  for (const Tri* tri : mesh->tris) {
    for (const Vert* corner : tri->verts) digest = HashCombine(digest, Hash(corner->index));
  }
  return digest;
}

/// Why a build broke, with the level's least beach, the beach that the solver counted, the
/// walkable mesh's shore and the length of it that longships can land on.
std::string BreakText(std::string_view reason, const MultiWave& wave, const IslandProxy& proxy) {
  std::string text =
      fmt::format("{} (least {:.2f}, solver {:.2f}", reason, wave.minimumBeach, wave.beach);
  // A build can break before the island or its parts exist, so each further length is added only
  // when its owner is found.
  const Ref<Island> island = proxy.island ? proxy.island->GetComponent<Island>() : Ref<Island>();
  if (island && island->navManager)
    text += fmt::format(", shore {:.2f}", island->navManager->potentialBeachLength);
  if (const Ref<Beaches> beaches =
          island ? island->GetComponentInChildren<Beaches>(Inactive::Include) : Ref<Beaches>()) {
    text += fmt::format(", landing {:.2f}", beaches->beachLength);
  }
  return text + ")";
}

/// The plants that the campaign's assigners give a level of the tile set `tiles`, made known by
/// name as the assigners make them known at game set-up.
std::vector<LevelObjectReference> TilePlants(const std::string& tiles) {
  std::vector<LevelObjectReference> plants;
  const Ref<SceneObject> assignment = Assets::FindTemplate("LevelAssignment");
  if (!assignment) return plants;
  for (const Ref<LevelStringAssigner>& tileSet :
       assignment->GetComponentsInChildren<LevelStringAssigner>(Inactive::Include)) {
    // Only the object whose tile-set assigner names `tiles` counts; its plants come from assigners
    // on that same object, not from its children. A name that matches nothing gives an empty list.
    if (tileSet->key != LevelObjectReference::Key::Tiles || tileSet->toAssign != tiles) continue;
    for (const Ref<LevelObjectsAssigner>& assigner :
         tileSet->GetComponents<LevelObjectsAssigner>()) {
      // These assigners sit on a template that is not instantiated here, so their awake step is
      // called by hand before their assignments are read.
      assigner->OnGameAwake();
      for (const LevelObjectReference& plant : assigner->GetAssignments()) plants.push_back(plant);
    }
  }
  return plants;
}

}  // namespace

std::vector<std::string> IslandTrial::TileSets() {
  std::vector<std::string> names;
  const Ref<SceneObject> assignment = Assets::FindTemplate("LevelAssignment");
  if (!assignment) return names;
  for (const Ref<LevelStringAssigner>& tileSet :
       assignment->GetComponentsInChildren<LevelStringAssigner>(Inactive::Include)) {
    if (tileSet->key == LevelObjectReference::Key::Tiles) names.push_back(tileSet->toAssign);
  }
  return names;
}

// The campaign object is the parent of the level and the sprites, while the container is a root of
// its own under which Run builds. That is why the destructor destroys two roots.
struct IslandTrial::Parts {
  Ref<SceneObject> campaignObject;
  Ref<Campaign> campaign;
  Ref<LevelNode> level;
  Ref<SceneObject> container;
  bool solveOnMainThread = false;
};

IslandTrial::IslandTrial(const Level& level) : parts(std::make_unique<Parts>()) {
  parts->campaignObject = SceneObject::Create("Campaign");
  parts->campaign = parts->campaignObject->AddComponent<Campaign>();
  parts->campaign->meshPool = parts->campaignObject->AddComponent<MeshPool>();
  const auto give = [](LevelObjectReference::Key, const char* name) {
    // The woods and turf that the campaign's levels are given, known by name as the campaign's
    // assigners make them known.
    if (const Ref<SceneObject> definition = Assets::FindTemplate(name)) {
      LevelStateObjectReferences::AddToDict(definition);
    }
  };
  // One list serves two uses: first to make the plants known by name, then to write them into a
  // new level's record. Keeping it in one place means that no plant is referred to without its
  // name having been looked up.
  const auto woods = [&](const std::function<void(LevelObjectReference::Key, const char*)>& each) {
    each(LevelObjectReference::Key::Forest, "Pines");
    for (const char* grass : {"SummerTufts", "WinterTufts", "Gorse"}) {
      each(LevelObjectReference::Key::Grass, grass);
    }
  };
  woods(give);
  // A stored save counts only if it holds a level record; otherwise a new save is made from the
  // fields of `level`. The record is shared and not copied, so what is written to `state` below
  // also shows in the caller's save.
  std::shared_ptr<CampaignSave> save = level.stored;
  std::shared_ptr<LevelState> state;
  if (save && !save->levelStates.empty()) {
    state = save->levelStates.front();
  } else {
    save = std::make_shared<CampaignSave>();
    save->seed = level.seed;
    state = std::make_shared<LevelState>();
    // The record keeps these in single bytes, so 256 would become 0. The size's z is not kept.
    state->width = static_cast<uint8_t>(level.size.x);
    state->height = static_cast<uint8_t>(level.size.y);
    state->coinTarget = static_cast<uint8_t>(level.coinTarget);
    if (level.church) state->checkpointState = LevelState::CheckpointState::Available;
    if (!level.tiles.empty()) {
      state->objectReferences.emplace_back(LevelObjectReference::Key::Tiles, level.tiles);
      // A tile set brings its own plants, as the campaign's assigners give them.
      for (const LevelObjectReference& plant : TilePlants(level.tiles)) {
        state->objectReferences.push_back(plant);
      }
    }
    woods([&](LevelObjectReference::Key key, const char* name) {
      state->objectReferences.emplace_back(key, name);
    });
    save->levelStates.push_back(state);
  }
  parts->campaign->SetCampaignSave(save);
  parts->solveOnMainThread = level.solveOnMainThread;
  const Ref<SceneObject> node = SceneObject::Create("Level", parts->campaignObject->transform);
  parts->level = node->AddComponent<LevelNode>();
  parts->level->minimumBeach = level.minimumBeach;
  // The raid is set from `level` for stored records too, replacing the wave count and bounty that
  // they came with.
  state->wavesCount = static_cast<uint8_t>(level.waves);
  state->bountyPerWave = static_cast<int16_t>(level.bountyPerWave);
  if (const Ref<SceneObject> kinds = Assets::FindTemplate("LevelAssignment")) {
    for (const std::string& name : level.enemies) {
      for (const Ref<VikingReference>& kind :
           kinds->GetComponentsInChildren<VikingReference>(Inactive::Include)) {
        // Kinds are matched by the exact name of their object. A name without a match adds no
        // raider and raises no error.
        if (kind->sceneObject->Name() == name) parts->level->enemies.push_back(kind);
      }
    }
  }
  parts->level->Setup(state);
  parts->campaign->levels.push_back(parts->level);
  // The level's picture goes into an atlas of its own, as a new campaign lays it out.
  const Ref<SceneObject> sprites =
      SceneObject::Create("Level Sprites", parts->campaignObject->transform);
  const Ref<LevelSpriteBaker> baker = sprites->AddComponent<LevelSpriteBaker>();
  baker->shader = Assets::Find<Material>("LevelThumbnail");
  // The work happens in Step, so the empty loop runs the routine to its end at once.
  for (Routine<> creating = baker->OnCampaigCreation(parts->campaign, nullptr); creating.Step();) {
  }
  for (Routine<GenInfo> setting = baker->OnCampaignGeneration(parts->campaign); setting.Step();) {
  }
  parts->container = SceneObject::Create("Island Container");
}

// The island goes first because its proxy is reached through the level, which hangs under the
// campaign object destroyed last.
IslandTrial::~IslandTrial() {
  if (parts->level && parts->level->islandProxy) parts->level->islandProxy->DestroyIsland();
  if (parts->container) Destroy(parts->container);
  if (parts->campaignObject) Destroy(parts->campaignObject);
}

std::shared_ptr<CampaignSave> IslandTrial::save() const { return parts->campaign->CampaignSave(); }

// Empty until a build has made the island object, so a caller that needs the island must call Run
// first.
Ref<Island> IslandTrial::island() const {
  const auto& proxy = parts->level->islandProxy;
  return proxy->island ? proxy->island->GetComponent<Island>() : Ref<Island>();
}

// Each round solves, then steps the build. A broken build is torn down and the same solver runs
// again, so its count of failures carries over; the times add up over all rounds as well.
IslandTrial::Result IslandTrial::Run(int maxRebuilds) {
  Result result;
  IslandProxy& proxy = *parts->level->islandProxy;
  proxy.MakeSolver();
  const std::shared_ptr<MultiWave> wave = proxy.multiwave;
  for (;;) {
    // On a worker thread of its own, as the campaign's islands are; a solver that has a layout
    // searches again from its next seed.
    const auto solving = Clock::now();
    if (parts->solveOnMainThread) {
      for (Routine<GenInfo> generating = IslandGenerator::GenerationRoutine(wave, wave->name);
           generating.Step();) {
      }
    } else {
      ThreadWorker worker(IslandGenerator::GenerationRoutine(wave, wave->name), wave->name);
      while (!worker.IsCompleted()) std::this_thread::sleep_for(kPoll);
      // Carries the worker's failure over to the calling thread; without this the build would
      // start on a solver that had failed.
      if (worker.Exceptioned()) std::rethrow_exception(worker.Exception());
    }
    result.solveMs += MillisecondsSince(solving);

    Routine<GenInfo> build = IslandBuild::Build(proxy, *parts->container->transform);
    bool broken = false;
    for (;;) {
      const auto step = Clock::now();
      const bool more = build.Step();
      result.buildMs += MillisecondsSince(step);
      if (!more) break;
      // Looked at after each step that leaves more to do. A break abandons the routine midway, and
      // the steps left are not run.
      if (build.Current().IsBroken()) {
        // The text is made before the island is destroyed, as it reads the shore and landing
        // lengths from it.
        result.breaks.push_back(BreakText(build.Current().Text(), *wave, proxy));
        broken = true;
        break;
      }
    }
    if (!broken) break;
    proxy.DestroyIsland();
    // The count is raised before it is compared: with a limit of 100 the 101st break throws, and
    // with 0 the first one does.
    if (++result.rebuilds > maxRebuilds) throw std::runtime_error("the island never stood");
  }
  // One more than the failures, for the layout that stood: 3 failures make 4 attempts.
  result.attempts = wave->broke + 1;
  result.houses = static_cast<int>(proxy.builtHouses.size());
  for (const HouseState& house : proxy.builtHouses) result.coins += house.value;
  // A shared hold of its own keeps the layout alive for the digest and the result, whatever
  // becomes of the solver's.
  const std::shared_ptr<SavedWave> layout = wave->savedWave;
  proxy.FinishedGeneration();

  const Ref<Island> built = island();
  result.thumbnail = parts->campaign->levelSpriteBaker->atlas->GetImage();
  Routine<std::shared_ptr<SceneLoad>> entering = built->EnterIslandLoading();
  for (;;) {
    const auto step = Clock::now();
    const bool more = entering.Step();
    // Entry steps are timed like build steps and go into the same sum.
    result.buildMs += MillisecondsSince(step);
    if (!more) break;
  }

  // Read only once the entry has run to its end. A missing spotter leaves the spots at 0.
  const NavigationMesh* mesh = built->navMesh().Get();
  if (built->navSpotter) result.spots = static_cast<int>(built->navSpotter->navSpots.size());
  result.beach = built->navManager ? built->navManager->potentialBeachLength : 0;
  result.digest = Digest(*layout, mesh);
  result.layout = layout;
  return result;
}

}  // namespace lab
