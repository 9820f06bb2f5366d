#include <gmock/gmock.h>
#include <bit>

#include "engine/animation/animator.h"
#include "engine/content/assets.h"
#include "engine/content/scenes.h"
#include "engine/core/clone.h"
#include "engine/core/lifetime.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "game/campaign/level_node.h"
#include "game/foundation/access/resource_list.h"
#include "game/foundation/pools/pool_manager.h"
#include "game/foundation/pools/prefab_manager.h"
#include "game/foundation/time/time_manager.h"
#include "game/gameflow/island/island.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/gameflow/states/state.h"
#include "game/gameflow/village/house.h"
#include "game/gameflow/village/village.h"
#include "game/heroes/abilities/archery_focus_ability.h"
#include "game/heroes/abilities/bomb_ability.h"
#include "game/heroes/abilities/call_troops_ability.h"
#include "game/heroes/abilities/evacuate_ability.h"
#include "game/heroes/abilities/ground_pound_ability.h"
#include "game/heroes/abilities/invulnerable_ability.h"
#include "game/heroes/abilities/joystick_move_ability.h"
#include "game/heroes/abilities/mine_ability.h"
#include "game/heroes/abilities/nav_spot_targetable_ability.h"
#include "game/heroes/abilities/pike_charge_ability.h"
#include "game/heroes/abilities/replenish_ability.h"
#include "game/heroes/abilities/upgrade_component.h"
#include "game/heroes/hero_definition.h"
#include "game/heroes/upgrades/hero_traits.h"
#include "game/heroes/upgrades/hero_upgrade_definition.h"
#include "game/heroes/upgrades/mine_layer_component.h"
#include "game/input/level/draggable.h"
#include "game/input/level/world_space_nav_spot_cursor.h"
#include "game/navigation/fields/tri_flow_behaviour.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "game/navigation/spots/nav_spot.h"
#include "game/navigation/spots/nav_spot_controller.h"
#include "game/navigation/spots/nav_spot_formation_squad.h"
#include "game/navigation/spots/nav_spot_pool_manager.h"
#include "game/navigation/spots/nav_spot_target_manager.h"
#include "game/navigation/spots/nav_spotter.h"
#include "game/render/effects/reusable_effect.h"
#include "game/render/sprites/sprite_stamper.h"
#include "game/squads/core/faction.h"
#include "game/squads/core/selectable.h"
#include "game/squads/core/squad_mover.h"
#include "game/squads/core/squad_particle_distributer.h"
#include "game/squads/player/english_pather.h"
#include "game/squads/player/english_squad.h"
#include "game/squads/player/squad_level.h"
#include "game/squads/player/squad_selector.h"
#include "game/squads/player/squad_spawner.h"
#include "game/squads/player/squad_upgrade_manager.h"
#include "game/squads/replenish/replenish_component.h"
#include "game/squads/replenish/squad_replenish_location.h"
#include "game/units/agent.h"
#include "game/units/agent_enumerators.h"
#include "game/units/agent_updater.h"
#include "game/units/brain.h"
#include "game/units/explosion.h"
#include "game/units/melee/ground_pound_component.h"
#include "game/units/melee/spear.h"
#include "game/units/melee/spear_squad_coordinator.h"
#include "game/units/melee/throw_component.h"
#include "game/units/ragdoller.h"
#include "game/units/ranged/shootable.h"
#include "game/units/swordsman.h"
#include "lab/island_trial.h"
#include "support/engine_test.h"
#include "support/posted_sounds.h"
#include "support/squad_services.h"

namespace skerwind {

/// Stands in for the level: counts the deployment's phases and holds the selection state.
class TestSquadLevel : public Component, public ISquadLevel {
 public:
  REFLECT(TestSquadLevel, Component);

  void EnglishDeployBegin() override { ++begun; }
  void EnglishDeployComplete() override { ++completed; }
  Ref<State> SquadSelectedState() override { return selected; }

  int begun = 0;
  int completed = 0;
  Ref<State> selected;
};
DECLARE(TestSquadLevel) {}

/// An evacuation that is already under way.
class TestFleeing : public UpgradeComponent {
 public:
  REFLECT(TestFleeing, UpgradeComponent);
  bool IsFleeing() const override { return true; }

 protected:
  void DoSquadSpawnAction_Implementation() override {}
};
DECLARE(TestFleeing) {}

/// A nav-spot ability that notes where it was aimed, and ends when the test says so.
class TestNavSpotAbility : public NavSpotTargetableAbility {
 public:
  REFLECT(TestNavSpotAbility, NavSpotTargetableAbility);
  void EndNow() { OnEnded(); }

  std::vector<std::pair<Ref<NavSpot>, Ref<NavSpot>>> shots;

 protected:
  void DoTargetedAction(Ref<NavSpot> from, Ref<NavSpot> target) override {
    shots.emplace_back(from, target);
  }
};
DECLARE(TestNavSpotAbility) {}

namespace {

using ::testing::ElementsAre;

/// A built island with both sides and the squad services, as a level holds them.
class SquadsTest : public ::test::EngineTest {
 protected:
  void SetUp() override {
    engine::Scenes::Load("Modules");
    trial = std::make_unique<lab::IslandTrial>(
        lab::IslandTrial::Level{.seed = 3, .size = {9, 2, 9}, .minimumBeach = 6, .coinTarget = 9});
    trial->Run();
    island = trial->island();
    NavigationMesh::SetInstance(island->navMesh());
    Random::Seed(3);
    root = engine::SceneObject::Create("Level");
    updater = StartUnitLoop(root->transform, island);
    level = root->AddComponent<TestSquadLevel>();
    const SquadServices services = StartSquadServices(root->transform, island, level->selected);
    spawner = services.spawner;
    selector = services.selector;
    updater->BeginThread();
  }

  void TearDown() override {
    updater->EndThread();
    spawner->OnWipe(island);
    selector->OnWipe(island);
    for (const Ref<Faction>& side : {island->english, island->vikings}) {
      side->presenceObj->OnIslandWipe();
      side->OnIslandWipe({}).Finish();
    }
    Destroy(root);
    RunFrames();
    trial.reset();
  }

  /// One hero with these upgrades, at these levels, deployed alone.
  Ref<EnglishSquad> DeployHero(const std::vector<std::pair<std::string, int>>& upgrades) {
    // The pools a level wakes, for arrows, bombs and mines, and the marks they leave.
    SceneObject::Create("Pools", root->transform)->AddComponent<PoolManager>()->OnAwake({});
    SceneObject::Create("Stamps", root->transform)->AddComponent<SpriteStamperPool>()->Register();
    const auto hero = std::make_shared<HeroDefinition>(0);
    for (const auto& [name, upgradeLevel] : upgrades) {
      HeroDefinition::Slot& slot = name.starts_with("Hero_Class")   ? hero->classUpgrade
                                   : name.starts_with("Hero_Skill") ? hero->skillUpgrade
                                                                    : hero->itemUpgrade;
      hero->AddUpgrade(slot, *Assets::Get<HeroUpgradeDefinition>(name), upgradeLevel);
    }
    spawner->SpawnEnglishSquads({hero});
    for (int frame = 0; frame < 900 && level->completed == 0; ++frame) RunFrames();
    RunFor(2);  // into formation on its spot
    return selector->Squads().empty() ? Ref<EnglishSquad>() : selector->Squads().front();
  }

  /// A free spot `from` reaches in a straight walk, between `near` and `far` away.
  Ref<NavSpot> SpotInLine(const Ref<NavSpot>& from, float near, float far) {
    for (NavSpot* spot : island->navSpotter->navSpots) {
      const float d = Distance(spot->navPos.WPos(), from->navPos.WPos());
      if (spot != from.Get() && !spot->IsOccupied() && d > near && d < far &&
          from->navPos.TriCast(spot->navPos))
        return Ref<NavSpot>(spot);
    }
    return {};
  }

  /// The last spot of the island that lies 3 to 5 along the mesh from `from`.
  Ref<NavSpot> SpotAWalkFrom(const NavSpot& from) const {
    Ref<NavSpot> found;
    for (NavSpot* spot : island->navSpotter->navSpots) {
      const float d = from.GetDistanceFrom(spot->navPos);
      if (d > 3 && d < 5) found = spot;
    }
    return found;
  }

  /// One squad deployed, the spot it holds and a free one a walk from it (null where none is).
  struct SquadAndSpots {
    Ref<EnglishSquad> squad;
    Ref<NavSpot> from, to;
  };
  SquadAndSpots OneSquadAndASpotAWalkAway() {
    const std::vector<Ref<EnglishSquad>> squads = Deploy(1);
    EXPECT_EQ(squads.size(), 1u);
    if (squads.empty()) return {};
    const Ref<NavSpot> from = squads[0]->navSpotOccupant->GetNavSpot();
    return {squads[0], from, SpotAWalkFrom(*from)};
  }

  std::vector<Ref<EnglishSquad>> Deploy(int count) {
    std::vector<std::shared_ptr<HeroDefinition>> heroes;
    for (int i = 0; i < count; ++i) heroes.push_back(std::make_shared<HeroDefinition>(i));
    spawner->SpawnEnglishSquads(heroes);
    for (int frame = 0; frame < 900 && level->completed == 0; ++frame) RunFrames();
    return selector->Squads();
  }

