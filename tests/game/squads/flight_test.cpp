/*
 * Drives squads and raiders' ships on an island grown from a fixed seed: landing, fleeing by ship,
 * resting in a house and previewing a path. SetUp builds the island, the unit loop, the pools and
 * the squad services, then plays the raid in before the updater's thread begins; TearDown stops
 * that thread before it wipes anything. Tests call an ability or a landing directly, then run
 * frames until a condition holds or a bound runs out. DeployOne and BeachEmptyShip can give null,
 * so their callers assert on the result first. The last test needs no island and sets a flight's
 * state by hand.
 */
#include <gmock/gmock.h>

#include <algorithm>

#include "engine/content/assets.h"
#include "engine/content/scenes.h"
#include "engine/core/clone.h"
#include "engine/core/time.h"
#include "engine/math/random.h"
#include "game/foundation/pools/pool_manager.h"
#include "game/foundation/pools/self_pooling_prefab.h"
#include "game/gameflow/island/island.h"
#include "game/gameflow/states/state.h"
#include "game/gameflow/village/house.h"
#include "game/heroes/abilities/evacuate_ability.h"
#include "game/heroes/abilities/replenish_ability.h"
#include "game/heroes/hero_definition.h"
#include "game/navigation/fields/tri_flow_behaviour.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "game/navigation/spots/nav_spot.h"
#include "game/navigation/spots/nav_spot_controller.h"
#include "game/navigation/spots/nav_spotter.h"
#include "game/render/effects/dust_particles.h"
#include "game/squads/core/faction.h"
#include "game/squads/player/english_pather.h"
#include "game/squads/player/english_pather_visualizer.h"
#include "game/squads/player/english_squad.h"
#include "game/squads/player/squad_level.h"
#include "game/squads/player/squad_selector.h"
#include "game/squads/player/squad_spawner.h"
#include "game/squads/player/squad_upgrade_manager.h"
#include "game/squads/raiders/pirate.h"
#include "game/squads/raiders/raid/landing.h"
#include "game/squads/raiders/raid/raid.h"
#include "game/squads/raiders/raid/raid_records.h"
#include "game/squads/raiders/viking_pather_squad.h"
#include "game/squads/replenish/replenish_component.h"
#include "game/squads/replenish/squad_replenish_location.h"
#include "game/units/agent.h"
#include "game/units/agent_updater.h"
#include "game/units/brain.h"
#include "game/units/standard.h"
#include "game/world/ships/longship.h"
#include "game/world/ships/squad_evacuation_location.h"
#include "lab/island_trial.h"
#include "support/counting_platform.h"
#include "support/engine_test.h"
#include "support/squad_services.h"

namespace skerwind {

/// Stands in for the level while squads deploy.
class FlightLevel : public Component, public ISquadLevel {
 public:
  REFLECT(FlightLevel, Component);

  void EnglishDeployBegin() override {}
  void EnglishDeployComplete() override { ++completed; }
  Ref<State> SquadSelectedState() override { return selected; }

  // Deployments finished so far. It is never set back to zero, so DeployOne's wait on it works
  // once in a test.
  int completed = 0;
  Ref<State> selected;
};
DECLARE(FlightLevel) {}

namespace {

/// An island with a raid of swordsmen's ships and the squad services, as a level holds them. The
/// tests below drive houses and ships the way the squads' abilities do.
class FlightTest : public ::test::EngineTest {
 protected:
  void SetUp() override {
    engine::Scenes::Load("Modules");
    trial = std::make_unique<lab::IslandTrial>(lab::IslandTrial::Level{.seed = 7,
                                                                       .size = {9, 2, 9},
                                                                       .minimumBeach = 6,
                                                                       .coinTarget = 9,
                                                                       .waves = 1,
                                                                       .bountyPerWave = 45,
                                                                       .enemies = {"Sword"}});
    trial->Run();
    island = trial->island();
    // The mesh is reached through one shared instance, which has to be this island's before agents
    // and squads start to move on it.
    NavigationMesh::SetInstance(island->navMesh());
    // Seeded again once the island is grown, so that the tests' own random draws start from the
    // same point however many the growing took.
    Random::Seed(7);
    root = SceneObject::Create("Level");
    updater = StartUnitLoop(root->transform, island);
    // The pools a level's manager would wake: arrows, torches and the balls that carry units.
    const Ref<PoolManager> pools =
        Instantiate(Assets::Template<SceneObject>("UnitPools"), root->transform)
            ->GetComponent<PoolManager>();
    // Done before the raid is played in and squads deploy, so that the pools are ready when units
    // first ask for something from them.
    pools->WakeAtOnce();
    level = root->AddComponent<FlightLevel>();
    const SquadServices services = StartSquadServices(root->transform, island, level->selected);
    spawner = services.spawner;
    selector = services.selector;
    // The routine does its work in Step, so the loop needs no body; the raid is fully in place
    // when it ends.
    for (Routine<GenInfo> play = island->raid->OnIslandPlay(island); play.Step();) {
    }
    // Begun last, when the island, the raid and the services that agents depend on are all set up.
    updater->BeginThread();
  }

