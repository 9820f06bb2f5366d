#include "lab/skirmish.h"

#include "engine/content/assets.h"
#include "engine/core/clone.h"
#include "engine/core/lifetime.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/math/random.h"
#include "game/foundation/pools/pool_manager.h"
#include "game/foundation/pools/self_pooling_prefab.h"
#include "game/gameflow/island/island.h"
#include "game/navigation/fields/tri_flow_behaviour.h"
#include "game/navigation/mesh/nav_elements.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "game/render/effects/dust_particles.h"
#include "game/squads/core/faction.h"
#include "game/squads/core/squad.h"
#include "game/squads/core/squad_formation.h"
#include "game/units/agent.h"
#include "game/units/agent_updater.h"
#include "game/world/camera/camera_motion.h"
#include "game/world/environment/world_weather.h"
#include "game/world/wind/world_wind.h"
#include "lab/lab_level.h"

namespace lab {

using namespace engine;
using namespace skerwind;

namespace {

constexpr int kSquadSize = 6;
constexpr float kSlotSpacing = 0.32f;  ///< Between neighbours in a squad's block.
constexpr float kJitter = 0.04f;

/// Where a side stands: a point on the mesh and the way it faces.
struct Ground {
  Vec3 at{0};
  Vec3 facing{1, 0, 0};
};

/// The defenders hold the middle of the island, as a village is defended.
Ground DefendersGround(const NavigationMesh& mesh) {
  return {NavPos(mesh, Vec3(0), false, 1).Pos(), Vec3(1, 0, 0)};
}

/// The raiders come ashore on a beach drawn from the fight's random stream, facing inland.
Ground RaidersGround(const NavigationMesh& mesh) {
  std::vector<const Edge*> beaches;
  for (const Edge* edge : mesh.edges) {
    if (edge->border && edge->Beach()) beaches.push_back(edge);
  }
  if (beaches.empty()) {
    for (const Edge* edge : mesh.edges) {
      if (edge->border && edge->cliff) beaches.push_back(edge);
    }
  }
  if (beaches.empty()) throw std::runtime_error("the island has no shore to land on");
  const Edge* beach = beaches[Random::Range(0, static_cast<int>(beaches.size()))];
  const Vec3 inland = beach->borderVector;
  return {NavPos(mesh, beach->pos + inland * 0.6f, false, 1).Pos(), inland};
}

/// The template of a kind: the two sides' archers are different units of one name.
std::string TemplateName(const std::string& kind, bool defenders) {
  if (kind == "Archer") return defenders ? "EnglishArcher" : "VikingArcher";
  return kind;
}

/// Squads of six in a loose block round `ground`, facing along it, rows of up to five squads.
void Deploy(const SkirmishSide& side, bool defenders, const Ref<Faction>& faction,
            const Ref<NavigationMesh>& mesh, const Ground& ground, Ref<Transform> parent) {
  const Ref<Agent> kind = Assets::Template<Agent>(TemplateName(side.kind, defenders));
  const Ref<Squad> squadTemplate = Assets::Template<Squad>("UnitSquad");
  const Vec3 facing = Normalized(Vec3(ground.facing.x, 0, ground.facing.z));
  const Vec3 across(-facing.z, 0, facing.x);
  const int squads = (side.count + kSquadSize - 1) / kSquadSize;
  const float rows = static_cast<float>(std::min(5, squads));
  for (int first = 0; first < side.count; first += kSquadSize) {
    const int inSquad = std::min(kSquadSize, side.count - first);
    const int index = first / kSquadSize;
    const Vec3 place = ground.at +
                       across * ((static_cast<float>(index % 5) - (rows - 1) * 0.5f) * 1.2f) -
                       facing * (static_cast<float>(index / 5) * 1.2f);
    const NavPos spot(*mesh, place, false, 1);
    const Ref<Squad> squad = squadTemplate->SpawnGetFromPrefab(spot, faction, parent);
    squad->level = side.level;
    const SquadFormation formation(inSquad, Bounds(spot.Pos(), Vec3(1, 0, 1)), facing);
    for (int i = 0; i < inSquad; ++i) {
      const float dx = Random::Range(-kJitter, kJitter);
      const float dz = Random::Range(-kJitter, kJitter);
      const Vec3 slot = formation.Get(i) * kSlotSpacing + Vec3(dx, 0, dz);
      const Ref<Agent> agent = squad->CreateAgent(kind, NavPos(*mesh, spot.Pos() + slot, false, 1));
      agent->SetDirection(facing);
    }
    for (const Ref<Agent>& agent : std::vector(squad->agents)) agent->Spawn();
  }
}

}  // namespace

SkirmishFight::SkirmishFight(const SkirmishSide& defenders, const SkirmishSide& raiders, int seed)
    : trial({.seed = seed,
             .size = kIslandSize,
             .minimumBeach = kIslandSize.x - 3.0f,
             .coinTarget = kIslandSize.x}) {
  trial.Run();
  mesh = trial.island()->navMesh();
  NavigationMesh::SetInstance(mesh);
  Random::Seed(seed);
  root = SceneObject::Create("Skirmish");
  const Ref<SceneObject> loop =
      Instantiate(Assets::Template<SceneObject>("UnitLoop"), root->transform);
  updater = loop->GetComponent<AgentUpdater>();
  const auto sides = loop->GetComponentsInChildren<Faction>();
  english = sides.at(0);
  vikings = sides.at(1);
  PlaySide(english, *mesh);
  PlaySide(vikings, *mesh);
  pools = WakeLevelPools(root);
  // The view's shaker, which every hard hit asks for, the wind's clocks and the island's dust.
  SceneObject::Create("Shaker", root->transform)->AddComponent<CameraShaker>();
  // Still weather, which the wind's clocks ask for every frame: without it each asking would search
  // the whole scene, at a cost that grows with the armies.
  SceneObject::Create("Weather", root->transform)->AddComponent<WorldWeather>()->SetEnabled(false);
  const Ref<WorldWind> wind =
      SceneObject::Create("Wind", root->transform)->AddComponent<WorldWind>();
  wind->OnGameAwake();
  Instantiate(Assets::Template<SceneObject>("Dust"), root->transform)->SetActive(true);
  DustParticles::Instance()->OnAwake({});

  Deploy(defenders, true, english, mesh, DefendersGround(*mesh), mesh->transform);
  Deploy(raiders, false, vikings, mesh, RaidersGround(*mesh), mesh->transform);
  updater->BeginThread();
}

SkirmishFight::~SkirmishFight() {
  updater->EndThread();
  english->presenceObj->OnIslandWipe();
  vikings->presenceObj->OnIslandWipe();
  english->OnIslandWipe({}).Finish();
  vikings->OnIslandWipe({}).Finish();
  for (const Ref<SelfPoolingPrefab>& pool : pools->DefaultPools) {
    if (pool) pool->Clear();
  }
  Destroy(root);
  World::RunFrame(kFrameSeconds);
}

void SkirmishFight::RunFrame() { World::RunFrame(kFrameSeconds); }

int SkirmishFight::Living(const Ref<Faction>& faction) {
  int living = 0;
  for (const Ref<Agent>& agent : faction->agents) living += agent && !agent->IsDead();
  return living;
}

}  // namespace lab