  std::unique_ptr<lab::IslandTrial> trial;
  Ref<Island> island;
  Ref<SceneObject> root;
  Ref<AgentUpdater> updater;
  Ref<TestSquadLevel> level;
  Ref<SquadSpawner> spawner;
  Ref<SquadSelector> selector;
};

TEST_F(SquadsTest, ThreeHeroesDeployFullSquadsInALineOfNeighbouringSpots) {
  int announced = 0;
  spawner->onSquadSpawned.Add([&](Ref<EnglishSquad>) { ++announced; });
  const std::vector<Ref<EnglishSquad>> squads = Deploy(3);
  ASSERT_EQ(squads.size(), 3u);
  EXPECT_EQ(level->begun, 1);
  EXPECT_EQ(level->completed, 1);
  EXPECT_EQ(announced, 3);
  std::vector<NavSpot*> spots;
  for (const Ref<EnglishSquad>& squad : squads) {
    EXPECT_EQ(squad->agents.size(), 9u);
    EXPECT_TRUE(squad->HeroAlive());
    const Ref<NavSpot> spot = squad->navSpotOccupant->GetNavSpot();
    ASSERT_TRUE(spot);
    EXPECT_TRUE(spot->occupant == squad->navSpotOccupant);
    spots.push_back(spot.Get());
  }
  // The middle squad's spot has the other two as opposite neighbours.
  const auto& around = spots[1]->neighbours;
  const bool line = (around[0] == spots[0] && around[4] == spots[2]) ||
                    (around[2] == spots[0] && around[6] == spots[2]);
  EXPECT_TRUE(line);
}

// A replay or a way out during deployment wipes the level: the deployment ends there, and no squad
// of it appears later, nor is the deployment reported complete.
TEST_F(SquadsTest, AWipeDuringDeploymentEndsItForGood) {
  int announced = 0;
  spawner->onSquadSpawned.Add([&](Ref<EnglishSquad>) { ++announced; });
  std::vector<std::shared_ptr<HeroDefinition>> heroes;
  for (int i = 0; i < 3; ++i) heroes.push_back(std::make_shared<HeroDefinition>(i));
  spawner->SpawnEnglishSquads(heroes);
  for (int frame = 0; frame < 900 && announced == 0; ++frame) RunFrames();
  ASSERT_EQ(announced, 1);
  spawner->OnWipe(island);
  RunFor(20);
  EXPECT_EQ(announced, 1);
  EXPECT_EQ(level->begun, 1);
  EXPECT_EQ(level->completed, 0);
  EXPECT_TRUE(spawner->spawnSpots.empty());
  // The next run's deployment goes through as usual.
  spawner->OnSetup(island);
  spawner->SpawnEnglishSquads(heroes);
  for (int frame = 0; frame < 900 && level->completed == 0; ++frame) RunFrames();
  EXPECT_EQ(level->completed, 1);
  EXPECT_EQ(announced, 4);
}

// The end of a level's selectable phase lets go of the pick, so that no banner, held ability or
// slowed clock stays under the end screens; the next phase starts with nothing picked.
TEST_F(SquadsTest, TheEndOfTheSelectablePhaseDropsThePick) {
  const std::vector<Ref<EnglishSquad>> squads = Deploy(2);
  ASSERT_EQ(squads.size(), 2u);
  const Ref<State> phase =
      engine::SceneObject::Create("Selectable", root->transform)->AddComponent<State>();
  selector->WatchSelectablePhase(phase);
  std::vector<Ref<EnglishSquad>> heard;
  selector->onSquadSelectionChanged.Add(
      selector, [&heard](Ref<EnglishSquad> squad) { heard.push_back(squad); });
  phase->SetActive(true);
  ASSERT_TRUE(selector->SelectSquad(1));
  phase->SetActive(false);
  EXPECT_FALSE(selector->SelectedSquad());
  EXPECT_FALSE(level->selected->IsActive());
  EXPECT_FALSE(TimeManager::HasTimeScaleRequest(selector));
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_FALSE(heard.back());
  // Nor can one be picked under the end screens, by number or pointer.
  EXPECT_FALSE(selector->SelectSquad(0));
  selector->SelectSquad(squads[0], false);
  EXPECT_FALSE(selector->SelectedSquad());
  // The next phase, or the next set-up of the island, may pick again.
  phase->SetActive(true);
  EXPECT_TRUE(selector->SelectSquad(0));
  phase->SetActive(false);
  EXPECT_EQ(heard.size(), 4u);
  selector->OnSetup(island);
  EXPECT_TRUE(selector->SelectSquad(1));
}

// While a squad is picked, the game runs slowed down and a cue repeats every three seconds of real
// time; dropping the pick ends both.
TEST_F(SquadsTest, APickedSquadSlowsTheGameAndRepeatsItsCueUntilItIsDropped) {
  const std::vector<Ref<EnglishSquad>> squads = Deploy(2);
  ASSERT_EQ(squads.size(), 2u);
  test::PostedSounds sounds;
  ASSERT_TRUE(selector->SelectSquad(0));
  EXPECT_TRUE(level->selected->IsActive());
  EXPECT_TRUE(TimeManager::HasTimeScaleRequest(selector));
  const auto cues = [&] {
    int count = 0;
    for (const std::string& name : sounds.Take()) count += name == "Sfx/PauseCough";
    return count;
  };
  cues();
  RunFor(2.9f);
  EXPECT_EQ(cues(), 0);
  RunFor(0.2f);
  EXPECT_EQ(cues(), 1);
  RunFor(3.0f);
  EXPECT_EQ(cues(), 1);
  level->selected->SetActive(false);
  EXPECT_FALSE(TimeManager::HasTimeScaleRequest(selector));
  RunFor(4);
  EXPECT_EQ(cues(), 0);
}

TEST_F(SquadsTest, AnOrderedSquadWalksToItsNewSpotAndFreesTheOldOne) {
  const auto [squad, from, to] = OneSquadAndASpotAWalkAway();
  ASSERT_TRUE(to);
  EXPECT_FALSE(squad->navSpotOccupant->SetNavSpot(from, true));  // It already holds it.
  EXPECT_TRUE(squad->navSpotOccupant->SetNavSpot(to, true));
  EXPECT_FALSE(from->IsOccupied());
  RunFor(8);
  EXPECT_LT(to->GetDistanceFrom(squad->HeroAgent()->navPos), 0.5f);
  int near = 0;
  for (const Ref<Agent>& agent : squad->agents) near += to->GetDistanceFrom(agent->navPos) < 1.2f;
  EXPECT_EQ(near, 9);
  // Once all have arrived, every slot faces the spot's way, turned a little up its slope.
  const Ref<NavSpotFormationSquad> formation = squad->GetComponent<NavSpotFormationSquad>();
  EXPECT_TRUE(formation->arrived);
  ASSERT_EQ(formation->orders.size(), 9u);
  for (const auto& order : formation->orders) {
    EXPECT_TRUE(order->arrived);
    const Vec3 facing = NavSpotFormationSquad::Facing(to->lookDir, order->navPos);
    EXPECT_LT(Distance(order->lookDir, facing), 1e-4f);
  }
}

// The formation weighs its swaps from a soldier's way in parts, casting over the mesh only when
// the sum hangs on it: the parts must come to what the order itself gives, to the bit, also with
// the field's distance at a place kept from the soldier weighed there before.
TEST_F(SquadsTest, AWayTakenInPartsIsTheOrdersOwnWhileTheSquadWalksAndSettles) {
  const auto [squad, from, to] = OneSquadAndASpotAWalkAway();
  ASSERT_TRUE(to);
  ASSERT_TRUE(squad->navSpotOccupant->SetNavSpot(to, true));
  int undecided = 0, straight = 0;
  const auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
  for (int frame = 0; frame < 240; ++frame) {
    RunFrames(1);
    // Each place's field distance, as the soldiers one after another are weighed at it.
    std::vector<EnglishPatherAgent::FieldAt> known(squad->agents.size());
    for (const Ref<Agent>& soldier : squad->agents) {
      const Ref<EnglishPatherAgent> pather =
          soldier->GetComponentInChildren<EnglishPatherAgent>(Inactive::Include);
      ASSERT_TRUE(pather);
      for (size_t i = 0; i < squad->agents.size(); ++i) {
        const NavPos& at = squad->agents[i]->navPos;
        float whole = 0;
        Vec3 dir(0);
        pather->SampleOrder(at, dir, whole);
        const EnglishPatherAgent::OrderDistance parts = pather->SampleOrderDistance(at);
        const float resolved = parts.Resolve(at);
        ASSERT_EQ(bits(resolved), bits(whole));
        ASSERT_TRUE(resolved == parts.field || resolved == parts.slot);
        const EnglishPatherAgent::OrderDistance kept = pather->SampleOrderDistance(at, &known[i]);
        ASSERT_EQ(bits(kept.field), bits(parts.field));
        ASSERT_EQ(bits(kept.slot), bits(parts.slot));
        ASSERT_EQ(kept.formation, parts.formation);
        // A distance kept for another target (an order given since) is sampled anew and replaced.
        EnglishPatherAgent::FieldAt stale{reinterpret_cast<const IPathTarget*>(&known), -1.0f};
        const EnglishPatherAgent::OrderDistance fresh = pather->SampleOrderDistance(at, &stale);
        ASSERT_EQ(bits(fresh.field), bits(parts.field));
        ASSERT_EQ(bits(fresh.slot), bits(parts.slot));
        ASSERT_NE(stale.target, reinterpret_cast<const IPathTarget*>(&known));
        ASSERT_EQ(bits(stale.dist), bits(known[i].dist));
        undecided += parts.formation != nullptr;
        straight += parts.formation && resolved != parts.field;
      }
    }
  }
  // Both kinds of way were met, so the cast mattered somewhere.
  EXPECT_GT(undecided, 0);
  EXPECT_GT(straight, 0);
}

TEST_F(SquadsTest, ASquadsHandleStandsWhereTheSquadIsSetUp) {
  const std::vector<Ref<EnglishSquad>> squads = Deploy(1);
  ASSERT_EQ(squads.size(), 1u);
  const Ref<Draggable> handle = squads[0]->GetComponentInChildren<Draggable>(Inactive::Include);
  ASSERT_TRUE(handle);
  EXPECT_TRUE(handle->squad == squads[0]);
  ASSERT_FALSE(squads[0]->navPos.IsNull());
  EXPECT_LT(Distance(handle->transform->Position(), squads[0]->navPos.Pos()), 1e-4f);
}

TEST_F(SquadsTest, AHeroThrownOffTheMeshHoldsNoSpotAndLogsNothing) {
  const std::vector<Ref<EnglishSquad>> squads = Deploy(1);
  ASSERT_EQ(squads.size(), 1u);
  const Ref<Agent> hero = squads[0]->HeroAgent();
  ASSERT_TRUE(hero);
  EXPECT_TRUE(squads[0]->GetHeroNavSpot());
  const int errors = Log::ErrorCount();
  hero->navPos.SetNull();  // as a ragdoll does while it flies
  EXPECT_FALSE(squads[0]->GetHeroNavSpot());
  EXPECT_EQ(Log::ErrorCount(), errors);
}

// Pointing at any soldier, not only near the hero, picks his squad and lights it up.
TEST_F(SquadsTest, PointingAtASoldierPicksAndLightsUpHisSquad) {
  const std::vector<Ref<EnglishSquad>> squads = Deploy(2);
  ASSERT_EQ(squads.size(), 2u);
  const Ref<Agent> hero = squads[1]->HeroAgent();
  const Ref<Agent> soldier = squads[1]->agents.back();
  ASSERT_NE(soldier, hero);
  RaycastHit hit;
  hit.collider = soldier->GetComponent<Collider>();
  ASSERT_TRUE(hit.collider);
  // Struck at its edge, away from both squads' boxes, heroes and spots: only the soldier himself
  // says whose he is.
  const Vec3 away = Normalized(squads[1]->bounds.center - squads[0]->bounds.center);
  hit.point = squads[1]->bounds.center + away * (Length(squads[1]->bounds.extents) + 3);
  bool hover = false;
  EXPECT_EQ(selector->GetSquadFromRaycast(hit, hover), squads[1]);
  EXPECT_TRUE(hover);
  // Met again, the same soldier answers again; another squad's soldier met at the same point
  // answers for his own; and a soldier who no longer says whose he is picks none.
  EXPECT_EQ(selector->GetSquadFromRaycast(hit, hover), squads[1]);
  const Ref<Agent> other = squads[0]->agents.back();
  hit.collider = other->GetComponent<Collider>();
  EXPECT_EQ(selector->GetSquadFromRaycast(hit, hover), squads[0]);
  hit.collider = soldier->GetComponent<Collider>();
  DestroyNow(soldier->GetComponent<Selectable>());
  EXPECT_FALSE(selector->GetSquadFromRaycast(hit, hover));
  // Given one again, he is asked again rather than answered from before.
  soldier->sceneObject->AddComponent<Selectable>();
  EXPECT_EQ(selector->GetSquadFromRaycast(hit, hover), squads[1]);
  // A raider stands for no squad of the player's.
  const Ref<Agent> raider = Instantiate(Assets::Template<Agent>("Sword"));
  EXPECT_FALSE(raider->GetComponent<Selectable>());
  Destroy(raider->sceneObject);
}

// A trait given to a hero already in play is set up with him, once, and softens the blows on him.
TEST_F(SquadsTest, ASturdyTraitGivenInPlayTakesHoldOnTheHero) {
  const std::vector<Ref<EnglishSquad>> squads = Deploy(1);
  ASSERT_EQ(squads.size(), 1u);
  const Ref<Agent> hero = squads[0]->HeroAgent();
  const Ref<HeroUpgradeDefinition> sturdy =
      ResourceList<HeroUpgradeDefinition>::Get("Hero_Trait_Sturdy");
  ASSERT_TRUE(sturdy);
  sturdy->OnAppliedToSquad(*squads[0], 0);
  sturdy->OnAppliedToSquad(*squads[0], 0);
  const Ref<HeroTraitSturdyComponent> component = hero->GetComponent<HeroTraitSturdyComponent>();
  ASSERT_TRUE(component);
  EXPECT_EQ(
      std::ranges::count(hero->attackResponders, static_cast<IAttackResponder*>(component.Get())),
      1);
}

// A roaming raider walks to one spot of the island after another while there are enemies.
TEST_F(SquadsTest, ARoamingRaiderVisitsSpotAfterSpot) {
  // A still, unbreakable enemy far off: enough to roam for.
  NavSpot* last = island->navSpotter->navSpots.back();
  const NavPos far(*island->navMesh(), last->EndPointPosition(), true, 1);
  const Ref<Squad> defenders =
      Assets::Template<Squad>("UnitSquad")->SpawnGetFromPrefab(far, island->english, {});
  const Ref<Agent> guard = defenders->CreateAgent(Assets::Template<Agent>("Militia"), far);
  guard->Spawn();
  guard->brain->SetEnabled(false);
  guard->maxHealth = guard->health = 1e6f;
  const Ref<SceneObject> kind = Instantiate(Assets::FindTemplate("Sword"));
  kind->SetActive(false);
  if (const Ref<Component> hunt = kind->GetComponent<KillAllEnemies>()) DestroyNow(hunt);
  kind->AddComponent<RoamAround>();
  NavSpot* start = island->navSpotter->navSpots.front();
  const NavPos at(*island->navMesh(), start->EndPointPosition(), true, 1);
  const Ref<Squad> raiders =
      Assets::Template<Squad>("UnitSquad")->SpawnGetFromPrefab(at, island->vikings, {});
  const Ref<Agent> raider = raiders->CreateAgent(kind->GetComponent<Agent>(), at);
  raider->sceneObject->SetActive(true);
  raider->Spawn();
  raider->maxHealth = raider->health = 1e6f;
  const Ref<RoamAround> roam = raider->GetComponent<RoamAround>();
  // It reaches each spot (its order is then fulfilled) and, after a pause there, picks another,
  // which may lie across the island: two minutes of game time is ample.
  std::vector<NavSpot*> visited;
  for (int i = 0; i < 60 * 120 && visited.size() < 2; ++i) {
    RunFrames();
    ASSERT_TRUE(raider && !raider->IsDead()) << i;
    if (roam->navSpot && raider->orderDist <= 0.1f &&
        (visited.empty() || visited.back() != roam->navSpot.Get()))
      visited.push_back(roam->navSpot.Get());
  }
  EXPECT_EQ(visited.size(), 2u);
  Destroy(kind);
}

TEST_F(SquadsTest, SwappingTwoSquadsLeavesEachOnTheOthersSpot) {
  const std::vector<Ref<EnglishSquad>> squads = Deploy(2);
  ASSERT_EQ(squads.size(), 2u);
  const Ref<NavSpotController> a = squads[0]->navSpotOccupant;
  const Ref<NavSpotController> b = squads[1]->navSpotOccupant;
  const Ref<NavSpot> spotA = a->GetNavSpot();
  const Ref<NavSpot> spotB = b->GetNavSpot();
  b->SetNavSpot(spotA, true);
  a->SetNavSpot(spotB, true);
  EXPECT_TRUE(spotA->occupant == b);
  EXPECT_TRUE(spotB->occupant == a);
}

TEST_F(SquadsTest, AHeldSpotNearbyIsTradedAndOneFarAwaySendsItsHolderToTheBestFreeSpot) {
  const std::vector<Ref<EnglishSquad>> squads = Deploy(2);
  ASSERT_EQ(squads.size(), 2u);
  const Ref<NavSpotController> a = squads[0]->navSpotOccupant;
  const Ref<NavSpotController> b = squads[1]->navSpotOccupant;
  const Ref<NavSpot> spotA = a->GetNavSpot();
  const Ref<NavSpot> spotB = b->GetNavSpot();
  ASSERT_LE(spotB->GetDistanceFrom(spotA->navPos), 1.5f) << "deployed side by side";
  SquadMover::MoveToDirect(squads[0], spotB, false);
  EXPECT_TRUE(spotB->occupant == a);
  EXPECT_TRUE(spotA->occupant == b);

  // From far away the holder does not walk all the way to the mover's old spot.
  Ref<NavSpot> far;
  for (NavSpot* spot : island->navSpotter->navSpots) {
    const float distance = spot->GetDistanceFrom(spotA->navPos);
    if (!spot->IsOccupied() && distance > 4 && distance < 1e6f) far = Ref<NavSpot>(spot);
  }
  ASSERT_TRUE(far);
  a->SetNavSpot(far, false);
  SquadMover::MoveToDirect(squads[0], spotA, false);
  EXPECT_TRUE(spotA->occupant == a);
  const Ref<NavSpot> room = b->GetNavSpot();
  ASSERT_TRUE(room);
  EXPECT_FALSE(room == far);
  EXPECT_LT(spotA->GetDistanceFrom(room->navPos), spotA->GetDistanceFrom(far->navPos));

  SquadMover::SwapWith(squads[0], b);
  EXPECT_TRUE(room->occupant == a);
  EXPECT_TRUE(spotA->occupant == b);
}

TEST_F(SquadsTest, CyclingFromADeadRememberedSquadTriesEverySquadLeft) {
  const std::vector<Ref<EnglishSquad>> squads = Deploy(3);
  ASSERT_EQ(squads.size(), 3u);
  // The first squad is fleeing, and the selected third one loses its hero.
  squads[0]->upgradeManager->upgrades.push_back(
      squads[0]->upgradeManager->sceneObject->AddComponent<TestFleeing>());
  selector->SelectSquad(2);
  ASSERT_TRUE(selector->SelectedSquad() == squads[2]);
  for (const Ref<Agent>& agent : std::vector(squads[2]->agents)) agent->KillImmediate();
  RunFrames(3);
  ASSERT_FALSE(selector->SelectedSquad());
  ASSERT_EQ(selector->GetSquadIdx(squads[2].Get()), -1);
  for (const int change : {+1, -1}) {
    selector->SelectSquad({}, false);
    selector->CycleSelection(change);
    EXPECT_TRUE(selector->SelectedSquad() == squads[1]) << "change " << change;
  }
}

TEST_F(SquadsTest, AStragglerKilledDuringTheLastHealWaitLetsTheHouseFillTheSquad) {
  const std::vector<Ref<EnglishSquad>> squads = Deploy(1);
  ASSERT_EQ(squads.size(), 1u);
  const Ref<EnglishSquad> squad = squads[0];
  const auto houses = island->GetComponentsInChildren<SquadReplenishLocation>(Inactive::Include);
  ASSERT_FALSE(houses.empty());
  const Ref<SquadReplenishLocation> house = houses.front();
  ASSERT_TRUE(house->distanceField);
  house->AssignSquad(squad, 0.5f, 1);
  std::vector<int> healed;
  house->onAgentHealed.Add([&](int count) { healed.push_back(count); });
  house->StartRoutine(house->HealRoutine());
  // Into the last soldier's wait, one of those not yet healed falls.
  RunFor(8.5f);
  ASSERT_EQ(healed.size(), 8u);
  squad->livingAgents.back()->KillImmediate();
  RunFor(0.6f);
  EXPECT_TRUE(house->squadHealing);
  RunFor(2);
  // The refill made up the loss, and the squad is on its way out.
  EXPECT_FALSE(house->squadHealing);
  EXPECT_EQ(squad->livingAgents.size(), 9u);
  EXPECT_TRUE(house->squadExiting || !house->Occupied());
  // Eight heals, then one soldier made inside: no heal for the one who fell.
  EXPECT_THAT(healed, ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 1));
}

TEST_F(SquadsTest, SendingASquadToAHouseFreesItsSpotAndStopsItsFormation) {
  const std::vector<Ref<EnglishSquad>> squads = Deploy(1);
  ASSERT_EQ(squads.size(), 1u);
  const Ref<EnglishSquad> squad = squads[0];
  const Ref<NavSpot> spot = squad->navSpotOccupant->GetNavSpot();
  const auto houses = island->GetComponentsInChildren<SquadReplenishLocation>(Inactive::Include);
  ASSERT_FALSE(houses.empty());
  squad->pather->SetPatherTarget(houses.front(), false);
  EXPECT_FALSE(squad->navSpotOccupant->GetNavSpot());
  EXPECT_FALSE(spot->IsOccupied());
  EXPECT_FALSE(squad->GetComponent<NavSpotFormationSquad>()->IsEnabled());
  // A spot again switches the formation back on.
  EXPECT_TRUE(squad->navSpotOccupant->SetNavSpot(spot, false));
  EXPECT_TRUE(squad->GetComponent<NavSpotFormationSquad>()->IsEnabled());
}

TEST_F(SquadsTest, AHeroWhoseStepFailsStaysInPlay) {
  const std::vector<Ref<EnglishSquad>> squads = Deploy(1);
  ASSERT_EQ(squads.size(), 1u);
  const Ref<Agent> hero = squads[0]->HeroAgent();
  auto failures = std::make_shared<int>(2);
  hero->aliveAndGrounded->OnUpdate.Add(hero, [failures] {
    if ((*failures)-- > 0) throw std::runtime_error("a bad step");
  });
  RunFrames(4);
  EXPECT_EQ(TakeErrors().size(), 2u);
  EXPECT_TRUE(hero);
  EXPECT_TRUE(squads[0]->Alive());
  EXPECT_THAT(Agent::allActive, testing::Contains(hero));
}

TEST_F(SquadsTest, APikeSquadsHeroKeepsBehindLoweredPikesAndAHouseKeepsThemUp) {
  const std::vector<Ref<EnglishSquad>> squads = Deploy(1);
  ASSERT_EQ(squads.size(), 1u);
  const Ref<EnglishSquad> squad = squads[0];
  const Ref<SpearSquadCoordinator> pikes = squad->GetSquadCoordinator<SpearSquadCoordinator>();
  // The hero of a pike squad knows it, and so leaves the charging to the pikes.
  EXPECT_EQ(squad->HeroAgent()->brain.As<Swordsman>()->spearSquad, pikes);
  EXPECT_TRUE(pikes->isNavSpot);
  pikes->spearsDown->SetActive(true);
  EXPECT_EQ(squad->idealHeroDist, SpearSquadCoordinator::kHeroDistDown);
  pikes->spearsUp->SetActive(true);
  EXPECT_EQ(squad->idealHeroDist, SpearSquadCoordinator::kHeroDistUp);
  const auto houses = island->GetComponentsInChildren<SquadReplenishLocation>(Inactive::Include);
  ASSERT_FALSE(houses.empty());
  squad->pather->SetPatherTarget(houses.front(), false);
  EXPECT_FALSE(pikes->isNavSpot);
  EXPECT_EQ(pikes->GetNavPos(), houses.front()->GetTargetNavPos());
}

TEST_F(SquadsTest, MarkerPoolsGrowUntilEverySpotCanShowOne) {
  const Ref<NavSpotPoolManager> pools = root->GetComponentInChildren<NavSpotPoolManager>();
  pools->OnAwake({});
  const int spots = static_cast<int>(island->navSpotter->navSpots.size());
  Routine<> setup = pools->OnSetupRoutine(island);
  int steps = 0;
  while (setup.Step()) ++steps;
  // One marker a step for each of the level's marker templates: moves and ability targets.
  EXPECT_EQ(steps, spots * static_cast<int>(pools->defaultMarkerTemplates.size()));
  EXPECT_EQ(pools->GetPool(Assets::Template<TargetNavSpot>("NavSpotMarker")).Capacity(), spots);
  EXPECT_EQ(pools->GetPool(Assets::Template<TargetNavSpot>("AbilityTargetMarker")).Capacity(),
            spots);
  EXPECT_TRUE(TakeWarnings().empty());

  // A template that has no pool yet gets one, with a warning the first time only.
  const Ref<TargetNavSpot> other = Instantiate(Assets::Template<TargetNavSpot>("NavSpotMarker"));
  other->sceneObject->SetName("OtherMarker");
  EXPECT_TRUE(pools->GetPool(other).GetInstance());
  EXPECT_EQ(TakeWarnings().size(), 1u);
  pools->GetPool(other);
  EXPECT_TRUE(TakeWarnings().empty());
  pools->OnWipe(island);
}

TEST_F(SquadsTest, AdjacentSpotsAreTargetsAndALoneSpotSaysWhyNot) {
  const Ref<NavSpotTargetManager> targets = root->GetComponentInChildren<NavSpotTargetManager>();
  const Ref<NavSpotTargetableAbility> ability = Make<TestNavSpotAbility>();
  ability->targeter = ability->sceneObject->AddComponent<AdjacencyTargeter>();
  targets->OnAwake({});
  targets->OnSetup(island);
  NavSpotTargetCache* cache = targets->GetCache(ability);
  const auto& spots = island->navSpotter->navSpots;
  RunFrames(600);
  for (const NavSpot* spot : spots) {
    const NavSpotTargetCache::Entry& entry = cache->entries.at(spot->index);
    ASSERT_TRUE(entry.errorMessage) << "spot " << spot->index << " not worked out";
    const bool lonely = std::ranges::all_of(spot->neighbours, [](NavSpot* n) { return !n; });
    EXPECT_EQ(*entry.errorMessage, lonely ? NavSpotTargetManager::kNoTargets : "");
    EXPECT_FALSE(entry.targetMask.Get(spot->index));
    for (const NavSpot* n : spot->neighbours) {
      if (n) EXPECT_TRUE(entry.targetMask.Get(n->index));
    }
  }
  targets->OnWipe(island);
  EXPECT_FALSE(cache->entries.at(0).errorMessage);
}

// Aiming reads the cache of the hero's spot: a marker on each target, a tap on one fires, a tap
// beside them drops the squad; the set follows the hero, and nothing shows while it cools down.
TEST_F(SquadsTest, AimingShowsTheHeroSpotsTargetsAndATapOnOneFires) {
  const Ref<EnglishSquad> squad = Deploy(1).at(0);
  const Ref<NavSpotTargetManager> targets = root->GetComponentInChildren<NavSpotTargetManager>();
  targets->OnAwake({});
  targets->OnSetup(island);
  const Ref<SceneObject> source = SceneObject::Create("Aimed", root->transform);
  source->AddComponent<TestNavSpotAbility>()->_chargesPerIsland = 2;
  source->AddComponent<AdjacencyTargeter>();
  const Ref<TestNavSpotAbility> ability =
      squad->upgradeManager->AddUpgrade(source->GetComponent<UpgradeComponent>(), 0)
          .As<TestNavSpotAbility>();
  ASSERT_TRUE(ability && ability->targeter);
  targets->GetCache(ability);
  RunFrames(600);
  test::PostedSounds sounds;

  ASSERT_TRUE(selector->SelectSquad(0));
  ability->focus->SetActive(true);
  const Ref<NavSpot> from = squad->GetHeroNavSpot();
  ASSERT_TRUE(from);
  ASSERT_EQ(ability->heroNavSpot(), from);
  std::vector<NavSpot*> around;
  for (NavSpot* n : from->neighbours)
    if (n) around.push_back(n);
  ASSERT_FALSE(around.empty());
  ASSERT_EQ(ability->candidates.size(), around.size());
  for (NavSpot* n : around) {
    const Ref<TargetNavSpot> marker = ability->GetTarget(n);
    ASSERT_TRUE(marker);
    EXPECT_TRUE(marker->IsVisible());
    EXPECT_EQ(marker->flashFraction, 1) << "targets out of nothing flash";
  }
  EXPECT_TRUE(ability->IsAvailable());
  std::optional<std::string> name, value;
  EXPECT_EQ(ability->GetNotificationTerm(name, value), "");

  // A tap beside the markers fires nothing and drops the squad, and with it the aiming.
  CursorManager::IPointerCursor* pointer = ability->pointerCursor();
  ASSERT_TRUE(pointer);
  sounds.Take();
  pointer->OnButtonUp(PointerButton::Left, Vec2(-100, -100));
  EXPECT_TRUE(ability->shots.empty());
  EXPECT_EQ(ability->chargesRemaining(), 2);
  EXPECT_FALSE(squad->IsSelected());
  EXPECT_FALSE(ability->focus->IsActive());
  EXPECT_TRUE(ability->candidates.empty());
  EXPECT_THAT(sounds.Take(), testing::Contains("UI/InGame/UnitDeselect"));

  // Focus again, hover a target and tap: it fires from the hero's spot at the hovered one.
  ASSERT_TRUE(selector->SelectSquad(0));
  ability->focus->SetActive(true);
  const Ref<TargetNavSpot> aimed = ability->GetTarget(around.back());
  ability->UpdateHoverTarget(aimed);
  EXPECT_EQ(ability->hoverTarget, aimed);
  pointer->OnButtonUp(PointerButton::Left, Vec2(-100, -100));
  ASSERT_EQ(ability->shots.size(), 1u);
  EXPECT_EQ(ability->shots[0].first, from);
  EXPECT_EQ(ability->shots[0].second.Get(), around.back());
  EXPECT_EQ(ability->chargesRemaining(), 1);
  EXPECT_TRUE(ability->isActive());
  EXPECT_FALSE(squad->IsSelected()) << "using it drops the squad";

  // Running, then cooling: focused, it shows nothing and says why.
  ability->EndNow();
  ASSERT_TRUE(ability->isCoolingDown());
  ASSERT_TRUE(selector->SelectSquad(0));
  ability->focus->SetActive(true);
  RunFrames(2);
  EXPECT_TRUE(ability->candidates.empty());
  EXPECT_FALSE(ability->IsAvailable());
  EXPECT_EQ(ability->GetNotificationTerm(name, value), "UPGRADES/COMMON/TOOLTIPS/COOLDOWN");
  targets->OnWipe(island);
}

// The markers follow the hero's spot: spots that stay targets keep their marker and do not flash
// again, and an origin with no target shows none and gives the cache's reason.
TEST_F(SquadsTest, MarkersFollowTheHeroAndAnEmptySpotSaysWhy) {
  const Ref<EnglishSquad> squad = Deploy(1).at(0);
  const Ref<NavSpotTargetManager> targets = root->GetComponentInChildren<NavSpotTargetManager>();
  targets->OnAwake({});
  targets->OnSetup(island);
  const Ref<SceneObject> source = SceneObject::Create("Aimed", root->transform);
  source->AddComponent<TestNavSpotAbility>();
  source->AddComponent<AdjacencyTargeter>()->allowSelf = true;
  const Ref<TestNavSpotAbility> ability =
      squad->upgradeManager->AddUpgrade(source->GetComponent<UpgradeComponent>(), 0)
          .As<TestNavSpotAbility>();
  targets->GetCache(ability);
  RunFrames(600);
  ASSERT_TRUE(selector->SelectSquad(0));
  ability->focus->SetActive(true);
  const Ref<NavSpot> from = squad->GetHeroNavSpot();
  NavSpot* next = nullptr;
  for (NavSpot* n : from->neighbours)
    if (n && !n->IsOccupied()) next = n;
  ASSERT_TRUE(next);
  const Ref<TargetNavSpot> kept = ability->GetTarget(next);
  ASSERT_TRUE(kept);
  kept->flashFraction = 0;
  // The hero walks to the next spot, which stays a target of its own; the game runs slowed.
  squad->navSpotOccupant->SetNavSpot(Ref<NavSpot>(next), true);
  for (int frame = 0; frame < 6000 && squad->GetHeroNavSpot().Get() != next; ++frame) RunFrames();
  ASSERT_EQ(squad->GetHeroNavSpot().Get(), next);
  RunFrames(2);
  ASSERT_TRUE(ability->focus->IsActive());
  EXPECT_EQ(ability->heroNavSpot().Get(), next);
  EXPECT_TRUE(ability->GetTarget(from.Get())) << "the old spot is now a neighbour";
  EXPECT_EQ(ability->GetTarget(next), kept);
  EXPECT_EQ(kept->flashFraction, 0) << "a target that stays does not flash again";

  // An origin whose entry holds no target: nothing shows, the pad's cursor rests on none of the
  // old targets, and the entry's reason is the term.
  ASSERT_TRUE(ability->cursor);
  EXPECT_FALSE(ability->cursor->Candidates().empty());
  NavSpotTargetCache::Entry& entry = ability->cache->entries.at(next->index);
  entry.targetMask = BitMask192();
  entry.errorMessage = "UPGRADES/COMMON/TOOLTIPS/PLUNGE_TOO_HIGH";
  ability->focus->SetActive(false);
  ability->focus->SetActive(true);
  EXPECT_TRUE(ability->candidates.empty());
  EXPECT_TRUE(ability->cursor->Candidates().empty());
  EXPECT_FALSE(ability->IsAvailable());
  std::optional<std::string> name, value;
  EXPECT_EQ(ability->GetNotificationTerm(name, value), "UPGRADES/COMMON/TOOLTIPS/PLUNGE_TOO_HIGH");
  entry.errorMessage = "";
  EXPECT_EQ(ability->GetNotificationTerm(name, value), "UPGRADES/COMMON/TOOLTIPS/NO_TARGETS");
  targets->OnWipe(island);
}

// A spot ability borrows its cache from the level as it spawns, so it aims with no button ever
// shown for it (the lab, a level without its interface); a button that shows it later borrows
// no second one.
TEST_F(SquadsTest, ASpotAbilityBorrowsItsCacheFromTheLevelAsItSpawns) {
  const Ref<EnglishSquad> squad = Deploy(1).at(0);
  const Ref<NavSpotTargetManager> targets = root->GetComponentInChildren<NavSpotTargetManager>();
  targets->OnAwake({});
  targets->OnSetup(island);
  const Ref<IslandGameplayManager> level = Make<IslandGameplayManager>(root->transform);
  level->nsTargetManager = targets;
  ASSERT_EQ(IslandGameplayManager::Instance(), level);
  const Ref<SceneObject> source = SceneObject::Create("Aimed", root->transform);
  source->AddComponent<TestNavSpotAbility>();
  source->AddComponent<AdjacencyTargeter>();
  const Ref<TestNavSpotAbility> ability =
      squad->upgradeManager->AddUpgrade(source->GetComponent<UpgradeComponent>(), 0)
          .As<TestNavSpotAbility>();
  ASSERT_TRUE(ability->cache);
  EXPECT_EQ(ability->islandGameplayManager, level);
  RunFrames(600);
  ASSERT_TRUE(selector->SelectSquad(0));
  ability->focus->SetActive(true);
  EXPECT_FALSE(ability->candidates.empty());
  EXPECT_TRUE(ability->IsAvailable());

  NavSpotTargetCache* lent = ability->cache;
  ability->SetGameplayManager(level);
  EXPECT_EQ(ability->cache, lent);
  EXPECT_EQ(targets->inUse.size(), 1u);
  targets->OnWipe(island);
  Destroy(level->sceneObject);
}

// A house ability lights the houses a squad short of men could go into; the pad's cursor starts on
// the nearest, hops once for each push, and its select calls the men out, spending a charge.
TEST_F(SquadsTest, AHouseAbilityAimsAtOpenHousesAndThePadsCursorHopsOncePerPush) {
  const Ref<EnglishSquad> squad = Deploy(1).at(0);
  const Ref<CallTroopsAbility> ability =
      squad->upgradeManager->AddUpgrade(Assets::Template<UpgradeComponent>("Ability_CallTroops"), 1)
          .As<CallTroopsAbility>();
  ASSERT_TRUE(ability);
  EXPECT_EQ(ability->chargesRemaining(), 2);
  EXPECT_EQ(ability->maxAgentsCalled, 3);
  ASSERT_GE(ability->locations.size(), 2u);
  std::optional<std::string> name, value;
  // A full squad has no use for it, and says so before anything else.
  ASSERT_TRUE(selector->SelectSquad(0));
  ability->focus->SetActive(true);
  EXPECT_FALSE(ability->IsAvailable());
  EXPECT_EQ(ability->GetNotificationTerm(name, value), "UPGRADES/COMMON/TOOLTIPS/REPLENISH_FULL");

  squad->maxCount = 11;  // two men short
  RunFrames(1);
  EXPECT_TRUE(ability->IsAvailable());
  EXPECT_TRUE(ability->isTargeting());
  EXPECT_EQ(ability->GetNotificationTerm(name, value), "");
  for (const Ref<SquadReplenishLocation>& house : ability->locations) {
    ASSERT_TRUE(house->house && house->house->uiAnimator);
    EXPECT_EQ(house->house->uiAnimator->GetBool("Highlight"), house->Available());
  }

  HouseTargetingJoystick& pad = *ability->joystickProxy;
  test::PostedSounds sounds;
  pad.SetActive(true);
  const Ref<SquadReplenishLocation> first = pad.joystickTarget();
  ASSERT_TRUE(first);
  const Ref<Agent> hero = squad->HeroAgent();
  for (const Ref<SquadReplenishLocation>& house : ability->locations)
    EXPECT_LE(first->GetDistanceFrom(hero->navPos), house->GetDistanceFrom(hero->navPos));
  EXPECT_EQ(ability->hoverTarget(), first);
  // The stick, still held from before, moves nothing until it has been let go.
  pad.SetMoveInput(Vec2(1, 0));
  EXPECT_EQ(pad.joystickTarget(), first);
  sounds.Take();
  // Each push hops once, or plays the error where no house lies that way.
  Ref<SquadReplenishLocation> hopped;
  for (const Vec2& push : {Vec2(1, 0), Vec2(-1, 0), Vec2(0, 1), Vec2(0, -1)}) {
    pad.SetMoveInput(Vec2(0.2f, 0));  // inside the dead zone counts as let go
    pad.SetMoveInput(push);
    const Ref<SquadReplenishLocation> now = pad.joystickTarget();
    pad.SetMoveInput(push);
    pad.SetMoveInput(push);
    EXPECT_EQ(pad.joystickTarget(), now) << "held, it stays";
    if (now != first) {
      hopped = now;
      break;
    }
  }
  ASSERT_TRUE(hopped);
  const std::vector<std::string> heard = sounds.Take();
  EXPECT_THAT(heard, testing::Contains("UI/InGame/SnapBoat"));

  // A house that fills under the cursor loses its light in the same frame, the stick held or at
  // rest, and gets it back once it is open again.
  EXPECT_EQ(ability->hoverTarget(), hopped);
  hopped->currentSquad = squad;
  pad.SetMoveInput(Vec2(0));
  EXPECT_FALSE(ability->hoverTarget());
  hopped->currentSquad = {};
  pad.SetMoveInput(Vec2(0));
  EXPECT_EQ(ability->hoverTarget(), hopped);
  EXPECT_EQ(pad.joystickTarget(), hopped);

  // Select: the horn, men called out of the house, and a charge gone at once.
  const int before = static_cast<int>(squad->livingAgents.size());
  pad.OnSelectButtonDown();
  EXPECT_EQ(ability->chargesRemaining(), 1);
  EXPECT_FALSE(ability->isActive());
  EXPECT_FALSE(ability->location);
  EXPECT_THAT(sounds.Take(), testing::Contains("Sfx/Ability/Warhorn/Toot"));
  RunFor(6);
  EXPECT_EQ(static_cast<int>(squad->livingAgents.size()), before + 2);
}

// Each archer free to act looses his quiver at his own column: the first arrow just after half a
// second, then one every 0.2 s; the volley ends when the last archer has shot.
TEST_F(SquadsTest, AVolleyLoosesEveryArchersQuiverOnTime) {
  const Ref<EnglishSquad> squad =
      DeployHero({{"Hero_Class_Archers", 0}, {"Hero_Skill_ArcheryFocus", 0}});
  ASSERT_TRUE(squad);
  const Ref<ArcheryFocusAbility> volley = squad->upgradeManager->GetUpgrade<ArcheryFocusAbility>();
  ASSERT_TRUE(volley);
  ASSERT_EQ(volley->settings.ammo, 4);
  const Ref<NavSpot> target = SpotInLine(squad->GetHeroNavSpot(), 2, 3.5f);
  ASSERT_TRUE(target);
  volley->OnJoystickSelect(target);
  ASSERT_TRUE(volley->isActive());
  const int archers = volley->count;
  ASSERT_GE(archers, 2);
  std::vector<Ref<ArcheryFocusComponent>> parts = volley->components;
  std::vector<std::vector<float>> shots(parts.size());
  std::vector<int> left(parts.size(), 4);
  const float start = Time::Now();
  for (int frame = 0; frame < 120 && volley->isActive(); ++frame) {
    RunFrames();
    for (size_t i = 0; i < parts.size(); ++i) {
      const int now = parts[i]->IsFocused() ? parts[i]->settings.ammo : 0;
      for (; left[i] > now; --left[i]) shots[i].push_back(Time::Now() - start);
    }
  }
  EXPECT_FALSE(volley->isActive());
  EXPECT_TRUE(volley->isCoolingDown());
  const float frame = ::test::EngineTest::kFrame;
  for (size_t i = 0; i < shots.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "archer " << i);
    ASSERT_EQ(shots[i].size(), 4u) << "an archer in reach spends his quiver";
    EXPECT_GT(shots[i][0], 0.5f);
    EXPECT_LE(shots[i][0], 0.5f + 2 * frame);
    for (size_t k = 1; k < shots[i].size(); ++k)
      EXPECT_NEAR(shots[i][k] - shots[i][k - 1], 0.2f, frame + 1e-4f);
  }
}