  void TearDown() override {
    // The thread must stop first, since everything below takes apart what the unit loop works on.
    updater->EndThread();
    for (Routine<GenInfo> wipe = island->raid->OnIslandWipe(island); wipe.Step();) {
    }
    spawner->OnWipe(island);
    selector->OnWipe(island);
    // Both sides are wiped while the island still refers to them; the references are dropped only
    // afterwards, and before the level's objects are destroyed.
    for (const Ref<Faction>& side : {island->english, island->vikings}) {
      side->presenceObj->OnIslandWipe();
      side->OnIslandWipe({}).Finish();
    }
    island->english = island->vikings = {};
    Destroy(root);
    // Frames are run between destroying the level and freeing the trial, so that the objects are
    // gone before the island under them is.
    RunFrames();
    trial.reset();
  }

  Ref<EnglishSquad> DeployOne() {
    spawner->SpawnEnglishSquads({std::make_shared<HeroDefinition>(0)});
    // Waits for the level to be told that the deployment is complete, and gives up after 900
    // rounds so that a stuck deployment fails the test and does not hang it.
    for (int frame = 0; frame < 900 && level->completed == 0; ++frame) RunFrames();
    const std::vector<Ref<EnglishSquad>> squads = selector->Squads();
    // With no squad deployed the result is null, which the callers catch with an assertion.
    return squads.empty() ? Ref<EnglishSquad>() : squads.front();
  }

  /// The first ship of the raid, its crew taken off, sailed in until it rests on the beach.
  Ref<Longship> BeachEmptyShip() {
    const Ref<Landing> landing = island->raid->GetFirstLanding();
    if (!landing || !landing->spawnedShip) return {};
    const Ref<Longship> ship = landing->spawnedShip;
    // Goes through a copy, because RemoveAgent takes raiders out of the very list being read.
    for (const Ref<Agent>& raider : std::vector(ship->agents)) {
      ship->RemoveAgent(raider);
      Destroy(raider->sceneObject);
    }
    landing->Launch();
    // Puts the ship near the end of its course, so that the wait below covers only the last of the
    // approach.
    ship->interpolator = 0.98f;
    for (int frame = 0; frame < 300 && !ship->landed; ++frame) RunFrames();
    // The ship is returned even when the wait ran out, so a caller that needs it beached must
    // check landed.
    return ship;
  }

