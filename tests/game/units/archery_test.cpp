#include <gmock/gmock.h>

#include "engine/content/assets.h"
#include "engine/core/clone.h"
#include "engine/core/lifetime.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "game/foundation/scene/layer_master.h"
#include "game/foundation/states/agent_state.h"
#include "game/squads/player/english_squad.h"
#include "game/squads/raiders/pirate.h"
#include "game/squads/raiders/raid/landing.h"
#include "game/units/ranged/archery.h"
#include "game/units/ranged/axe_throwing.h"
#include "game/units/ranged/heavy_arrow.h"
#include "game/units/ranged/line_of_sight.h"
#include "game/units/ranged/shootable.h"
#include "game/units/ranged/trajectory_utility.h"
#include "game/units/standard.h"
#include "game/units/stun.h"
#include "game/units/swordsman.h"
#include "game/world/ships/longship.h"
#include "unit_fixtures.h"

namespace skerwind::test {
namespace {

/// A field with the shooters' pools ready. Each test may shrink a pool to see it run dry.
class ArcheryTest : public UnitTest {
 protected:
  void SetUp() override {
    MakeField(10, 4);
    for (const char* name : {"Arrow", "ThrowingAxe", "TankArcherArrow"}) {
      const Ref<Shootable> pool = Assets::Template<Shootable>(name);
      saved.push_back({pool, pool->initialPoolSize, pool->canGrow});
      pools.push_back(pool);
    }
  }
  void Ready() {
    for (const Ref<Shootable>& pool : pools) pool->Initialize();
  }
  void TearDown() override {
    UnitTest::TearDown();
    for (const Saved& s : saved) {
      s.pool->Clear();
      s.pool->initialPoolSize = s.size;
      s.pool->canGrow = s.grow;
    }
  }
  /// Leaves a pool of one, already taken.
  void Exhaust(const std::string& name) {
    const Ref<Shootable> pool = Assets::Template<Shootable>(name);
    pool->Clear();
    pool->initialPoolSize = 1;
    pool->canGrow = false;
    pool->Initialize();
    ASSERT_TRUE(pool->GetInstance<Shootable>());
    ASSERT_FALSE(pool->GetInstance<Shootable>());
  }
  Ref<Agent> One(const Ref<Faction>& side, const std::string& kind, Vec3 at) {
    return MakeSquad(side, kind, 1, at)->agents.front();
  }
  static Ref<SceneObject> Box(const LayerMaster::LayerRef& layer, Vec3 at, Vec3 size) {
    const Ref<SceneObject> box = SceneObject::Create(std::string(layer.Name()));
    box->layer = layer.Id();
    box->transform->SetPosition(at);
    box->AddComponent<BoxCollider>()->SetSize(size);
    return box;
  }
  struct Facing {
    Ref<Agent> archer;
    Ref<Agent> target;
    Ref<LineOfSight> sight;
  };
  /// An archer and a swordsman three metres apart on open ground, a frame after they came.
  Facing Duel() {
    Ready();
    const Ref<Agent> archer = One(english, "EnglishArcher", {2, 0, 2});
    const Ref<Agent> target = One(vikings, "Sword", {5, 0, 2});
    RunFrames();
    return {archer, target, archer->GetComponent<LineOfSight>()};
  }
  /// Raiders that stand where they are, as targets do.
  static void Rooted(const Ref<Squad>& squad) {
    for (const Ref<Agent>& agent : squad->agents) agent->maxSpeed = 0;
  }