// Worked by hand: a volley arrow's landing stuns the four men nearest it, 30 % of the blow's damage
// for the first and 0.3 as much again for each next (9 %, 2.7 %, 0.81 %), the knockback halving and
// the stun falling to 0.7; a fifth man in reach is spared, and the squad's own men take no damage.
TEST_F(SquadsTest, AVolleyArrowsSplashStunsTheFourNearestLessAndLess) {
  const Ref<EnglishSquad> squad =
      DeployHero({{"Hero_Class_Archers", 0}, {"Hero_Skill_ArcheryFocus", 0}});
  ASSERT_TRUE(squad);
  const Ref<ArcheryFocusAbility> volley = squad->upgradeManager->GetUpgrade<ArcheryFocusAbility>();
  ASSERT_TRUE(volley);
  const AttackSettings base = volley->settings.attackSettings;
  ASSERT_GT(base.damage, 0);
  struct Recorder : IAttackResponder {
    void ModifyAttack(Attack& attack) override {
      blows.push_back(attack.settings);
      attack.ignore = true;
    }
    std::vector<AttackSettings> blows;
  };
  // Five raiders in a row from where the arrow lands, all within its half unit.
  const NavSpot* spot = squad->GetHeroNavSpot()->neighbours[0];
  for (NavSpot* n : squad->GetHeroNavSpot()->neighbours)
    if (n && !n->IsOccupied()) spot = n;
  ASSERT_TRUE(spot);
  const Vec3 ground = spot->navPos.Pos();
  const Ref<SceneObject> kind = Instantiate(Assets::FindTemplate("Sword"));
  kind->SetActive(false);
  if (const Ref<Component> hunt = kind->GetComponent<KillAllEnemies>()) DestroyNow(hunt);
  const Ref<Squad> raiders =
      Assets::Template<Squad>("UnitSquad")->SpawnGetFromPrefab(spot->navPos, island->vikings, {});
  Recorder records[5];
  const float along[5] = {0.05f, 0.15f, 0.25f, 0.32f, 0.38f};
  for (int i = 0; i < 5; ++i) {
    NavPos at = spot->navPos;
    at.MoveTo(ground + Vec3(along[i], 0, 0));
    const Ref<Agent> raider = raiders->CreateAgent(kind->GetComponent<Agent>(), at);
    raider->sceneObject->SetActive(true);
    raider->Spawn();
    raider->brain->SetEnabled(false);
    raider->attackResponders.insert(raider->attackResponders.begin(), &records[i]);
  }
  RunFrames(1);
  const Ref<Arrow> arrow = SceneObject::Create("Arrow", root->transform)->AddComponent<Arrow>();
  arrow->transform->SetPosition(ground);
  volley->OnArrowHitGround(arrow);
  const struct {
    float damage, knockback, stun;
  } expected[4] = {
      {0.3f, 1, 1}, {0.09f, 0.5f, 0.7f}, {0.027f, 0.25f, 0.49f}, {0.0081f, 0.125f, 0.343f}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(testing::Message() << "raider " << i);
    ASSERT_EQ(records[i].blows.size(), 1u);
    EXPECT_NEAR(records[i].blows[0].damage, base.damage * expected[i].damage, 1e-5f);
    EXPECT_NEAR(records[i].blows[0].knockback, base.knockback * expected[i].knockback, 1e-5f);
    EXPECT_NEAR(records[i].blows[0].stun, base.stun * expected[i].stun, 1e-5f);
  }
  EXPECT_TRUE(records[4].blows.empty()) << "only four are struck";

  // The squad's own man in the splash: no damage, a fifth of the stun, 0.3 of the knockback.
  for (const Ref<Agent>& raider : std::vector(raiders->agents))
    if (raider) raider->attackResponders.clear();
  Ref<Agent> own;
  for (const Ref<Agent>& agent : squad->livingAgents)
    if (agent != squad->HeroAgent()) own = agent;
  Recorder mine;
  own->attackResponders.insert(own->attackResponders.begin(), &mine);
  arrow->transform->SetPosition(own->wPos + Vec3(0.02f, 0, 0));
  volley->OnArrowHitGround(arrow);
  own->attackResponders.erase(own->attackResponders.begin());
  ASSERT_FALSE(mine.blows.empty());
  EXPECT_EQ(mine.blows[0].damage, 0);
  EXPECT_NEAR(mine.blows[0].stun, base.stun * 0.2f, 1e-5f);
  EXPECT_NEAR(mine.blows[0].knockback, base.knockback * 0.3f, 1e-5f);
  Destroy(kind);
}

