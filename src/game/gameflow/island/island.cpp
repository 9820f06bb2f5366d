/*
 * Drives an island through its life by calling hook interfaces on the components below it.
 * `SetupRoutine` collects the hooks and runs the processors, then leaves the island idle and
 * switched off; entering, playing, wiping and leaving each run their own stored list through
 * `RunHooks`. These are routines that advance only when stepped, so the caller decides how the
 * work spreads over frames. Random draws are seeded per level, and the stream found at the start
 * of an entry or a play is put back at its end.
 */
#include "game/gameflow/island/island.h"

#include <chrono>

#include "engine/core/reflect.h"
#include "engine/gfx/shader_globals.h"
#include "game/campaign/campaign.h"
#include "game/campaign/level_node.h"
#include "game/campaign/level_state.h"
#include "game/foundation/debug/scoped_profiler.h"
#include "game/gameflow/boot/scene_preloader.h"
#include "game/gameflow/village/village.h"
#include "game/islandgen/beaches/beaches.h"
#include "game/islandgen/pipeline/island_generator.h"
#include "game/islandgen/solver/multi_wave.h"
#include "game/islandgen/space/module_container.h"
#include "game/islandgen/space/vavuv_opace.h"
#include "game/navigation/mesh/navigation_manager.h"
#include "game/navigation/spots/nav_spotter.h"
#include "game/render/island/ao_baker.h"
#include "game/render/island/fog.h"
#include "game/render/island/painter.h"
#include "game/squads/core/faction.h"
#include "game/squads/raiders/raid/raid.h"
#include "game/world/ships/squad_evacuation_location.h"
#include "game/world/wind/wind.h"