  struct Saved {
    Ref<Shootable> pool;
    int size;
    bool grow;
  };
  std::vector<Saved> saved;
  std::vector<Ref<Shootable>> pools;
};

TEST_F(ArcheryTest, ArchersShootInVolleysAndWoundAtRange) {
  Ready();
  const Ref<Squad> archers = MakeSquad(english, "EnglishArcher", 3, {1, 0, 2});
  const Ref<Squad> raiders = MakeSquad(vikings, "Sword", 3, {5, 0, 2});
  Rooted(raiders);
  std::vector<float> releases;
  bool woundedFromAfar = false;
  for (int frame = 0; frame < 120; ++frame) {
    RunFrames();
    for (const Ref<Agent>& archer : archers->agents) {
      const Ref<Archery> brain = archer->brain.As<Archery>();
      ASSERT_TRUE(brain);
      if (brain->coolDownTime > Time::Now() && brain->ready->IsActive() &&
          std::ranges::find(releases, brain->coolDownTime) == releases.end())
        releases.push_back(brain->coolDownTime);
    }
    for (const Ref<Agent>& raider : raiders->agents) {
      if (raider && raider->health < raider->maxHealth && raider->enemyDist > 2)
        woundedFromAfar = true;
    }
  }
  EXPECT_GE(releases.size(), 3u);
  EXPECT_TRUE(woundedFromAfar);
  // The archers of one squad stood within reach of each other and loosed as one.
  const Ref<ArcherSquadCoordinator> coordinator =
      archers->GetSquadCoordinator<ArcherSquadCoordinator>();
  EXPECT_EQ(coordinator->archers.size(), 3u);
}

// Open archers shoot past the cliffs of the modules and are stopped by houses and blockers; one
// standing in low cover (a house's yard) is stopped only by the modules. The target's cover
// decides the same for the falling leg.
TEST_F(ArcheryTest, CoverDecidesWhichWallsStopAShot) {
  const auto [archer, target, sight] = Duel();
  const LayerMaster::LayerRef blocker("ArrowBlocker");
  const struct {
    const LayerMaster::LayerRef* wall;
    bool covered;
    bool seen;
    bool byTarget = false;
  } cases[] = {{&blocker, false, false},
               {&LayerMaster::moduleLayer, false, true},
               {&LayerMaster::moduleLayer, true, false},
               {&blocker, true, true},
               {&blocker, false, false, true},
               {&LayerMaster::moduleLayer, false, true, true},
               {&LayerMaster::moduleLayer, true, false, true},
               {&blocker, true, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(fmt::format("{} {} {}", c.wall->Name(), c.covered ? "covered" : "open",
                             c.byTarget ? "by the target" : "by the archer"));
    // A wall on one side of the arc's top, higher than any arc, and the cover on the same side.
    const Ref<Agent> covered = c.byTarget ? target : archer;
    const Ref<SceneObject> wall = Box(*c.wall, {c.byTarget ? 4.4f : 2.6f, 0, 2}, {0.2f, 20, 4});
    Ref<SceneObject> yard;
    if (c.covered) yard = Box(LayerMaster::houseLayer, covered->WChestPos(), {0.3f, 0.3f, 0.3f});
    EXPECT_EQ(static_cast<bool>(sight->GetSight(target).agent), c.seen);
    DestroyNow(wall);
    if (yard) DestroyNow(yard);
  }
}

// A shooter's held target is tested once a step: kept while in sight, and behind a wall dropped
// for the best of the list, which that test has emptied; with none held, the best is taken.
TEST_F(ArcheryTest, AHeldTargetIsKeptWhileInSightAndDroppedBehindAWall) {
  const auto [archer, target, sight] = Duel();
  EXPECT_EQ(sight->Retarget({target}).agent, target);
  EXPECT_TRUE(sight->GetTreatValid(target));
  const Ref<SceneObject> wall =
      Box(LayerMaster::LayerRef("ArrowBlocker"), {2.6f, 0, 2}, {0.2f, 20, 4});
  EXPECT_FALSE(sight->Retarget({target}).agent);
  EXPECT_FALSE(sight->GetTreatValid(target));
  DestroyNow(wall);
  EXPECT_FALSE(sight->Retarget({}).agent);
  sight->InSight(target);
  EXPECT_EQ(sight->Retarget({}).agent, target);
}

// The sight test's legs meet at the top of the arc that a shot really flies. Worked by hand for a
// 0.02 s step without drag: the upward speed 5 - 0.196 n is last above zero at n = 25, where the
// height is 0.02 (125 - 0.196 * 325) = 1.226 and the reach 0.02 * 25 * 3 = 1.5.
TEST(LineOfSightApex, TheLegsMeetAtTheTopOfTheFlownArc) {
  const struct {
    Vec2 velocity;  // along the shot, up
    float drag;
    float startOffset;
    Vec3 apex;
  } cases[] = {{{3, 5}, 0, 0, {1.5f, 1.226f, 0}},
               // Offset 0.5 along (3, 5) / sqrt(34) starts the flight at (0.2572, 0.4287).
               {{3, 5}, 0, 0.5f, {1.7572f, 1.6547f, 0}},
               // A shot launched level or downward has its top where it starts.
               {{4, 0}, 0, 0, {0, 0, 0}},
               {{4, -1}, 0.5f, 0, {0, 0, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(fmt::format("({}, {}) drag {} offset {}", c.velocity.x, c.velocity.y, c.drag,
                             c.startOffset));
    Attributes attributes(c.velocity);
    attributes.impactTime = 3;
    const TrajectorySample sample({1, 0}, attributes);
    ProjectileSettings settings;
    settings.drag = c.drag;
    settings.startOffset = c.startOffset;
    const Vec3 apex = LineOfSight::FlownApex(sample, settings);
    EXPECT_NEAR(apex.x, c.apex.x, 1e-3f);
    EXPECT_NEAR(apex.y, c.apex.y, 1e-3f);
    EXPECT_NEAR(apex.z, c.apex.z, 1e-3f);
  }
}

// Archers on the march shoot once they are level with their banner, not ahead of it.
TEST_F(ArcheryTest, ArchersOnTheMarchWaitTillTheyAreLevelWithTheBanner) {
  Ready();
  const Ref<Squad> archers = MakeSquad(english, "EnglishArcher", 2, {1, 0, 2});
  Rooted(MakeSquad(vikings, "Sword", 1, {5, 0, 2}));
  const Ref<Agent> archer = archers->agents[0], bearer = archers->agents[1];
  const Ref<LineOfSight> sight = archer->GetComponent<LineOfSight>();
  for (int i = 0; i < 60 && !sight->target(); ++i) RunFrames();
  ASSERT_TRUE(sight->target());
  const Ref<EnglishSquad> squad = Make<EnglishSquad>();
  squad->standard = bearer->sceneObject->AddComponent<Standard>();
  archer->squad = squad;
  const Ref<Archery> brain = archer->brain.As<Archery>();
  brain->coolDownTime = 0;
  archer->enemyDist = 4;
  bearer->orderDist = 1;
  archer->orderDist = 2;
  EXPECT_FALSE(brain->MaybeStartShooting());
  archer->orderDist = 0.9f;
  EXPECT_TRUE(brain->MaybeStartShooting());
  archer->squad = archers;
}

TEST_F(ArcheryTest, AnArcherWithoutArrowsToTakeLoosesNothing) {
  Ready();
  const Ref<Agent> archer = One(english, "EnglishArcher", {1, 0, 2});
  Rooted(MakeSquad(vikings, "Sword", 1, {4, 0, 2}));
  RunFrames();
  Exhaust("Arrow");
  const Ref<Archery> brain = archer->brain.As<Archery>();
  EXPECT_FALSE(brain->Shoot(Vec3(0, 2, 3), brain->trajectoryCalculator->settings));
  // Drawing, aiming and releasing with an empty quiver goes round and round without harm.
  RunFor(5);
  EXPECT_FALSE(brain->shootable);
  EXPECT_TRUE(archer->IsAliveAndGrounded());
  EXPECT_TRUE(brain->brainState->IsActive());
}

TEST_F(ArcheryTest, AStunWhileShootingLeavesTheArcherFloored) {
  Ready();
  const Ref<Agent> archer = One(english, "EnglishArcher", {1, 0, 2});
  RunFrames();
  const Ref<Archery> brain = archer->brain.As<Archery>();
  brain->shooting->SetActive(true);
  EXPECT_TRUE(brain->aiming->IsActive());
  const Shared<AgentState> action =
      AgentState::Create("Throw", brain->actingState, {.exclusive = true});
  action->SetActive(true);
  archer->stun->DoStun();
  EXPECT_TRUE(archer->stun->fall->IsActive());
  EXPECT_FALSE(brain->brainState->IsActive());
  EXPECT_FALSE(brain->ready->IsActive());
  EXPECT_FALSE(brain->aiming->IsActive());

  // Back on its feet it stands ready; an action that runs out also hands back to Ready.
  RunFor(6);
  EXPECT_TRUE(brain->ready->IsActive());
  action->SetActive(true);
  action->SetActive(false);
  EXPECT_TRUE(brain->brainState->IsActive());
  EXPECT_TRUE(brain->ready->IsActive());
}

TEST_F(ArcheryTest, AnAxeThrowerThrowsOnceAndAnEmptyPoolLosesTheThrow) {
  Ready();
  const Ref<Agent> thrower = One(vikings, "AxeThrower", {6, 0, 2});
  One(english, "Militia", {4.3f, 0, 2});
  const Ref<AxeThrowing> axes = thrower->GetComponent<AxeThrowing>();
  ASSERT_TRUE(axes);
  bool threw = false;
  for (int frame = 0; frame < 150 && !threw; ++frame) {
    RunFrames();
    threw = axes->ammo == 0;
  }
  ASSERT_TRUE(threw);
  // The last axe takes the search and the hooks with it.
  EXPECT_FALSE(axes->searching->IsActive());
  const auto& actions = thrower->brain->actions;
  EXPECT_EQ(std::ranges::count(actions, static_cast<IBrainAction*>(axes.Get())), 0);

  Exhaust("ThrowingAxe");
  axes->aimDir = Vec3(0, 2, -2);
  axes->ThrowAxe();  // Nothing to throw: no axe, no fault.
  EXPECT_FALSE(axes->target.agent);
}

// A raider archer aboard a ship at sea stands and shoots; once the ship has beached it walks on
// under its order even with a target in sight.
TEST_F(ArcheryTest, ARaiderArcherShootsFromADeckAtSeaAndWalksOffABeachedOne) {
  Ready();
  const Ref<Agent> archer = One(vikings, "VikingArcher", {7, 0, 2});
  const Ref<Squad> targets = MakeSquad(english, "Militia", 1, {3.5f, 0, 2});
  Rooted(targets);
  targets->agents.front()->brain->SetEnabled(false);
  const Ref<SceneObject> hull = SceneObject::Create("Ship");
  hull->SetActive(false);  // A ship that never sails: only whether it has landed matters.
  const Ref<Longship> ship = hull->AddComponent<Longship>();
  const Ref<Pirate> pirate = archer->sceneObject->AddComponent<Pirate>();
  pirate->longship = ship;
  const Ref<LineOfSight> sight = archer->GetComponent<LineOfSight>();
  for (int i = 0; i < 60 && !sight->target(); ++i) RunFrames();
  ASSERT_TRUE(sight->target());
  const auto walked = [&] {
    const Vec3 from = archer->wPos;
    RunFor(0.5f);
    return Length(archer->wPos - from);
  };
  EXPECT_LT(walked(), 0.02f);
  ship->landed = true;
  EXPECT_GT(walked(), 0.2f);
  pirate->longship = {};
  Destroy(hull);
}

// Aboard, the axe stays in the belt until the ship is 1.6 s from the beach.
TEST_F(ArcheryTest, AnAxeThrowerAboardMakesReadyOnlyAsHisShipIsAboutToLand) {
  Ready();
  const Ref<Landing> landing = SceneObject::Create("Landing")->AddComponent<Landing>();
  landing->shipTravel.startPos = Vec3(0, 0, -20);
  landing->shipTravel.endPos = Vec3(0, 0, -14);
  landing->shipTravel.distance = 6;
  landing->shipTravel.duration = 10;
  landing->dir = Vec3(0, 0, -1);
  const Ref<Longship> ship =
      Instantiate(Assets::Template<Longship>("LongshipSmall"), landing->transform);
  ship->Setup(landing);
  ship->sceneObject->SetActive(false);  // Held where the test puts it.
  ship->interpolator = 0.8f;            // Two seconds out.

  const Ref<Agent> thrower = One(vikings, "AxeThrower", {6, 0, 2});
  const Ref<Squad> targets = MakeSquad(english, "Militia", 1, {4.3f, 0, 2});
  Rooted(targets);
  const Ref<AxeThrowing> axes = thrower->GetComponent<AxeThrowing>();
  thrower->sceneObject->AddComponent<Pirate>()->longship = ship;
  thrower->maxSpeed = 0;
  targets->agents.front()->brain->SetEnabled(false);
  // Past the first two seconds, in which nobody makes ready.
  RunFor(2.2f);
  EXPECT_FALSE(axes->prepare->IsActive());
  EXPECT_FALSE(axes->MaybeAct(*thrower->brain));
  ship->interpolator = 0.85f;  // A second and a half out.
  EXPECT_TRUE(axes->MaybeAct(*thrower->brain));
  EXPECT_TRUE(axes->prepare->IsActive());
  thrower->GetComponent<Pirate>()->longship = {};
  Destroy(landing->sceneObject);
}

TEST_F(ArcheryTest, AHeavyBoltRunsThroughThreeMenAndTumblesAtTheFourth) {
  Ready();
  // Raiders without armour in a line, and a bolt through them as if a defender had shot it.
  const Ref<Agent> shooter = One(english, "EnglishArcher", {9, 0, 2});
  std::vector<Ref<Agent>> line;
  for (int i = 0; i < 4; ++i) {
    line.push_back(One(vikings, "Sword", {2.0f + 1.2f * static_cast<float>(i), 0, 2}));
    line.back()->maxHealth = line.back()->health = 100;
    line.back()->maxSpeed = 0;
  }
  RunFrames();
  const Ref<TankArcherArrow> bolt =
      Assets::Template<Shootable>("TankArcherArrow")->GetInstance<TankArcherArrow>();
  ASSERT_TRUE(bolt);
  const Vec3 chest = line.front()->WChestPos();
  bolt->transform->SetPosition(Vec3(1, chest.y, chest.z));
  ProjectileSettings flat;
  flat.gravity = 0;
  bolt->Shoot(shooter, Vec3(10, 0, 0), flat, {1, 0, 0, 0}, {}, {});
  const auto taken = [&](int i) { return 100 - line[static_cast<size_t>(i)]->health; };
  for (int frame = 0; frame < 30 && bolt->projectiling->IsActive(); ++frame) RunFrames();
  EXPECT_TRUE(bolt->tumbling->IsActive() || !bolt->sceneObject->IsActiveSelf());
  // Each body is struck once, with the cube of the energy left: 1, 0.8, 0.64, 0.512 (a little
  // health creeps back meanwhile).
  EXPECT_THAT(taken(0), ::testing::FloatNear(1, 0.02f));
  EXPECT_THAT(taken(1), ::testing::FloatNear(0.512f, 0.02f));
  EXPECT_THAT(taken(2), ::testing::FloatNear(0.262f, 0.02f));
  EXPECT_THAT(taken(3), ::testing::FloatNear(0.134f, 0.02f));
  EXPECT_NEAR(bolt->energy, 0.4096f, 1e-4f);
}

}  // namespace
}  // namespace skerwind::test