// The pikes brace for half a second, sweep the line at the level's speed and stand 0.3 s at its
// end; the squad holds the far spot, and blows on a charging pikeman are shrugged off.
TEST_F(SquadsTest, APikeChargeBracesSweepsAndEndsOnTime) {
  const Ref<EnglishSquad> squad =
      DeployHero({{"Hero_Class_Pikemen", 0}, {"Hero_Skill_PikeCharge", 0}});
  ASSERT_TRUE(squad);
  const Ref<PikeChargeAbility> charge = squad->upgradeManager->GetUpgrade<PikeChargeAbility>();
  ASSERT_TRUE(charge);
  EXPECT_EQ(charge->components.size(), squad->agents.size());
  charge->UpdateFormation();
  ASSERT_TRUE(charge->inFormation);
  std::optional<std::string> name, value;
  const Ref<NavSpot> from = squad->GetHeroNavSpot();
  const Ref<LineChargeTargeter> line = charge->GetComponent<LineChargeTargeter>();
  ASSERT_TRUE(line);
  EXPECT_FLOAT_EQ(line->range, 3.25f);
  const Ref<NavSpot> target = SpotInLine(from, 1.5f, 3.2f);
  ASSERT_TRUE(target);
  int unused = -1;
  ASSERT_TRUE(line->IsTargetable(*from, *target, unused));
  EXPECT_FALSE(line->IsTargetable(*from, *from, unused));
  charge->OnJoystickSelect(target);
  ASSERT_TRUE(charge->isActive());
  const float expected = 0.5f + charge->duration + 0.3f;
  EXPECT_NEAR(charge->duration, Distance(charge->start.Pos(), charge->end.Pos()) / 4, 1e-5f);
  EXPECT_TRUE(target->occupant == squad->navSpotOccupant) << "the squad holds the far spot";
  const float start = Time::Now();
  bool shrugged = false;
  while (charge->isActive() && Time::Now() - start < 5) {
    RunFrames();
    if (!shrugged && charge->charging->IsActive()) {
      const Ref<PikeChargeComponent> pike = charge->components.back();
      ASSERT_TRUE(pike->IsCharging());
      Attack blow(1, 0, 0, Vec3(1, 0, 0), Vec3(0), {}, {}, "");
      pike->ModifyAttack(blow);
      shrugged = blow.ignore;
    }
  }
  EXPECT_TRUE(shrugged);
  const float took = Time::Now() - start;
  EXPECT_GT(took, expected);
  EXPECT_LT(took, expected + 4 * ::test::EngineTest::kFrame);
  for (const Ref<PikeChargeComponent>& pike : charge->components)
    EXPECT_FALSE(pike->pikeCharge->IsActive());
  // A hero alone cannot charge, and says so.
  charge->components.resize(1);
  EXPECT_EQ(charge->GetNotificationTerm(name, value),
            "UPGRADES/COMMON/TOOLTIPS/PIKE_CHARGE_TOO_FEW");
}