  std::unique_ptr<lab::IslandTrial> trial;
  Ref<Island> island;
  Ref<SceneObject> root;
  Ref<AgentUpdater> updater;
  Ref<FlightLevel> level;
  Ref<SquadSpawner> spawner;
  Ref<SquadSelector> selector;
};

TEST_F(FlightTest, AnEmptyShipThatReachesTheBeachRestsThereAndTurnsBackTheTide) {
  // Made before the ship comes in, so that it is there to record what the landing unlocks.
  const Ref<CountingPlatform> platform = Make<CountingPlatform>();
  const Ref<Longship> ship = BeachEmptyShip();
  ASSERT_TRUE(ship);
  ASSERT_TRUE(ship->landed);
  EXPECT_FALSE(ship->IsEnabled()) << "nobody aboard: its update stops with the landing";
  EXPECT_THAT(platform->unlocked, testing::ElementsAre("ACHIEVEMENT_TURN_BACK_THE_TIDE"));
}

TEST_F(FlightTest, ACrewHoldsStillAtSeaAndStepsOffOnceItsShipIsBeached) {
  const Ref<CountingPlatform> platform = Make<CountingPlatform>();
  ASSERT_FALSE(island->raid->waves.empty());
  ASSERT_FALSE(island->raid->waves[0]->shipGroups.empty());
  const Ref<ShipGroup> group = island->raid->waves[0]->shipGroups[0];
  std::vector<Ref<Longship>> ships;
  // Gathered before the launch, because the ships' own lists empty as the raiders step off, and
  // the crew is looked at again ashore.
  std::vector<Ref<Agent>> crew;
  for (const Ref<Landing>& landing : group->landings) {
    ASSERT_TRUE(landing->spawnedShip);
    ships.push_back(landing->spawnedShip);
    crew.insert(crew.end(), landing->spawnedShip->agents.begin(),
                landing->spawnedShip->agents.end());
  }
  ASSERT_FALSE(crew.empty());
  for (const Ref<Agent>& raider : crew) {
    const Ref<Pirate> pirate = raider->GetComponent<Pirate>();
    ASSERT_TRUE(pirate);
    // Both start away from zero, so the zero distance expected below can only have been written by
    // SampleOrder.
    Vec3 dir(1);
    float dist = 1;
    pirate->SampleOrder(raider->navPos, dir, dist);
    EXPECT_EQ(dist, 0);
    // Puts the raider at its order by hand, which leaves being at sea as the reason for MaybeAct
    // to refuse.
    raider->orderDist = 0;
    EXPECT_FALSE(pirate->MaybeAct(*raider->brain)) << "at its order, but still at sea";
  }
  // Inactive objects are searched too, so the pather is found whether or not it is switched on
  // while the crew is at sea.
  const Ref<VikingPatherSquad> pather =
      group->squad()->GetComponentInChildren<VikingPatherSquad>(Inactive::Include);
  ASSERT_TRUE(pather);
  // The whole group is launched before any frame runs, each ship near its beach, so that they land
  // at about the same time.
  for (const Ref<Landing>& landing : group->landings) {
    landing->Launch();
    landing->spawnedShip->interpolator = 0.98f;
  }
  const auto anyAboard = [&] {
    return std::ranges::any_of(ships, [](const auto& ship) { return ship->hasAnyVikings(); });
  };
  // Ends as soon as every ship is empty, or after 900 rounds, in which case the checks below fail.
  for (int frame = 0; frame < 30 * 30 && anyAboard(); ++frame) RunFrames();
  for (const Ref<Longship>& ship : ships) {
    EXPECT_TRUE(ship->landed);
    EXPECT_FALSE(ship->hasAnyVikings());
    EXPECT_FALSE(ship->IsEnabled()) << "the last to step off lets the ship rest";
  }
  for (const Ref<Agent>& raider : crew) {
    // A raider may have died or been destroyed since the list was made; the survivors must all
    // stand on the main part of the mesh.
    if (raider && !raider->IsDead()) EXPECT_TRUE(raider->navPos.OnMain());
  }
  // The counterpart of the empty ship above: a beached ship earns the achievement there, but not
  // here, where it brought a crew.
  EXPECT_TRUE(platform->unlocked.empty()) << "their crews came ashore";
  // Ashore, their squad picks a standing house to burn.
  RunFor(1);
  EXPECT_EQ(pather->state(), VikingPatherSquad::State::HouseBurning);
  ASSERT_TRUE(pather->house);
  EXPECT_FALSE(pather->house->Destroyed());
}

TEST_F(FlightTest, ASquadBoardsABeachedShipAndSailsAwayAsItsFlightWouldHaveIt) {
  const Ref<EnglishSquad> squad = DeployOne();
  ASSERT_TRUE(squad);
  // Every squad of the player's can flee.
  const Ref<EvacuateAbility> flight = squad->upgradeManager->GetUpgrade<EvacuateAbility>();
  ASSERT_TRUE(flight);
  EXPECT_EQ(squad->Evacuation(), EvacuationState::None);
  const Ref<Longship> ship = BeachEmptyShip();
  ASSERT_TRUE(ship && ship->landed);
  const Ref<SquadEvacuationLocation> evacuation = ship->evacuationLocation;
  // Setup is called here directly, before the location is asked whether it is available.
  evacuation->Setup();
  ASSERT_TRUE(evacuation->IsAvailable(0));
  // A step inland from the landing point, in plain sight of it, the way is the straight one.
  NavPos near = evacuation->entryNavPos();
  near.MoveTo(near.Pos() - ship->landing()->dir);
  // The straight way needs both things: a walk shorter than kStraightWalk by the distance field,
  // and a clear cast over the mesh. Only then must GetDistanceFrom match the plain distance
  // between the two points.
  ASSERT_LT(evacuation->distanceField()->SampleDistance(near),
            SquadEvacuationLocation::kStraightWalk);
  ASSERT_TRUE(near.TriCast(evacuation->entryNavPos()));
  EXPECT_NEAR(evacuation->GetDistanceFrom(near),
              Distance(near.WPos(), evacuation->entryNavPos().WPos()), 1e-4f);

  // The choice of ship: the squad walks there, and its flight is only asked for.
  flight->SelectLocation(evacuation);
  EXPECT_TRUE(flight->isActive());
  EXPECT_EQ(evacuation->squad, squad);
  EXPECT_EQ(squad->Evacuation(), EvacuationState::Requested);
  EXPECT_FALSE(squad->Fleeing());
  EXPECT_TRUE(squad->Selectable()) << "a flight only asked for can still be given other orders";
  // The ship's location leads back to the squad bound for it, so that the squad can still be
  // picked through the ship.
  EXPECT_EQ(evacuation->GetSelectableSquad(), squad.Get());

  // Those who reach the landing point step onto the deck; the ship sails once the hero is aboard
  // and the others are too, or a few seconds after him.
  const Ref<Agent> hero = squad->HeroAgent();
  // Bounded at 1800 rounds; should the ship still be waiting then, the assertion tells how many
  // got aboard.
  for (int frame = 0; frame < 60 * 30 && !evacuation->HasDeparted(); ++frame) RunFrames();
  ASSERT_TRUE(evacuation->HasDeparted()) << evacuation->agentCount() << " aboard";
  EXPECT_TRUE(evacuation->Contains(hero));
  EXPECT_EQ(squad->Evacuation(), EvacuationState::Departed);
  EXPECT_TRUE(squad->Fleeing());
  EXPECT_FALSE(squad->Selectable());

  // Out at sea the flight is sure, and once the ship is gone, so is the squad.
  for (int frame = 0; frame < 120 * 30 && ship->sceneObject->IsActiveSelf(); ++frame) RunFrames();
  // The ship going inactive is what marks the end of the voyage, and the flight must be completed
  // by then.
  EXPECT_FALSE(ship->sceneObject->IsActiveSelf());
  EXPECT_EQ(squad->Evacuation(), EvacuationState::Completed);
  // Those aboard are not destroyed with the ship's departure: they still exist, but no longer take
  // part in navigation.
  for (const Ref<Agent>& agent : evacuation->agentsOnBoard) {
    ASSERT_TRUE(agent);
    EXPECT_FALSE(agent->navigationState->IsActive());
  }
}

TEST_F(FlightTest, AWoundedSquadSentIntoAHouseComesOutWholeAsItsRestWouldHaveIt) {
  const Ref<EnglishSquad> squad = DeployOne();
  ASSERT_TRUE(squad);
  ASSERT_EQ(squad->livingAgents.size(), 9u);
  // A killed agent leaves livingAgents at once, so back() is another soldier each time: 9 - 3 = 6.
  for (int k = 0; k < 3; ++k) squad->livingAgents.back()->KillImmediate();
  RunFrames(3);
  ASSERT_EQ(squad->livingAgents.size(), 6u);
  const auto houses = island->GetComponentsInChildren<SquadReplenishLocation>(Inactive::Include);
  const auto free = std::ranges::find_if(houses, [](const auto& h) { return h->Available(); });
  ASSERT_NE(free, houses.end());
  const Ref<SquadReplenishLocation> house = *free;

  // The choice of house: the squad walks to the door, and each soldier who reaches his place
  // there goes in, one at most every 0.2 s. The rest ends as the house sends the squad out.
  const Ref<ReplenishAbility> rest = squad->upgradeManager->GetUpgrade<ReplenishAbility>();
  ASSERT_TRUE(rest);
  // Sets the gap between two soldiers going in, which the times gathered below are measured
  // against.
  rest->replenishTime = 0.2f;
  bool exiting = false;
  // Listens before the order is given, so that the exit cannot be missed.
  house->onSquadBeginExit.Add(house, [&] { exiting = true; });
  rest->SelectLocation(house);
  EXPECT_TRUE(rest->isActive());
  EXPECT_EQ(rest->location, house);
  // Soldiers are sent in one at a time: each waits 0.2 s of game time after the last.
  std::vector<float> sent;
  // The timer takes a new value with each soldier sent in, so a change in it is how the loop below
  // notices one.
  float lastTimer = rest->timer;
  for (int frame = 0; frame < 60 * 30 && !exiting; ++frame) {
    RunFrames();
    // The assignment inside the call both records the new time and makes it the one to compare
    // with next.
    if (rest->timer != lastTimer) sent.push_back(lastTimer = rest->timer);
  }
  EXPECT_EQ(sent.size(), 6u);
  // The small slack allows for rounding in the subtraction of two float times.
  for (size_t i = 1; i < sent.size(); ++i) EXPECT_GE(sent[i] - sent[i - 1], 0.2f - 1e-4f);
  EXPECT_FALSE(rest->isActive());
  EXPECT_FALSE(rest->location);
  ASSERT_TRUE(exiting);
  // Six went in and nine are counted once the exit begins, so the three dead have been replaced
  // inside the house.
  EXPECT_EQ(squad->livingAgents.size(), 9u);
  // Out they come, one by one, and the house is free again.
  for (int frame = 0; frame < 10 * 30 && house->Occupied(); ++frame) RunFrames();
  EXPECT_FALSE(house->Occupied());
  EXPECT_EQ(house->NumContainedAgents(), 0);
  EXPECT_TRUE(squad->Selectable());
}

// The level ends while the squad is still on its way to the door: it goes back to the free spot
// nearest its hero, never to one that another squad holds.
TEST_F(FlightTest, ASquadCaughtOutsideAtTheLevelsEndTakesTheNearestFreeSpot) {
  const Ref<EnglishSquad> squad = DeployOne();
  ASSERT_TRUE(squad);
  const auto houses = island->GetComponentsInChildren<SquadReplenishLocation>(Inactive::Include);
  const auto free = std::ranges::find_if(houses, [](const auto& h) { return h->Available(); });
  ASSERT_NE(free, houses.end());
  const Ref<ReplenishAbility> rest = squad->upgradeManager->GetUpgrade<ReplenishAbility>();
  ASSERT_TRUE(rest);
  rest->SelectLocation(*free);
  // Long enough for the squad to give up its spot and set out, but not to reach the door.
  RunFrames(3);
  const Ref<NavSpotController> spots = squad->navSpotOccupant;
  ASSERT_FALSE(spots->navSpot) << "a squad bound for a house holds no spot";
  const Ref<Agent> hero = squad->HeroAgent();
  // Another squad holds the spot the hero stands by.
  const Ref<NavSpot> held = squad->GetHeroNavSpot();
  ASSERT_TRUE(held);
  const Ref<SceneObject> other = SceneObject::Create("OtherSquad", root->transform);
  // Only the spot is told of the other squad, which is enough for it to count as taken.
  held->occupant = other->AddComponent<NavSpotController>();

  // Called directly, so the return to a spot is checked at once, with no frames run in between.
  rest->LevelEnded(0);
  const Ref<NavSpot> back = spots->navSpot;
  ASSERT_TRUE(back);
  EXPECT_NE(back, held);
  EXPECT_EQ(held->occupant.Get(), other->GetComponent<NavSpotController>().Get());
  EXPECT_EQ(back->occupant.Get(), spots.Get());
  // Proves the choice by exhaustion: no other free spot may be nearer the hero than the one taken.
  // Squared distances give the same order as plain ones, and taken spots do not compete.
  for (NavSpot* spot : island->navSpotter->navSpots) {
    if (spot == back.Get() || spot->IsOccupied()) continue;
    EXPECT_LE(SqrDistance(back->vert->pos, hero->navPos.Pos()),
              SqrDistance(spot->vert->pos, hero->navPos.Pos()));
  }
  // Undone by hand, since the other squad is destroyed with the level while the spot belongs to
  // the island.
  held->occupant = {};
}

TEST_F(FlightTest, APathPreviewDotsTheWayEveryFifthOfAUnitAndNothingForATargetAtHand) {
  const std::vector<NavSpot*>& spots = island->navSpotter->navSpots;
  ASSERT_GE(spots.size(), 2u);
  const NavSpot& target = *spots.front();
  EXPECT_TRUE(EnglishPatherVisualizer::TracePath(target, target.navPos).empty());
  // From the spot furthest away: a dot every 0.2 along the way, each nearer the end.
  const auto far = std::ranges::max_element(
      spots, {}, [&](const NavSpot* spot) { return target.GetDistanceFrom(spot->navPos); });
  const float way = target.GetDistanceFrom((*far)->navPos);
  // A way this long leaves room for a good number of dots, so the checks on spacing below have
  // something to work on.
  ASSERT_GT(way, 2);
  const std::vector<EnglishPatherVisualizer::Dot> dots =
      EnglishPatherVisualizer::TracePath(target, (*far)->navPos);
  ASSERT_GT(dots.size(), 2u);
  // At a step of 0.2, a way of 2.5 allows 12 whole steps and one dot more, 13 at most.
  EXPECT_LE(dots.size(), static_cast<size_t>(way / EnglishPatherVisualizer::kStep) + 1);
  EXPECT_LT(dots.back().distLeft, dots.front().distLeft - 1);
  for (size_t k = 1; k < dots.size(); ++k) {
    // The step is measured along the way, so where the way bends, two dots lie closer together in
    // a straight line; they must never lie further apart.
    EXPECT_LE(Distance(dots[k].centre, dots[k - 1].centre), EnglishPatherVisualizer::kStep + 1e-3f);
  }
  // The trail has to come within one unit of the target, and not break off halfway.
  EXPECT_LT(dots.back().distLeft, 1);
}

TEST_F(FlightTest, APathPreviewShowsTheWayAheadFadesAtItsEndAndLetsGoOfItsSpotAtDeath) {
  const Ref<EnglishSquad> squad = DeployOne();
  ASSERT_TRUE(squad);
  const Ref<EnglishPatherVisualizer> preview = squad->GetComponent<EnglishPatherVisualizer>();
  ASSERT_TRUE(preview);
  ASSERT_FALSE(EnglishSquad::Selected());
  // At its spot, with no squad chosen, nothing shows.
  RunFor(2);
  EXPECT_LT(preview->alpha.x, 0.01f);
  EXPECT_LT(preview->alpha.y, 0.01f);
  // Sent far off, the way shows whatever is chosen.
  const std::vector<NavSpot*>& spots = island->navSpotter->navSpots;
  const NavPos from = squad->HeroAgent()->navPos;
  NavSpot* far = nullptr;
  // Looks for the free spot with the longest walk from the hero; taken ones are passed over
  // because the squad is to be sent there.
  for (NavSpot* spot : spots) {
    if (!spot->IsOccupied() && (!far || spot->GetDistanceFrom(from) > far->GetDistanceFrom(from)))
      far = spot;
  }
  ASSERT_TRUE(far);
  ASSERT_GT(far->GetDistanceFrom(from), 4);
  ASSERT_TRUE(squad->navSpotOccupant->SetNavSpot(Ref<NavSpot>(far), true));
  RunFor(0.6f);
  EXPECT_NEAR(preview->alpha.x, 1, 0.02f);
  EXPECT_NEAR(preview->alpha.y, 0.2f, 0.01f);
  EXPECT_TRUE(preview->path->IsActiveSelf());
  EXPECT_TRUE(preview->pathEnd->IsActiveSelf());
  EXPECT_TRUE(preview->navSpot.Get() == far);
  // The squad's death takes the tint off its spot at once.
  for (const Ref<Agent>& agent : std::vector(squad->livingAgents)) agent->KillImmediate();
  // No frame is run after the deaths, so the preview must let go as part of the squad's dying and
  // not in a later update.
  EXPECT_FALSE(preview->navSpot);
  // False means that the spot had no highlight of this preview's left to remove.
  EXPECT_FALSE(far->RemoveHighlight(preview.Get()));
}

// Each order writes the whole trail: a short way after a long one leaves none of the long one's
// dots behind in the padding.
TEST_F(FlightTest, APathPreviewsMeshHoldsOnlyTheLatestWay) {
  const Ref<EnglishSquad> squad = DeployOne();
  ASSERT_TRUE(squad);
  const Ref<EnglishPatherVisualizer> preview = squad->GetComponent<EnglishPatherVisualizer>();
  ASSERT_TRUE(preview && preview->pathMf && preview->pathMf->mesh);
  // A reference to the preview's own mesh, so each order given below shows through it.
  const Mesh& mesh = *preview->pathMf->mesh;
  const NavPos from = squad->HeroAgent()->navPos;
  NavSpot* near = nullptr;
  NavSpot* far = nullptr;
  for (NavSpot* spot : island->navSpotter->navSpots) {
    const float way = spot->GetDistanceFrom(from);
    // The near spot must be more than one unit away, because a target at hand gets no dots and
    // would leave nothing to compare.
    if (way > 1 && (!near || way < near->GetDistanceFrom(from))) near = spot;
    if (!far || way > far->GetDistanceFrom(from)) far = spot;
  }
  ASSERT_TRUE(near && far);
  // Two units more of way are about ten more dots, enough to show if any were left behind.
  ASSERT_GT(far->GetDistanceFrom(from), near->GetDistanceFrom(from) + 2);
  // The tuple holds copies, so a way once kept does not change when the mesh is written again.
  const auto written = [&] { return std::tuple(mesh.Vertices(), mesh.Uvs(0), mesh.Uvs(1)); };
  // Padding vertices lie at the origin, so those anywhere else belong to dots.
  const auto dotted = [&] {
    return std::ranges::count_if(mesh.Vertices(), [](Vec3 v) { return v != Vec3(0); });
  };
  preview->OnNewTarget(Ref<NavSpot>(near), true);
  const auto shortWay = written();
  const auto shortDots = dotted();
  EXPECT_GT(shortDots, 0);
  preview->OnNewTarget(Ref<NavSpot>(far), true);
  EXPECT_GT(dotted(), shortDots);
  preview->OnNewTarget(Ref<NavSpot>(near), true);
  // Near, far, near again: the third writing must match the first in positions and both sets of
  // coordinates, which any dot left over from the far way would spoil.
  EXPECT_TRUE(written() == shortWay);
  preview->OnNewTarget(Ref<NavSpot>(far), false);
  EXPECT_EQ(dotted(), 0);
  // Clearing the trail empties the dots but keeps the number of vertices, the unused ones staying
  // as padding.
  EXPECT_EQ(mesh.Vertices().size(), std::get<0>(shortWay).size());
}

TEST_F(FlightTest, AHeroArrivesInAPuffOfDust) {
  const Ref<EnglishSquad> squad = DeployOne();
  ASSERT_TRUE(squad);
  // Made after the squad has deployed, so that the hero spawned below is the one whose dust is
  // counted.
  const Ref<DustParticles> dust = Make<DustParticles>(root->transform);
  dust->OnAwake({});
  const int before = dust->Index();
  const Ref<Agent> hero = squad->SpawnHero(squad->navPos);
  ASSERT_TRUE(hero);
  EXPECT_EQ(dust->Index(), before + 1);
  // Index gives the slot to be filled next, so the puff just made lies at the value read before
  // the spawn.
  EXPECT_GT(dust->TangentOf(DustParticles::GetVertIndexFromIndex(before)).y, 0) << "it rises";
}

using Fleeing = ::test::EngineTest;

/// The evacuation's progress, as the squad reads it.
TEST_F(Fleeing, OnlyAFlightUnderWayCountsAndTheSquadReportsItsStage) {
  using S = EvacuateAbility::State;
  // A flight only asked for is reported but does not count as fleeing; from the departure on, both
  // hold.
  const struct {
    S state;
    bool fleeing;
    EvacuationState reported;
  } cases[] = {{S::None, false, EvacuationState::None},
               {S::Requested, false, EvacuationState::Requested},
               {S::Departed, true, EvacuationState::Departed},
               {S::Confirmed, true, EvacuationState::Confirmed},
               {S::Completed, true, EvacuationState::Completed}};
  const Ref<EnglishSquad> squad = Make<EnglishSquad>();
  EXPECT_EQ(squad->Evacuation(), EvacuationState::None) << "without an upgrade manager";
  squad->upgradeManager = Make<SquadUpgradeManager>(squad->transform);
  EXPECT_EQ(squad->Evacuation(), EvacuationState::None) << "without a flight";
  EXPECT_FALSE(squad->Fleeing());
  const Ref<EvacuateAbility> flight =
      squad->upgradeManager->sceneObject->AddComponent<EvacuateAbility>();
  // The squad finds its flight through the manager's list, so adding the component alone would not
  // be enough.
  squad->upgradeManager->upgrades.push_back(flight);
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    // One flight is taken through every state by hand, so the squad must read the state afresh
    // each time it is asked.
    flight->state = c.state;
    EXPECT_EQ(flight->IsFleeing(), c.fleeing);
    EXPECT_EQ(squad->Fleeing(), c.fleeing);
    EXPECT_EQ(squad->Evacuation(), c.reported);
  }
}

}  // namespace
}  // namespace skerwind