namespace skerwind {

DECLARE(IslandComponent) {}

DECLARE(Island) {
  FIELDS(state, generated, hasBeenEnteredBefore, size, navManager, navSpotter, moduleContainer,
         vavuvOpace, painter, aoBaker, fog, wind, raid, beaches, english, vikings, village);
}

// A failed search is not remembered: while there is no island above, each call looks again, so a
// component that is attached later still finds its island.
Ref<Island> IslandComponent::island() {
  if (_island) return _island;
  _island = GetComponentInParent<Island>();
  return _island;
}

namespace {

using Clock = std::chrono::steady_clock;

// Cuts off fractions: 16.9 ms counts as 16.
int WholeMilliseconds(Clock::time_point since) {
  return static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

// Casts across from the interface to the engine's object type to learn the class name: a processor
// of class X gives "X.OnIslandProcess()". One that is no `Object` falls back to the interface's
// name.
std::string ProcessScopeName(const IIslandProcessor& processor) {
  const auto* object = dynamic_cast<const Object*>(&processor);
  return (object ? object->GetClass().name : std::string("IIslandProcessor")) +
         ".OnIslandProcess()";
}

}  // namespace

// The list is taken by value, so the routine walks its own copy, and a hook may change the
// island's list while the routine is suspended.
template <class Hook>
Routine<GenInfo> Island::RunHooks(std::vector<Ref<Hook>> hooks,
                                  Routine<GenInfo> (Hook::*hook)(Ref<Island>)) {
  for (const Ref<Hook>& each : hooks) {
    // A hook whose component has gone since set-up has nothing left to do.
    if (!each) continue;
    Routine<GenInfo> steps = (each.Get()->*hook)(this);
    while (steps.Step()) co_yield steps.Current();
  }
}

// The order matters: the awake hooks run before the components and processors are gathered, and
// the remaining hooks are gathered after the processors have run, so each search sees what the
// step before it has added. The caller must step this to its end, as `generated` is set and the
// object switched off only there.
Routine<GenInfo> Island::SetupRoutine(Ref<LevelNode> node, std::shared_ptr<MultiWave> multiWave) {
  savedWave = multiWave->savedWave;
  levelNode = node;
  size = Vec3(multiWave->size);
  state = State::Processing;
  // The template names neither; what reads them (the banner's shelter, the beaches' landings)
  // finds them here.
  if (!village) village = GetComponentInChildren<Village>(Inactive::Include);
  if (!beaches) beaches = GetComponentInChildren<Beaches>(Inactive::Include);
  GetComponentsInChildren(awakers, Inactive::Include);
  // Named copies: a hook may change the lists, and a loop's temporaries must not span a yield.
  const std::vector<Ref<IIslandAwake>> awaking = awakers;
  for (const Ref<IIslandAwake>& awaker : awaking) {
    if (awaker) awaker->OnIslandAwake(this);
  }
  // Inactive components are passed over here; they still find their island through
  // `IslandComponent::island` when they ask.
  GetComponentsInChildren(islandComponents, Inactive::Skip);
  const std::vector<Ref<IslandComponent>> components = islandComponents;
  for (const Ref<IslandComponent>& component : components) {
    co_yield {};
    if (component) component->SetIsland(this);
  }

  // The layout lives as long as the processors that read it, whatever they do with the island.
  const std::shared_ptr<SavedWave> layout = savedWave;
  GetComponentsInChildren(processors, Inactive::Skip);
  const std::vector<Ref<IIslandProcessor>> processing = processors;
  for (const Ref<IIslandProcessor>& processor : processing) {
    if (!processor) continue;
    const std::string scope = ProcessScopeName(*processor);
    Routine<GenInfo> steps = processor->OnIslandProcess(this, *layout);
    bool more = true;
    while (more) {
      {
        // The inner block closes the profile before the yield, so that time spent suspended is not
        // charged to the processor.
        const ScopedProfiler profile(scope);
        more = steps.Step();
      }
      // Also after the last advance: every processor costs a step more than its own.
      co_yield steps.Current();
    }
  }

  co_yield {};
  // These lists are fixed from here on. A hook that appears below the island later is not in them,
  // though `DestroyIsland`, which searches anew, still calls its destroy hooks.
  GetComponentsInChildren(islandWipers, Inactive::Include);
  GetComponentsInChildren(islandPlayers, Inactive::Include);
  GetComponentsInChildren(enterers, Inactive::Include);
  GetComponentsInChildren(firstEnterers, Inactive::Include);
  GetComponentsInChildren(islandResetters, Inactive::Include);
  GetComponentsInChildren(islandLeavers, Inactive::Include);
  generated = true;
  state = State::Idle;
  co_yield {};
  co_yield {};
  sceneObject->SetActive(false);
}

// For example, a campaign seed of 10 and level index 3 give 10 + 3 * 98765 = 296305 with the enter
// factor. The sum is done unsigned, where overflow is well defined.
int Island::LevelSeed(uint32_t factor) const {
  const Ref<Campaign> campaign = levelNode->GetCampaign();
  // Wraps round in 32 bits, as a stored seed does.
  const uint32_t seed =
      static_cast<uint32_t>(campaign->Seed()) + static_cast<uint32_t>(levelNode->Index()) * factor;
  return static_cast<int>(seed);
}

Routine<std::shared_ptr<SceneLoad>> Island::EnterIslandLoading() {
  // Blocks the generator until `LeaveIsland` or `OnDestroy` removes the blocker.
  IslandGenerator::AddBlocker(this, nullptr);
  // The clock starts before the object is switched on, so that this cost counts towards the first
  // slice.
  Clock::time_point slice = Clock::now();
  sceneObject->SetActive(true);
  const Random::State outside = Random::GetState();
  Random::Seed(LevelSeed(kEnterSeedFactor));
  Routine<GenInfo> entering = EnterIsland();
  while (entering.Step()) {
    // With whole milliseconds, 16 still goes on and 17 ends the slice. A single long step is not
    // cut short; the check comes after it.
    if (WholeMilliseconds(slice) <= kEnterSliceMilliseconds) continue;
    // Other code may draw random numbers while this is suspended. Keeping the state over the yield
    // lets the level's draws go on where they stopped, however the slices fall.
    enterRandomState = Random::GetState();
    co_yield nullptr;
    slice = Clock::now();
    Random::SetState(enterRandomState);
  }
  co_yield ScenePreloader::Loads().islandGameplay;
  Random::SetState(outside);
  co_yield nullptr;
}

// Sets the state and the campaign's current level before any hook runs, so hooks can rely on both.
Routine<GenInfo> Island::EnterIsland() {
  state = State::Playing;
  const Ref<Campaign> campaign = levelNode->GetCampaign();
  campaign->currentLevel = levelNode;
  ShaderGlobals().SetVector("_WaveSize", Vec4(size, 0));
  const Rect rect = levelNode->LevelStateRecord()->SpriteRect();
  // Passes the two corners, not a corner and a size: a rectangle at (2, 3) that is 4 wide and 5
  // high gives (2, 3, 6, 8).
  ShaderGlobals().SetVector("_LevelRect", Vec4(rect.x, rect.y, rect.XMax(), rect.YMax()));
  if (!hasBeenEnteredBefore) {
    Routine<GenInfo> first = RunHooks(firstEnterers, &IIslandFirstEnter::OnIslandFirstEnter);
    while (first.Step()) co_yield first.Current();
    // Set once the first-entry hooks have finished, so during them the island still counts as
    // never entered. The island then gives up its share of the layout.
    hasBeenEnteredBefore = true;
    savedWave.reset();
  }
  Routine<GenInfo> every = RunHooks(enterers, &IIslandEnter::OnIslandEnter);
  while (every.Step()) co_yield every.Current();
}

Routine<GenInfo> Island::PlayIsland() {
  // What a run spawns belongs under this container, which `WipeIsland` destroys as a whole. It
  // must exist before the play hooks run.
  const Ref<SceneObject> container = SceneObject::Create("RunContainer", transform);
  runContainer = container->transform;
  const Random::State outside = Random::GetState();
  Random::Seed(LevelSeed(kPlaySeedFactor));
  Routine<GenInfo> playing = RunHooks(islandPlayers, &IIslandPlay::OnIslandPlay);
  while (playing.Step()) co_yield playing.Current();
  // The ships that the play hooks launched become places to flee to.
  for (const Ref<SquadEvacuationLocation>& evac :
       GetComponentsInChildren<SquadEvacuationLocation>(Inactive::Include)) {
    co_yield {"Init_Evacs", GenInfo::Mode::interruptable};
    if (evac) evac->Setup();
  }
  Random::SetState(outside);
  co_yield {};
}

Routine<GenInfo> Island::ResetIsland() {
  Routine<GenInfo> resetting = RunHooks(islandResetters, &IIslandReset::OnIslandReset);
  while (resetting.Step()) co_yield resetting.Current();
}

Routine<GenInfo> Island::WipeIsland() {
  Routine<GenInfo> wiping = RunHooks(islandWipers, &IIslandWipe::OnIslandWipe);
  while (wiping.Step()) co_yield wiping.Current();
  // Destroyed after the wipe hooks, so they can still reach what the run left behind. Without a
  // container, as before the first play, only the hooks run.
  if (runContainer) engine::Destroy(runContainer->sceneObject);
  runContainer = {};
  co_yield {};
}

// The campaign's current level is cleared and the state goes idle before the hooks run. The
// blocker goes last, so building elsewhere resumes only when this island is switched off.
Routine<GenInfo> Island::LeaveIsland() {
  if (const Ref<Campaign> campaign = levelNode ? levelNode->GetCampaign() : Ref<Campaign>()) {
    campaign->currentLevel = {};
  }
  state = State::Idle;
  Routine<GenInfo> leaving = RunHooks(islandLeavers, &IIslandLeave::OnIslandLeave);
  while (leaving.Step()) co_yield leaving.Current();
  sceneObject->SetActive(false);
  IslandGenerator::RemoveBlocker(this, nullptr);
  co_yield {};
}

// Hooks for entered islands come first, then those for every island, and the object goes last, as
// the hooks still need it. They are plain calls, so all of this happens within one call.
void Island::DestroyIsland() {
  // Snapshots of what is below the island now, also what came after set-up.
  if (hasBeenEnteredBefore) {
    for (const Ref<IIslandDestroyEntered>& hook :
         GetComponentsInChildren<IIslandDestroyEntered>(Inactive::Include)) {
      if (hook) hook->OnIslandDestroyEntered(this);
    }
  }
  for (const Ref<IIslandDestroy>& hook :
       GetComponentsInChildren<IIslandDestroy>(Inactive::Include)) {
    if (hook) hook->OnIslandDestroy(this);
  }
  engine::Destroy(sceneObject);
}

void Island::SelfDestruct() { engine::Destroy(sceneObject); }

Ref<NavigationMesh> Island::navMesh() const {
  return navManager ? navManager->navigationMesh : Ref<NavigationMesh>();
}

Ref<TexturePool> Island::texturePool() const { return levelNode->GetCampaign()->texturePool; }

Ref<MeshPool> Island::meshPool() const {
  if (!levelNode) return {};
  const Ref<Campaign> campaign = levelNode->GetCampaign();
  return campaign ? campaign->meshPool : Ref<MeshPool>();
}

void Island::OnDestroy() {
  // An island that goes while it is played must not hold back the building of the others.
  IslandGenerator::RemoveBlocker(this, nullptr);
  english = {};
  vikings = {};
  levelNode = {};
  navManager = {};
  beaches = {};
  painter = {};
  aoBaker = {};
  fog = {};
  navSpotter = {};
  spriter = {};
  moduleContainer = {};
  village = {};
  vavuvOpace = {};
  raid = {};
  wind = {};
  // Still holds the layout if the island was never entered; otherwise `EnterIsland` has already
  // let go of it.
  savedWave.reset();
  runContainer = {};
  islandComponents.clear();
  awakers.clear();
  processors.clear();
  enterers.clear();
  firstEnterers.clear();
  islandPlayers.clear();
  islandWipers.clear();
  islandResetters.clear();
  islandLeavers.clear();
}

}  // namespace skerwind