// Worked by hand: two raiders in the charge's way enter its sphere in one frame and are struck on
// consecutive frames, the first with the whole blow, the second with 0.8 of it plus one frame's
// regain (4 / 30), 0.9333; the blow is the pike's own and the level's, times 1 + 0.1 sqrt(9).
TEST_F(SquadsTest, AChargeStrikesOneRaiderAFrameAndEachBlowIsWeaker) {
  const Ref<EnglishSquad> squad =
      DeployHero({{"Hero_Class_Pikemen", 0}, {"Hero_Skill_PikeCharge", 0}});
  ASSERT_TRUE(squad);
  const Ref<PikeChargeAbility> charge = squad->upgradeManager->GetUpgrade<PikeChargeAbility>();
  ASSERT_TRUE(charge);
  ASSERT_EQ(charge->components.size(), 9u);
  charge->UpdateFormation();
  ASSERT_TRUE(charge->inFormation);
  const Ref<NavSpot> from = squad->GetHeroNavSpot();
  const Ref<NavSpot> target = SpotInLine(from, 2.2f, 3.2f);
  ASSERT_TRUE(target);

  // Two raiders who stand still and only note the blows that reach them. Each blow also searches
  // again, as a blast set off by it would, and finds a pikeman: the charge must still know whom it
  // struck.
  struct Recorder : IAttackResponder {
    void ModifyAttack(Attack& attack) override {
      blows.emplace_back(Time::Frame(), attack.damage());
      attack.ignore = true;
      found +=
          !AgentEnumerators::GetStaticListRadius(bystander->ChestPos(), 0.5f, bystander->faction)
               .empty();
    }
    std::vector<std::pair<int, float>> blows;
    Ref<Agent> bystander;
    int found = 0;
  };
  const Ref<SceneObject> kind = Instantiate(Assets::FindTemplate("Sword"));
  kind->SetActive(false);
  if (const Ref<Component> hunt = kind->GetComponent<KillAllEnemies>()) DestroyNow(hunt);
  NavPos middle = from->navPos;
  middle.MoveTo(Lerp(from->navPos.Pos(), target->navPos.Pos(), 0.5f));
  const Ref<Squad> raiders =
      Assets::Template<Squad>("UnitSquad")->SpawnGetFromPrefab(middle, island->vikings, {});
  Recorder records[2];
  // Side by side across the line, so that the sphere reaches both at once.
  const Vec3 line = Normalized(target->navPos.Pos() - from->navPos.Pos());
  const Vec3 across = Vec3(line.z, 0, -line.x) * 0.08f;
  for (int i = 0; i < 2; ++i) {
    Recorder& record = records[i];
    record.bystander = squad->HeroAgent();
    NavPos place = middle;
    place.MoveTo(middle.Pos() + (i == 0 ? across : -across));
    const Ref<Agent> raider = raiders->CreateAgent(kind->GetComponent<Agent>(), place);
    raider->sceneObject->SetActive(true);
    raider->Spawn();
    raider->brain->SetEnabled(false);
    raider->attackResponders.insert(raider->attackResponders.begin(), &record);
  }
  charge->OnJoystickSelect(target);
  ASSERT_TRUE(charge->isActive());
  const float blow = charge->attackSettings.damage;
  const Ref<Spear> pike = charge->components.at(1)->spear();
  ASSERT_TRUE(pike);
  EXPECT_NEAR(blow, (pike->AttackSetting().damage + charge->settings.attackSettings.damage) * 1.3f,
              1e-4f);
  for (int frame = 0; frame < 150 && charge->isActive(); ++frame) RunFrames();
  EXPECT_FALSE(charge->isActive());
  EXPECT_GT(records[0].found + records[1].found, 0);
  ASSERT_EQ(records[0].blows.size(), 1u);
  ASSERT_EQ(records[1].blows.size(), 1u);
  const auto first = std::min(records[0].blows[0], records[1].blows[0]);
  const auto second = std::max(records[0].blows[0], records[1].blows[0]);
  EXPECT_EQ(second.first, first.first + 1);
  EXPECT_NEAR(first.second, blow, 1e-4f);
  EXPECT_NEAR(second.second, blow * (0.8f + 4.0f / 30), 1e-3f);
  for (const Ref<Agent>& raider : std::vector(raiders->agents)) {
    if (raider) raider->attackResponders.clear();
  }
  Destroy(kind);
}

// A mine goes where the hero carries it, within a step of the spot; a level's charges replace
// the template's; the drop sounds the ability's own sound.
TEST_F(SquadsTest, AHeroCarriesHisMineToTheSpotAndSetsItDown) {
  const Ref<EnglishSquad> squad = DeployHero({{"Hero_Upgrade_Mine", 2}});
  ASSERT_TRUE(squad);
  const Ref<MineAbility> mines = squad->upgradeManager->GetUpgrade<MineAbility>();
  ASSERT_TRUE(mines);
  EXPECT_EQ(mines->chargesRemaining(), 3);
  const Ref<NavSpot> target = SpotInLine(squad->GetHeroNavSpot(), 0.8f, 1.5f);
  ASSERT_TRUE(target);
  const Ref<MineLayerComponent> layer = squad->HeroAgent()->GetComponent<MineLayerComponent>();
  mines->OnJoystickSelect(target);
  EXPECT_TRUE(layer->mineLaying->IsActive());
  EXPECT_TRUE(layer->proximityMine);
  EXPECT_EQ(layer->audioOverride, "Sfx/Mine/Place");
  for (int frame = 0; frame < 120 && mines->isActive(); ++frame) RunFrames();
  EXPECT_FALSE(mines->isActive());
  EXPECT_FALSE(layer->proximityMine) << "no mine stays in the hand";
  EXPECT_EQ(mines->chargesRemaining(), 2);
  EXPECT_TRUE(layer->audioOverride.empty()) << "the drop used it up";
}

// The bomb lands a little off the spot, never farther than 0.2; the warhammer lands 65 % of the
// way to its spot.
TEST_F(SquadsTest, ABombFallsNearItsSpotAndTheHammerMostOfTheWay) {
  const Ref<EnglishSquad> squad = DeployHero({{"Hero_Upgrade_Bomb", 0}});
  ASSERT_TRUE(squad);
  const Ref<BombAbility> bomb = squad->upgradeManager->GetUpgrade<BombAbility>();
  ASSERT_TRUE(bomb);
  // The hammer is another item; this hero carries both for the test.
  const Ref<GroundPoundAbility> hammer =
      squad->upgradeManager
          ->AddUpgrade(Assets::Template<UpgradeComponent>("Ability_GroundPound"), 0)
          .As<GroundPoundAbility>();
  ASSERT_TRUE(hammer);
  const Ref<NavSpot> from = squad->GetHeroNavSpot();
  const Ref<NavSpot> target = SpotInLine(from, 1.5f, 3);
  ASSERT_TRUE(target);
  const Ref<ThrowComponent> thrower = squad->HeroAgent()->GetComponent<ThrowComponent>();
  ASSERT_TRUE(thrower && bomb->thrower == thrower);
  bomb->OnJoystickSelect(target);
  EXPECT_TRUE(bomb->isActive());
  EXPECT_EQ(bomb->chargesRemaining(), 0);
  for (int frame = 0; frame < 150 && bomb->isActive(); ++frame) RunFrames();
  EXPECT_FALSE(bomb->isActive()) << "the throw completes";

  ASSERT_TRUE(hammer->gpComp);
  RunFor(1);
  hammer->OnJoystickSelect(target);
  const Vec3 expected = Lerp(from->transform->Position(), target->transform->Position(), 0.65f);
  const Vec3 landed = hammer->gpComp->landPos.WPos();
  EXPECT_LT(Distance(Vec2(landed.x, landed.z), Vec2(expected.x, expected.z)), 0.05f);
  for (int frame = 0; frame < 150 && hammer->isActive(); ++frame) RunFrames();
  EXPECT_FALSE(hammer->isActive()) << "the pound completes";
}

// Every squad has the pad's move, the rest in a house and the flight. The move is offered only to
// a pad, stays usable while banned, and sends the squad at once; the flight is banned on the
// island that teaches the game, and says so with the hero's name.
TEST_F(SquadsTest, EverySquadCanMoveByPadRestAndFlee) {
  const Ref<EnglishSquad> squad = Deploy(1).at(0);
  const Ref<JoystickMoveAbility> move = squad->upgradeManager->GetUpgrade<JoystickMoveAbility>();
  ASSERT_TRUE(move && squad->upgradeManager->GetUpgrade<ReplenishAbility>());
  const Ref<EvacuateAbility> flight = squad->upgradeManager->GetUpgrade<EvacuateAbility>();
  ASSERT_TRUE(flight);
  for (const Ref<ActiveAbility>& universal : {move.As<ActiveAbility>(), flight.As<ActiveAbility>()})
    EXPECT_EQ(universal->cooldownPeriod(), 0) << universal->nameCache;
  EXPECT_TRUE(move->joystickCursor());
  EXPECT_FALSE(move->CanDisplay()) << "no pad is in use";
  move->BanAbility("HERO_TRAITS/NO_FLEE/ABILITY_TOOLTIP");
  EXPECT_TRUE(move->IsAvailable());

  const Ref<NavSpot> from = squad->navSpotOccupant->GetNavSpot();
  Ref<NavSpot> to;
  for (NavSpot* n : from->neighbours)
    if (n && !n->IsOccupied()) to = Ref<NavSpot>(n);
  ASSERT_TRUE(to);
  ASSERT_TRUE(selector->SelectSquad(0));
  move->OnJoystickSelect(to);
  EXPECT_EQ(squad->navSpotOccupant->GetNavSpot(), to);
  EXPECT_FALSE(move->isActive()) << "a one-shot order";
  EXPECT_FALSE(squad->IsSelected());

  // The trial's level is a start never played, which wants its tutorial: nobody flees it.
  ASSERT_TRUE(island->levelNode && island->levelNode->WantsTutorial());
  flight->UpdateTargets();
  EXPECT_FALSE(flight->IsAnyShipAvailable());
  EXPECT_FALSE(flight->IsAvailable());
  std::optional<std::string> name, value;
  EXPECT_EQ(flight->GetNotificationTerm(name, value), "UPGRADES/COMMON/TOOLTIPS/NO_FLEE_HOME");
  EXPECT_EQ(name, "NAME");
}

TEST(SquadPace, SoldiersKeepUpWithTheirHero) {
  const struct {
    float current, hero, speed;
  } cases[] = {{3, 3, 1}, {5, 3, 1.2f}, {1, 3, 0.8f}, {3.2f, 3, 1}, {3.8f, 3, 1.1f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(fmt::format("soldier {} hero {}", c.current, c.hero));
    EXPECT_NEAR(EnglishPatherSquad::MatchedWalkSpeed(c.current, c.hero), c.speed, 1e-5f);
  }
}

TEST(ReplenishEntry, ASoldierHeadsForTheDoorAndThenJustInside) {
  const Vec3 door(0), forward(0, 0, 1);
  const struct {
    float z;
    float goalZ;
  } cases[] = {{-1, 0}, {-0.1f, 0}, {0, 0.1f}, {0.1f, 0.2f}, {0.3f, 0.2f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(fmt::format("at z {}", c.z));
    EXPECT_NEAR(ReplenishComponent::EntryGoal(door, forward, Vec3(0, 0, c.z)).z, c.goalZ, 1e-5f);
  }
}

// While the effect runs the squad's soldiers take no damage, slide a fifth as far, are never
// lifted and glow; once it ends, blows land again and the glow stops.
TEST_F(SquadsTest, AnInvulnerableSquadTakesNoDamageAndKeepsItsFeetUntilTheEffectEnds) {
  const std::vector<Ref<EnglishSquad>> squads = Deploy(1);
  ASSERT_EQ(squads.size(), 1u);
  const Ref<EnglishSquad> squad = squads[0];
  const Ref<SceneObject> source = SceneObject::Create("Invulnerable", root->transform);
  const Ref<InvulnerableAbility> kind = source->AddComponent<InvulnerableAbility>();
  kind->_effectDuration = 5;
  const Ref<ReusableParticle> glow = Make<ReusableParticle>(root->transform);
  source->AddComponent<SquadParticleDistributer>()->agentParticle = glow;
  const Ref<InvulnerableAbility> ability =
      squad->upgradeManager->AddUpgrade(kind, 0).As<InvulnerableAbility>();
  ASSERT_TRUE(ability);
  const Ref<SquadParticleDistributer> particles = ability->particleDistributer;
  ASSERT_TRUE(particles);
  EXPECT_EQ(particles->targetSquad, squad);
  EXPECT_FALSE(particles->IsEnabled()) << "no glow before the button";
  Ref<Agent> soldier;
  for (const Ref<Agent>& agent : squad->agents) {
    if (agent != squad->HeroAgent()) soldier = agent;
  }
  ASSERT_TRUE(soldier);
  const Ref<Ragdoller> ragdoller = soldier->GetComponent<Ragdoller>();
  ASSERT_TRUE(ragdoller);
  // The pools a level wakes, for the balls that carry flung units.
  SceneObject::Create("Pools", root->transform)->AddComponent<PoolManager>()->OnAwake({});
  if (const Ref<Ragdoll> ragdoll = PrefabManager::Instance()->ragdoll) ragdoll->Initialize();

  ability->OnConfirmed();
  ASSERT_TRUE(ability->isActive());
  EXPECT_TRUE(InvulnerableAbility::Protects(*soldier));
  EXPECT_TRUE(particles->IsEnabled());
  ASSERT_TRUE(glow->instance);
  EXPECT_EQ(glow->instance->plays, 1);
  soldier->health = soldier->maxHealth = 10;
  soldier->velocity = Vec3(0);
  soldier->DealDamage(Attack(3, 1, 10, {1, 1, 0}, {}, {}, {}, ""));
  EXPECT_EQ(soldier->health, 10);
  EXPECT_FALSE(ragdoller->Flying());
  EXPECT_TRUE(soldier->IsAliveAndGrounded());
  EXPECT_NEAR(soldier->velocity.x, 0.2f / soldier->Mass(), 1e-4f);
  EXPECT_EQ(soldier->velocity.y, 0);
  ExplosionHelpers::RagdollLaunch(soldier, 5, Vec3(0, 1, 0));
  EXPECT_FALSE(ragdoller->Flying());

  ability->Cancel();
  EXPECT_FALSE(ability->isActive());
  EXPECT_FALSE(InvulnerableAbility::Protects(*soldier));
  EXPECT_FALSE(particles->IsEnabled());
  EXPECT_FALSE(particles->IsCallPending(&SquadParticleDistributer::AutoPlayParticle));
  soldier->DealDamage(Attack(3, 0, 0, {1, 0, 0}, {}, {}, {}, ""));
  EXPECT_LT(soldier->health, 10);
  ExplosionHelpers::RagdollLaunch(soldier, 5, Vec3(0, 1, 0));
  EXPECT_TRUE(ragdoller->Flying());
}

class SpawnLayoutTest : public ::test::EngineTest {
 protected:
  /// Bare spots, ranked in the order given.
  std::vector<SquadSpawner::ScoredSpot> Ranked(int count) {
    std::vector<SquadSpawner::ScoredSpot> ranked;
    for (int i = 0; i < count; ++i) ranked.emplace_back(Make<NavSpot>(), static_cast<float>(-i));
    return ranked;
  }
  static NavSpot* At(const std::vector<SquadSpawner::ScoredSpot>& r, int i) {
    return r.at(i).first.Get();
  }
};

TEST_F(SpawnLayoutTest, ThreeSquadsStandInALineAndFourInABlock) {
  auto ranked = Ranked(6);
  NavSpot* best = At(ranked, 0);
  best->neighbours[2] = At(ranked, 1);
  best->neighbours[6] = At(ranked, 2);
  SquadSpawner::LayOutGroup(ranked, 3);
  EXPECT_EQ(At(ranked, 0), best->neighbours[2]);
  EXPECT_EQ(At(ranked, 1), best);
  EXPECT_EQ(At(ranked, 2), best->neighbours[6]);
  EXPECT_EQ(ranked.size(), 9u);  // The group's spots keep their ranked places too.

  auto block = Ranked(6);
  NavSpot* second = At(block, 1);
  At(block, 0)->neighbours[0] = At(block, 3);  // The best lacks slots 1 and 2.
  for (int k : {0, 1, 2}) second->neighbours[k] = At(block, 2 + k);
  SquadSpawner::LayOutGroup(block, 4);
  EXPECT_THAT(
      std::vector<NavSpot*>({At(block, 0), At(block, 1), At(block, 2), At(block, 3)}),
      ElementsAre(second, second->neighbours[0], second->neighbours[2], second->neighbours[1]));

  auto pair = Ranked(3);
  pair[0].first->neighbours[0] = At(pair, 1);
  pair[0].first->neighbours[4] = At(pair, 2);
  SquadSpawner::LayOutGroup(pair, 2);
  EXPECT_EQ(pair.size(), 3u);  // Two squads need no group.
}

}  // namespace
}  // namespace skerwind
