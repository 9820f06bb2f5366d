/*
 * Checks close combat: jumps, plunges, leaps, tanks, pikes, move orders, mines, torches, bombs,
 * ground pounds, corpses and shields. MeleeTest gives a field, single units, harmless dummies and
 * a solver for jump arcs; MoveOrderTest adds places to walk to and BombTest a thrower. Tests
 * either let the brains fight or switch them off and drive states and clip events by hand, so that
 * one step can be seen alone. Waiting loops have a frame limit and are followed by a check that
 * the awaited state came. Handlers that capture locals, changed pools and pointers to local
 * responders must be removed or restored before a test ends.
 */
#include <gmock/gmock.h>

#include "engine/content/assets.h"
#include "engine/core/lifetime.h"
#include "engine/physics/collider.h"
#include "game/foundation/pools/prefab_manager.h"
#include "game/foundation/scene/layer_master.h"
#include "game/gameflow/village/house.h"
#include "game/gameflow/village/village.h"
#include "game/navigation/fields/distance_field.h"
#include "game/navigation/spots/nav_spot.h"
#include "game/render/corpses/corpse_manager.h"
#include "game/squads/player/english_pather.h"
#include "game/squads/raiders/viking_pather_squad.h"
#include "game/units/agent_enumerators.h"
#include "game/units/body.h"
#include "game/units/death.h"
#include "game/units/explosion.h"
#include "game/units/melee/arsonist.h"
#include "game/units/melee/bomb_projectile.h"
#include "game/units/melee/disembark_attack.h"
#include "game/units/melee/ground_pound_component.h"
#include "game/units/melee/jump_attack.h"
#include "game/units/melee/jump_component.h"
#include "game/units/melee/plunge_attack_component.h"
#include "game/units/melee/proximity_mine.h"
#include "game/units/melee/spear.h"
#include "game/units/melee/spear_squad_coordinator.h"
#include "game/units/melee/tank_brain.h"
#include "game/units/melee/throw_component.h"
#include "game/units/melee/torch.h"
#include "game/units/ragdoller.h"
#include "game/units/ranged/projectile_math.h"
#include "game/units/shield.h"
#include "game/units/stun.h"
#include "game/units/swordsman.h"
#include "game/world/camera/camera_motion.h"
#include "unit_fixtures.h"

namespace skerwind::test {
namespace {

class MeleeTest : public UnitTest {
 protected:
  void SetUp() override { MakeField(); }

  Ref<Agent> One(const Ref<Faction>& side, const std::string& kind, Vec3 at) {
    return MakeSquad(side, kind, 1, at)->agents.front();
  }

  /// A stand-in for a tough, still enemy.
  Ref<Agent> Dummy(const Ref<Faction>& side, Vec3 at, float health = 100, std::string kind = {}) {
    if (kind.empty()) kind = side == english ? "Infantry" : "Sword";
    const Ref<Agent> dummy = One(side, kind, at);
    dummy->maxHealth = dummy->health = health;
    // With the brain off and no speed, the dummy neither acts for itself nor walks away, so the
    // distances a test sets up stay true.
    dummy->brain->SetEnabled(false);
    dummy->maxSpeed = 0;
    // It may still swing, but harmlessly.
    if (const Ref<Swordsman> sword = dummy->brain.As<Swordsman>()) {
      sword->damageLevels.assign(4, 0);
      sword->knockbackLevels.assign(4, 0);
      sword->stunLevels.assign(4, 0);
    }
    // Without falling or sliding, a strong blow cannot move the dummy out of reach or put it in a
    // state that changes the next hit.
    dummy->GetComponent<Stun>()->canFall = false;
    dummy->GetComponent<Stun>()->canSlide = false;
    return dummy;
  }

  // The solver is made at first use and kept by the fixture, so the pointers that tests hand on
  // stay good. The peak height is set again at each call, which undoes any change made in between.
  HeightBasedProjectileSolver& Solver() {
    if (!solver)
      solver = SceneObject::Create("Solver")->AddComponent<HeightBasedProjectileSolver>();
    solver->projectilePeakHeight = 0.4f;
    return *solver;
  }

  Ref<HeightBasedProjectileSolver> solver;
};

TEST_F(MeleeTest, AJumpFliesUnhurtAndSetsTheUnitDownWhereItAimed) {
  const Ref<Agent> man = One(english, "Infantry", {2, 0, 2});
  RunFrames();
  const Ref<JumpComponent> jump = man->GetComponent<JumpComponent>();
  std::vector<std::string> order;
  // Both handlers write to one list, since the order is part of the rule: the jumping state has
  // already ended when listeners hear of the landing.
  jump->jumpingState->OnDeactivate.Add(man, [&] { order.push_back("jump ended"); });
  jump->OnLanded.Add(man, [&] { order.push_back("landed"); });
  const NavPos target(*mesh, Vec3(3.5f, 0, 2.5f), false, 1);
  jump->PerformJump(target, Solver());
  EXPECT_TRUE(jump->InAir());
  EXPECT_FALSE(man->IsAliveAndGrounded());
  EXPECT_FALSE(man->Col()->IsEnabled());
  // A blow in the air is refused as a whole: DealDamage returns false and the health stays full,
  // although 5 damage would be enough to kill an ordinary unit.
  EXPECT_FALSE(man->DealDamage(Attack(5, 5, 0, {1, 0, 0}, {}, {}, {}, "")));
  EXPECT_EQ(man->health, man->maxHealth);

  const float flight = jump->GetTimeToLanding();
  EXPECT_GT(flight, 0);
  float highest = 0;
  for (int i = 0; i < 120 && jump->InAir(); ++i) {
    RunFrames();
    highest = std::max(highest, man->transform->Position().y);
  }
  EXPECT_THAT(order, testing::ElementsAre("jump ended", "landed"));
  // The solver's peak is 0.4. Asking for 0.3 leaves room for the highest point falling between two
  // frames.
  EXPECT_GT(highest, target.WPos().y + 0.3f);
  EXPECT_TRUE(man->IsAliveAndGrounded());
  EXPECT_TRUE(man->Col()->IsEnabled());
  // A landing clears up completely: the collider is on again, the component off, the walking state
  // active, the speed zero and the unit exactly on its target.
  EXPECT_FALSE(jump->IsEnabled());
  EXPECT_TRUE(man->moveAnimateState->IsActive());
  EXPECT_NEAR(Length(man->transform->Position() - target.WPos()), 0, 1e-3f);
  EXPECT_EQ(man->velocity, Vec3(0));
}

TEST_F(MeleeTest, AUnitThatDiesInTheAirNeverLands) {
  const Ref<Agent> man = One(english, "Infantry", {2, 0, 2});
  RunFrames();
  const Ref<JumpComponent> jump = man->GetComponent<JumpComponent>();
  int landings = 0;
  jump->OnLanded.Add(man, [&] { ++landings; });
  jump->PerformJump(NavPos(*mesh, Vec3(3, 0, 2), false, 1), Solver());
  RunFrames(3);
  man->health = 0.01f;
  // Since a unit in the air takes no damage, death is brought about by switching on the dead state
  // directly.
  man->deadState->SetActive(true);
  // Longer than the jump would have taken, so a landing that was still to come would have been
  // counted by now.
  RunFor(2);
  EXPECT_EQ(landings, 0);
  EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(MeleeTest, APlungeRunsLeapsAndLandsWithABlastInFront) {
  const Ref<Agent> man = One(english, "Infantry", {2, 0, 2});
  // The enemy stands 0.4 beyond the landing point in the direction of the run, where the blast in
  // front of the unit should reach him.
  const Ref<Agent> ahead = Dummy(vikings, {3.7f, 0, 2});
  RunFrames();
  const Ref<PlungeAttackComponent> plunge = man->GetComponent<PlungeAttackComponent>();
  const Ref<ExplosionDef> blast = Assets::Get<ExplosionDef>("PlungeExplosion");
  int landed = 0;
  plunge->OnLanded.Add(man, [&] { ++landed; });
  man->SetDirection({1, 0, 0});
  plunge->DoPlungeAttack({}, NavPos(*mesh, Vec3(3.3f, 0, 2), false, 1), Vec3(0, 1, 0), &Solver(),
                         blast, PlungeAttackComponent::soundLaunchID, 0.2f);
  EXPECT_TRUE(plunge->plungeRunState->IsActive());
  // A vertical face direction falls back to the way the unit looks.
  EXPECT_NEAR(Length(plunge->faceDirection - man->LookDir()), 0, 1e-4f);
  // Protection starts with the run-up, before the feet have left the ground.
  EXPECT_FALSE(man->DealDamage(Attack(5, 0, 0, {1, 0, 0}, {}, {}, {}, "")));
  for (int i = 0; i < 200 && !landed; ++i) RunFrames();
  ASSERT_EQ(landed, 1);
  EXPECT_TRUE(plunge->plungeAttackState->IsActive());
  EXPECT_LT(ahead->health, ahead->maxHealth);
  RunFor(2);
  EXPECT_FALSE(plunge->plungeState->IsActive());
  EXPECT_TRUE(man->IsAliveAndGrounded());
}

TEST_F(MeleeTest, APlungeIsIgnoredOffTheGroundAndNeverTurnsToEnemiesBehind) {
  const Ref<Agent> man = One(english, "Infantry", {2, 0, 2});
  RunFrames();
  const Ref<PlungeAttackComponent> plunge = man->GetComponent<PlungeAttackComponent>();
  const Ref<ExplosionDef> blast = Assets::Get<ExplosionDef>("PlungeExplosion");
  const NavPos land(*mesh, Vec3(4, 0, 2), false, 1);
  man->GetComponent<Stun>()->DoStun();
  // The jump puts the man in the air, and the plunge asked for in the next line must then be
  // dropped without entering its state. The three seconds afterwards let him land before the
  // second half.
  man->GetComponent<JumpComponent>()->PerformJump(land, Solver());
  plunge->DoPlungeAttack({}, land, Vec3(1, 0, 0), &Solver(), blast, "", 0.2f);
  EXPECT_FALSE(plunge->plungeState->IsActive());
  RunFor(3);

  One(vikings, "Sword", {3.7f, 0, 2});  // behind the landing point
  RunFrames();
  // These are the values that the search works from. They are filled in by hand so that it can be
  // tried without a whole plunge.
  plunge->landPos = land;
  plunge->faceDirection = Vec3(1, 0, 0);
  plunge->target = {};
  plunge->attackExplosion = blast;
  plunge->SearchForTarget();
  EXPECT_FALSE(plunge->target);
  // He stands about 0.32 in front of the landing point, while the raider behind it is 0.3 away. So
  // the search passes over the nearer one because of the side he is on, not because of his
  // distance.
  const Ref<Agent> front = One(vikings, "Sword", {4.3f, 0, 2.1f});
  RunFrames();
  plunge->SearchForTarget();
  EXPECT_EQ(plunge->target, front);
}

TEST_F(MeleeTest, ALeapStrikesEveryoneRoundTheLandingTheNearestHardest) {
  const Ref<Agent> beserker = One(vikings, "Beserker", {2, 0, 2});
  const Ref<JumpAttack> leap = beserker->GetComponent<JumpAttack>();
  ASSERT_TRUE(leap);
  leap->attackSettings = {3, 2.5f, 0, 2.5f};
  RunFrames();
  // Not in the first two seconds after set-up.
  // Militia, who have no shields to throw a leap back with; their armour divides by 0.7.
  const Ref<Agent> near = Dummy(english, {3.2f, 0, 2}, 100, "Militia");
  RunFrames();
  EXPECT_FALSE(leap->CanJumpAttack(near));
  // Together with the frame before, this passes the two seconds in which no leap is allowed. The
  // brain is then switched off so that the leap starts by the call below and not by its own
  // choice.
  RunFor(2.1f);
  beserker->brain->SetEnabled(false);
  ASSERT_TRUE(leap->MaybeAttack(near));
  // The intended victim is warned from the moment the leap is chosen, and the warning is gone
  // again once the leap is over.
  EXPECT_TRUE(near->rangeWorry->Valid());
  const Ref<Agent> second = Dummy(english, {3.3f, 0, 2.25f}, 100, "Militia");
  const Ref<Agent> third = Dummy(english, {3.0f, 0, 1.75f}, 100, "Militia");
  for (int i = 0; i < 120 && !leap->jumpComponent->InAir(); ++i) RunFrames();
  ASSERT_TRUE(leap->jumpComponent->InAir());
  std::vector<float> before;
  for (const Ref<Agent>& a : {near, second, third}) before.push_back(a->health);
  for (int i = 0; i < 120 && !leap->leapStates.attack->IsActive(); ++i) RunFrames();
  ASSERT_TRUE(leap->leapStates.attack->IsActive());
  std::vector<float> taken;
  // The size of the list so far is also the index of the unit being looked at, so each loss is
  // taken from the right starting health.
  for (const Ref<Agent>& a : {near, second, third})
    taken.push_back(before[taken.size()] - a->health);
  // Which of the three is nearest depends on where the leap comes down, so the losses are compared
  // by size and not by name.
  std::sort(taken.begin(), taken.end(), std::greater<>());
  EXPECT_NEAR(taken[0], 3 / 0.7f, 1e-3f);
  // Each next victim takes a quarter of the one before: 3, 0.75 and 0.1875, which after armour
  // come to about 4.29, 1.07 and 0.27.
  EXPECT_NEAR(taken[1], 0.75f / 0.7f, 1e-3f);
  EXPECT_NEAR(taken[2], 0.1875f / 0.7f, 1e-3f);
  RunFor(2);
  EXPECT_FALSE(leap->leapStates.plunge->IsActive());
  EXPECT_FALSE(near->rangeWorry->Valid());
}

// A raider who rides no ship never leaps from one; the landing blow hits the nearest hardest, each
// next with stun 0.6 and damage 0.1 of the one before, three times the stroke's stun at first.
TEST_F(MeleeTest, ALeapFromTheBowStrikesRoundTheBeachAndIsNeverTriedAshore) {
  const Ref<Agent> raider = One(vikings, "Sword", {2, 0, 2});
  const Ref<DisembarkAttack> leap = raider->GetComponent<DisembarkAttack>();
  ASSERT_TRUE(leap);
  // Tells whether the leap is still among the brain's actions. One refused try ashore takes it off
  // the list, so the brain does not ask again.
  const auto listed = [&] {
    const auto& actions = raider->brain->actions;
    return std::find(actions.begin(), actions.end(), static_cast<IBrainAction*>(leap.Get())) !=
           actions.end();
  };
  EXPECT_TRUE(listed());
  EXPECT_FALSE(leap->MaybeAct(*raider->brain));
  EXPECT_FALSE(listed());

  raider->brain->SetEnabled(false);
  // The blow is centred 0.1 in front of the raider, at x = 2.1, so the three stand 0, 0.2 and 0.25
  // from it. The fourth, 1.4 away, is the one that must stay unhurt.
  const Ref<Agent> near = Dummy(english, {2.1f, 0, 2}, 100, "Militia");
  Dummy(english, {2.1f, 0, 2.2f}, 100, "Militia");
  Dummy(english, {2.1f, 0, 1.75f}, 100, "Militia");
  const Ref<Agent> far = Dummy(english, {3.5f, 0, 2}, 100, "Militia");
  RunFrames();
  raider->SetDirection({1, 0, 0});
  leap->faceDirection = {1, 0, 0};
  // An ordinary stroke by the same raider supplies the base values, so the expectations follow his
  // settings instead of fixed numbers.
  const Attack stroke = raider->brain.As<CloseCombatBrain>()->GetAttack(near);
  // The result is copied into a vector of the test's own, since later queries may refill the
  // static list. Using the blow's own centre and radius gives the victims in the order in which it
  // weakens.
  const std::vector<Ref<Agent>> struck = AgentEnumerators::GetStaticListRadiusSorted(
      raider->ChestPos() + raider->transform->Forward() * 0.1f, DisembarkAttack::kBlowRadius,
      english);
  ASSERT_EQ(struck.size(), 3u);
  std::vector<float> health, stun;
  for (const Ref<Agent>& a : struck) {
    health.push_back(a->health);
    stun.push_back(a->GetComponent<Stun>()->accumulatedStun);
  }
  const float farHealth = far->health;
  // The landing is called directly, as the raider has no ship to leap from.
  leap->OnLand();
  EXPECT_TRUE(leap->leapStates.attack->IsActive());
  const float armour = 0.7f;
  // For a stroke with damage d and stun s, the three lose d, 0.1 d and 0.01 d, each divided by
  // 0.7, and gather 3 s, 1.8 s and 1.08 s of stun, each divided by their own mass.
  float damage = stroke.settings.damage / armour, dealtStun = 3 * stroke.settings.stun;
  for (size_t i = 0; i < struck.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(health[i] - struck[i]->health, damage, 1e-4f);
    EXPECT_NEAR(struck[i]->GetComponent<Stun>()->accumulatedStun - stun[i],
                dealtStun / struck[i]->Mass(), 1e-4f);
    damage *= 0.1f;
    dealtStun *= 0.6f;
  }
  EXPECT_EQ(far->health, farHealth);
  RunFor(1.5f);
  EXPECT_FALSE(leap->leapStates.plunge->IsActive());
}

TEST_F(MeleeTest, ATankSpendsItsBreathOverFourStrokesThenStandsOff) {
  const Ref<Agent> tank = One(vikings, "Tank", {4, 0, 2});
  const Ref<Agent> victim = One(english, "Militia", {4.3f, 0, 2});
  // Enough health to outlive every stroke, and no falling or sliding, so that the tank stops for
  // want of breath and not of a target.
  victim->maxHealth = victim->health = 1000;
  victim->GetComponent<Stun>()->canFall = false;
  victim->GetComponent<Stun>()->canSlide = false;
  const Ref<TankBrain> brain = tank->brain.As<TankBrain>();
  ASSERT_TRUE(brain);

  // Count completed strokes by the stamina they leave: 0.7, 0.4, 0.1, then below zero.
  std::vector<float> after;
  const auto counting =
      brain->attack->OnDeactivate.Add(brain, [&] { after.push_back(brain->stamina); });
  for (int frame = 0; frame < 600 && !brain->recover->IsActive(); ++frame) {
    // Pin the victim in reach so the strokes keep coming.
    victim->navPos = NavPos(*mesh, Vec3(4.3f, 0, 2), false, 1);
    RunFrames();
  }
  // The handler writes to a local list. It is removed here, so the strokes after the rest do not
  // add to it.
  brain->attack->OnDeactivate.Remove(counting);
  ASSERT_TRUE(brain->recover->IsActive());
  // Checked before after[3] is read, because with fewer strokes that entry would not exist.
  ASSERT_GE(after.size(), 4u);
  EXPECT_LT(after[3], 0);
  // Idling and pursuing between strokes win back a little breath, never more than a stroke's cost.
  for (size_t i = 1; i < 4; ++i) EXPECT_LT(after[i], after[i - 1]);
  EXPECT_LT(victim->health, victim->maxHealth);

  // It stands off for a second, then comes back fresh.
  RunFor(0.5f);
  EXPECT_TRUE(brain->recover->IsActive());
  // Now 1.2 seconds have passed since the tank began to stand off. The two checks, at 0.5 and 1.2,
  // hold the pause of one second between them.
  RunFor(0.7f);
  EXPECT_FALSE(brain->recover->IsActive());
  EXPECT_GT(brain->stamina, 0.9f);
}

TEST_F(MeleeTest, ATankStrokeWhoseTargetVanishedDealsNothing) {
  const Ref<Agent> tank = One(vikings, "Tank", {4, 0, 2});
  const Ref<Agent> victim = One(english, "Militia", {4.3f, 0, 2});
  RunFrames();
  const Ref<TankBrain> brain = tank->brain.As<TankBrain>();
  ASSERT_TRUE(brain->Attack(victim));
  Destroy(victim->sceneObject);
  // The destruction has to take effect before the blow falls, so that the brain's reference to its
  // target has become empty.
  RunFrames();
  // Called by hand in place of the clip's event, which would come at this point of the stroke.
  brain->Hit();
  EXPECT_FALSE(brain->target);
  EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(MeleeTest, TanksNeedMoreThanOneMilitiaSquad) {
  MakeSquad(english, "Militia", 6, {2, 0, 2});
  MakeSquad(vikings, "Tank", 2, {6, 0, 2});
  FightUntilOneSideFalls(90);
  // Six militia fall to two tanks. The exact number of survivors is left open, since a whole fight
  // is too uneven for that.
  EXPECT_EQ(Living(english), 0);
  EXPECT_GT(Living(vikings), 0);
}

TEST_F(MeleeTest, APikeReachesAlongItsAimAndNoFurther) {
  const Ref<Agent> man = One(english, "Pike", {2, 0, 2});
  RunFrames();
  const Ref<Spear> spear = man->brain.As<Spear>();
  ASSERT_TRUE(spear);
  const float L = spear->spearLength;
  const Ref<Transform> aim = spear->spearAim;
  // Points are given in spear lengths, seen from the aim. Straight ahead the limit lies between
  // 1.4 and 1.5, behind it between 0.45 and 0.55. A point 0.49 to the side is inside at half a
  // length but outside at a full one, so the reach narrows towards the tip.
  const struct {
    Vec3 local;
    bool inside;
  } cases[] = {{{0, 0, 1.5f * L}, false},  {{0.49f * L, 0, 0.5f * L}, true},
               {{0.49f * L, 0, L}, false}, {{0, 0, 1.4f * L}, true},
               {{0, 0, -0.45f * L}, true}, {{0, 0, -0.55f * L}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(fmt::format("({}, {}, {})", c.local.x, c.local.y, c.local.z));
    EXPECT_EQ(spear->TestHit(aim->TransformPoint(c.local), aim), c.inside);
  }
}

TEST_F(MeleeTest, PikeMenHoldBackWhenTheirComradesWillKillTheEnemyAlready) {
  const Ref<Squad> squad = MakeSquad(english, "Pike", 3, {2, 0, 2});
  const Ref<Agent> enemy = Dummy(vikings, {3, 0, 2}, 2.5f);
  RunFrames();
  std::vector<Ref<Spear>> spears;
  for (const Ref<Agent>& a : squad->agents) spears.push_back(a->brain.As<Spear>());
  // One damage for every stab, so that the sums noted below come out in whole steps from the
  // enemy's 2.5 health.
  for (const Ref<Spear>& s : spears) s->attackSettings = {{1, 0, 0, 0}};
  spears[0]->target = enemy;
  // A comrade counts when he has the enemy as his target and is stabbing, so the test sets both
  // for each man.
  spears[0]->stabbing->SetActive(true);
  EXPECT_FALSE(spears[2]->EnemyClaimed(enemy));  // 2.5 - 1 left
  spears[1]->target = enemy;
  spears[1]->stabbing->SetActive(true);
  EXPECT_FALSE(spears[2]->EnemyClaimed(enemy));  // 0.5 left
  // Two stabs now outweigh the health, 1.5 - 2 = -0.5, and the third man can leave the enemy to
  // them. With 0.5 left over, as before, he had to help.
  enemy->health = 1.5f;
  EXPECT_TRUE(spears[2]->EnemyClaimed(enemy));  // -0.5
}

TEST_F(MeleeTest, APikeSquadLowersItsPikesAsTheEnemyNearsAndAHurtManBreaksTheLine) {
  const Ref<Squad> squad = MakeSquad(english, "Pike", 6, {2, 0, 2});
  RunFrames();
  const Ref<SpearSquadCoordinator> pikes = squad->GetSquadCoordinator<SpearSquadCoordinator>();
  EXPECT_EQ(pikes->spears.size(), 6u);
  EXPECT_TRUE(pikes->spearsUp->IsActive());
  // The raiders start 4 units away and walk in. A second later the pikes must be down, so they are
  // lowered before contact.
  MakeSquad(vikings, "Sword", 3, {6, 0, 2});
  RunFor(1);
  EXPECT_TRUE(pikes->spearsDown->IsActive());
  int down = 0;
  for (const Ref<Spear>& s : pikes->spears) down += s->spearDown->IsActive();
  EXPECT_EQ(down, 6);
  EXPECT_TRUE(squad->agents[0]->dangerous);

  // A blow with no damage breaks nothing; one that hurts breaks three men at most.
  const Ref<Agent> hit = squad->agents[0];
  // The man has to live through the blows, otherwise a death and not a wound would change the
  // line.
  hit->health = 100;
  hit->DealDamage(Attack(0, 0, 0, {1, 0, 0}, {}, {}, {}, ""));
  down = 0;
  for (const Ref<Spear>& s : pikes->spears) down += s->spearDown->IsActive();
  EXPECT_EQ(down, 6);
  hit->DealDamage(Attack(0.1f, 0, 0, {1, 0, 0}, {}, {}, {}, ""));
  int up = 0;
  for (const Ref<Spear>& s : pikes->spears) up += s->spearUp->IsActive();
  EXPECT_EQ(up, 3);
  // The hurt man must be among the three who raise their pikes. The other three keep theirs
  // lowered.
  EXPECT_TRUE(hit->brain.As<Spear>()->spearUp->IsActive());
}

TEST_F(MeleeTest, BracedPikesHoldAgainstSwordsmenWhoWalkOntoThem) {
  MakeSquad(english, "Pike", 6, {3, 0, 2});
  MakeSquad(vikings, "Sword", 6, {6.5f, 0, 2});
  FightUntilOneSideFalls(60);
  EXPECT_GT(Living(english), 0);
  EXPECT_EQ(Living(vikings), 0);
}

/// A place to walk to that is no nav spot, as a house or a ship is.
struct TestHouse : Component, IPathTarget {
  REFLECT(TestHouse, Component);
  NavPos GetTargetNavPos() const override { return at; }
  float GetDistanceFrom(const NavPos& p) const override { return Distance(p.Pos(), at.Pos()); }
  void SampleDistanceDir(const NavPos& p, Vec3& dir, float& dist) const override {
    // Distance is measured in a straight line and not along the mesh, which is enough on the open
    // field of these tests.
    dist = GetDistanceFrom(p);
    // The direction has length 1 from afar and shrinks within the last unit: 3 away gives 1, 0.25
    // away gives 0.25, and at the target itself it is zero.
    dir = ClampLength(at.Pos() - p.Pos(), 1);
  }
  Bounds EndPointBounds() const override { return Bounds(at.WPos(), Vec3(1)); }
  Vec3 EndPointPosition() const override { return at.WPos(); }
  NavPos at;
};
DECLARE(TestHouse) {}

class MoveOrderTest : public MeleeTest {
 protected:
  Ref<NavSpot> Spot(Vec3 at) {
    const Ref<NavSpot> spot = SceneObject::Create("Spot")->AddComponent<NavSpot>();
    spot->navPos = NavPos(*mesh, at, false, 1);
    // Unlike the house below, a spot carries a distance field, which leads to the vertex closest
    // to it.
    spot->distanceField =
        std::make_unique<DistanceField>(*mesh, mesh->GetClosestVert(at)->index, "Spot");
    spot->transform->SetPosition(spot->navPos.WPos());
    spot->bounds = spot->meshBounds = Bounds(spot->navPos.WPos(), Vec3(NavSpot::kBoundsSize));
    return spot;
  }

  Ref<TestHouse> House(Vec3 at) {
    const Ref<TestHouse> house = SceneObject::Create("House")->AddComponent<TestHouse>();
    house->at = NavPos(*mesh, at, false, 1);
    return house;
  }

  /// Player soldiers in a squad of the tests' kind, which has no pather of its own: the one that
  /// its soldiers make cannot run its pace matching there, and says so.
  Ref<Squad> Soldiers(const std::string& kind, int count, Vec3 at) {
    const Ref<Squad> squad = MakeSquad(english, kind, count, at);
    // Taking the errors also empties the list, so a later check sees new ones alone. Any message
    // other than the expected one fails the test here.
    for (const std::string& error : TakeErrors())
      EXPECT_THAT(error, testing::HasSubstr("cannot start a routine"));
    return squad;
  }

  static int Lowered(const Ref<SpearSquadCoordinator>& pikes) {
    int down = 0;
    for (const Ref<Spear>& s : pikes->spears) down += s->spearDown->IsActive();
    return down;
  }
};

TEST_F(MoveOrderTest, AMoveOrderRaisesThePikesAtOnce) {
  const Ref<Squad> squad = Soldiers("EnglishPikeman", 6, {2, 0, 2});
  RunFrames();
  const Ref<SpearSquadCoordinator> pikes = squad->GetSquadCoordinator<SpearSquadCoordinator>();
  MakeSquad(vikings, "Sword", 3, {6, 0, 2});
  RunFor(1);
  ASSERT_EQ(Lowered(pikes), 6);
  // The spot is where the squad already stands. It is therefore the order itself that lifts the
  // pikes, not the start of a march.
  squad->GetSquadCoordinator<EnglishPatherSquad>()->SetPatherTarget(Spot({2, 0, 2}), false);
  EXPECT_EQ(Lowered(pikes), 0);
  // With the trigger cleared, the coordinator can lower the pikes again for the next approach.
  EXPECT_FALSE(pikes->hasTriggeredDown);
  EXPECT_TRUE(pikes->isNavSpot);
}

TEST_F(MoveOrderTest, PikesOnTheWayToAHouseStayUpHoweverCloseTheEnemy) {
  const Ref<Squad> squad = Soldiers("EnglishPikeman", 6, {2, 0, 2});
  RunFrames();
  const Ref<SpearSquadCoordinator> pikes = squad->GetSquadCoordinator<SpearSquadCoordinator>();
  squad->GetSquadCoordinator<EnglishPatherSquad>()->SetPatherTarget(House({1, 0, 2}), false);
  EXPECT_FALSE(pikes->isNavSpot);
  // Three units away, closer than the raiders who brought the pikes down in the test above. The
  // difference lies in the target, which is a house here.
  MakeSquad(vikings, "Sword", 3, {5, 0, 2});
  RunFor(1);
  EXPECT_TRUE(pikes->spearsUp->IsActive());
  EXPECT_EQ(Lowered(pikes), 0);
}

TEST_F(MoveOrderTest, ASwordsmanSentToTheSpotHeStandsOnChargesAndOneSentAwayStopsHunting) {
  const Ref<Agent> soldier = Soldiers("EnglishInfantry", 1, {2, 0, 2})->agents.front();
  Dummy(vikings, {2.6f, 0, 2});
  RunFrames(3);
  const Ref<Swordsman> brain = soldier->brain.As<Swordsman>();
  const Ref<EnglishPatherSquad> pather = soldier->squad->GetSquadCoordinator<EnglishPatherSquad>();
  ASSERT_TRUE(soldier->EnemyAgent());

  brain->hunting->SetActive(true);
  // This spot is far from the soldier, so the order calls him off the hunt and back to ready.
  pather->SetPatherTarget(Spot({6, 0, 3}), false);
  EXPECT_TRUE(brain->ready->IsActive());
  // A house is no spot: nothing changes.
  brain->hunting->SetActive(true);
  pather->SetPatherTarget(House({6, 0, 3}), false);
  EXPECT_TRUE(brain->hunting->IsActive());

  brain->ready->SetActive(true);
  // A spot under his own feet means that he has arrived, and with an enemy at hand he goes
  // straight over to pursuing.
  pather->SetPatherTarget(Spot(soldier->navPos.WPos()), false);
  EXPECT_TRUE(brain->pursuing->IsActive());
}

TEST_F(MoveOrderTest, TheBannerBearerLeadsOnlyASquadAndAPikeHeroNeverCounterCharges) {
  const Ref<Squad> squad = Soldiers("EnglishHero", 1, {2, 0, 2});
  RunFrames();
  const Ref<Swordsman> hero = squad->agents[0]->brain.As<Swordsman>();
  ASSERT_TRUE(hero);
  EXPECT_FALSE(hero->IsLeader());  // Nobody to lead.
  // The second man turns the lone hero into a leader. Leadership depends on there being others in
  // the squad, and it stays with the hero.
  squad
      ->CreateAgent(Assets::Template<Agent>("EnglishInfantry"),
                    NavPos(*mesh, {2.3f, 0, 2}, false, 1))
      ->Spawn();
  EXPECT_TRUE(hero->IsLeader());
  EXPECT_FALSE(squad->agents[1]->brain.As<Swordsman>()->IsLeader());
  const Ref<Agent> raider = One(vikings, "Sword", {2.6f, 0, 2});
  RunFrames(3);

  // The hero of a pike squad leaves the charging to the pikes; otherwise he answers a charge.
  hero->SetSpearSquadCoordinator(squad->GetSquadCoordinator<SpearSquadCoordinator>());
  hero->ready->SetActive(true);
  // Full stamina rules out tiredness as the reason for not charging, so the coordinator is what
  // holds him back.
  hero->stamina = 1;
  hero->OnPursued(raider);
  EXPECT_TRUE(hero->ready->IsActive());
  // Without the coordinator the same call from the same raider makes him charge.
  hero->SetSpearSquadCoordinator({});
  hero->OnPursued(raider);
  EXPECT_TRUE(hero->pursuing->IsActive());
}

TEST_F(MeleeTest, AMineArmsForHalfASecondThenBlowsUnderTheFirstEnemyNear) {
  const Ref<Agent> hero = Dummy(english, {1, 0, 1});
  const Ref<Agent> raider = Dummy(vikings, {5, 0, 2}, 10);
  const Ref<ProximityMine> source = Assets::Template<ProximityMine>("ProximityMine");
  ASSERT_TRUE(source);
  source->Initialize();
  const Ref<ExplosionDef> blast = Assets::Get<ExplosionDef>("MineExplosion");
  const Ref<ProximityMine> idle = source->GetInstance<ProximityMine>();
  const Ref<ProximityMine> mine = source->GetInstance<ProximityMine>();
  ASSERT_TRUE(mine && idle);
  // One far from anyone never springs; one under the raider springs only once armed.
  idle->Setup(hero, blast, 0.55f);
  idle->Place(NavPos(*mesh, Vec3(1, 0, 3.5f), false, 1));
  mine->Setup(hero, blast, 0.55f);
  mine->Throw(NavPos(*mesh, Vec3(5, 0, 2.1f), false, 1));
  EXPECT_TRUE(mine->flying->IsActive());
  for (int i = 0; i < 60 && !mine->placed->IsActive(); ++i) RunFrames();
  ASSERT_TRUE(mine->placed->IsActive());
  // The arming time of half a second lies between this check at 0.4 seconds and the next at 0.7.
  RunFor(0.4f);
  EXPECT_TRUE(mine->placed->IsActive());
  EXPECT_EQ(raider->health, 10);
  RunFor(0.3f);
  EXPECT_FALSE(mine->placed->IsActive());
  RunFor(1);
  // Thrown by the blast, the raider may not survive the landing.
  EXPECT_TRUE(!raider || raider->health < 10);
  // After the blast the mine is switched off and has let go of its owner, ready to be handed out
  // again by the pool.
  EXPECT_FALSE(mine->sceneObject->IsActiveSelf());
  EXPECT_FALSE(mine->data.owningAgent);
  EXPECT_TRUE(idle->placed->IsActive());
  EXPECT_TRUE(idle->sceneObject->IsActiveSelf());
}

/// A house over the field's vertex at `at`, set up by a village's build.
Ref<House> BuildHouse(const Ref<NavigationMesh>& mesh, Vec3 at) {
  const Ref<Village> village = SceneObject::Create("Village")->AddComponent<Village>();
  const Ref<Transform> root = SceneObject::Create("Houses")->transform;
  const auto object = SceneObject::Create("House", root);
  object->transform->SetPosition(at);
  const auto house = object->AddComponent<House>();
  house->coinCount = 1;
  house->vertBounds = Bounds({0, 0, 0}, {0.4f, 1, 0.4f});
  house->doorPos = {0, 0, -0.25f};
  SceneObject::Create("Box", object->transform)
      ->AddComponent<BoxCollider>()
      ->SetSize({0.5f, 0.6f, 0.5f});
  house->windFire = SceneObject::Create("Flames", object->transform);
  house->windFire->transform->SetLocalPosition({0, 0.5f, 0});
  Village::Site site;
  site.houseRoot = root;
  site.navMesh = mesh;
  // The build is a routine that works in steps. Running it to its end here means that the house is
  // ready when the function returns, without any frames in between.
  auto build = village->Build(std::move(site));
  while (build.Step()) {
  }
  village->torchDamage = 0.3f;
  village->timerPerArsonist = Curve::Constant(0, 4, 2);
  return house;
}

TEST_F(MeleeTest, ArsonistsWalkToTheirSquadsHouseAndTorchItInTurn) {
  const Ref<Torch> torches = PrefabManager::Instance()->torch;
  ASSERT_TRUE(torches);
  torches->Initialize();
  const Ref<House> house = BuildHouse(mesh, {6, 0, 2});
  ASSERT_TRUE(house->Intact());
  const Ref<Squad> squad = MakeSquad(vikings, "Twohanded", 2, {2, 0, 2});
  const Ref<VikingPatherSquad> pather = squad->GetSquadCoordinator<VikingPatherSquad>();
  // Both raiders need their arsonist part registered with the pather before a house is given, as
  // they find their way to it through the squad.
  ASSERT_EQ(pather->agentComponents.size(), 2u);
  pather->house = house;
  int landed = 0;
  house->onTorched.Add(house, [&] { ++landed; });
  RunFor(8);
  // At least one torch for each man. The number is not exact, because eight seconds may allow
  // further throws.
  EXPECT_GE(landed, 2);
  EXPECT_GT(house->Fire(), 0);
  EXPECT_TRUE(TakeErrors().empty());

  // A throw cut short by a blow leaves no torch behind.
  const Ref<Arsonist> arsonist = squad->agents[0]->GetComponent<Arsonist>();
  // The state is switched on first and the torch then put in his hand, as in a real throw that is
  // stopped half way.
  arsonist->throwing->SetActive(true);
  arsonist->SpawnTorch();
  // The arsonist drops his own reference when he is stunned, so this copy is needed to see that
  // the torch itself was switched off.
  const Ref<Torch> inHand = arsonist->torch;
  ASSERT_TRUE(inHand);
  squad->agents[0]->GetComponent<Stun>()->DoStun();
  EXPECT_FALSE(arsonist->throwing->IsActive());
  EXPECT_FALSE(arsonist->torch);
  EXPECT_FALSE(inHand->sceneObject->IsActiveSelf());
}

TEST_F(MeleeTest, ATorchWhoseHouseIsGoneStillLandsAndGoesBack) {
  const Ref<Torch> torches = PrefabManager::Instance()->torch;
  torches->Initialize();
  const Ref<Torch> torch = torches->GetInstance<Torch>();
  ASSERT_TRUE(torch);
  // The torch is thrown at no house at all. Its flight and its return must not depend on a target.
  torch->Shoot({2, 0.3f, 2}, {});
  EXPECT_TRUE(torch->thrown);
  RunFor(3);
  EXPECT_FALSE(torch->thrown);
  EXPECT_FALSE(torch->sceneObject->IsActiveSelf());
}

TEST_F(MeleeTest, AnArsonistWhosePoolIsSpentThrowsNothing) {
  const Ref<Torch> torches = PrefabManager::Instance()->torch;
  torches->Initialize();
  torches->canGrow = false;
  // The torches taken here are not kept. The pool is cleared at the end of the test, after its
  // growth has been switched on again.
  while (torches->GetInstance<Torch>()) {
  }
  const Ref<Agent> raider = One(vikings, "Tank", {2, 0, 2});
  const Ref<Arsonist> arsonist = raider->GetComponent<Arsonist>();
  arsonist->throwing->SetActive(true);
  // StartThrow and Throw take the place of the clip's events. Both have to cope with an empty
  // hand, and the throwing state must still come to its end.
  raider->StartThrow();
  EXPECT_FALSE(arsonist->torch);
  raider->Throw();
  RunFor(1);
  EXPECT_FALSE(arsonist->throwing->IsActive());
  EXPECT_TRUE(TakeErrors().empty());
  torches->canGrow = true;
  torches->Clear();
}

class BombTest : public MeleeTest {
 protected:
  void SetUp() override {
    MeleeTest::SetUp();
    bombs = Assets::Template<BombProjectile>("Bomb");
    bombs->Initialize();
    thrower = One(english, "Infantry", {2, 0, 2});
    thrower->brain->SetEnabled(false);
    throws = thrower->sceneObject->AddComponent<ThrowComponent>();
    // The component joins a finished unit, so both its set-up and its place among the brain's
    // actions are added by hand. With the brain off, a test starts the action itself through
    // MaybeAct.
    throws->AgentComponent::Setup(thrower);
    thrower->brain->actions.push_back(throws.Get());
    RunFrames();
  }

  Ref<BombProjectile> Bomb(Vec3 at) {
    const Ref<BombProjectile> bomb = bombs->GetInstance<BombProjectile>();
    bomb->Setup(NavPos(*mesh, at, false, 1), &Solver(), -9.81f * 0.75f, thrower, {});
    return bomb;
  }

  Ref<BombProjectile> bombs;
  Ref<Agent> thrower;
  Ref<ThrowComponent> throws;
};

TEST_F(BombTest, AThrownBombFliesAndBlowsWhereItLands) {
  const Ref<Agent> raider = Dummy(vikings, {5, 0, 2}, 10);
  const Ref<BombProjectile> bomb = Bomb({5, 0, 2});
  int released = 0, completed = 0;
  throws->onThrowRelease.Add(thrower, [&] { ++released; });
  throws->onThrowComplete.Add(thrower, [&] { ++completed; });
  throws->BeginThrowing(bomb, bomb->target.WPos());
  // Between BeginThrowing and the clip's first event the bomb is held but hidden. StartThrow shows
  // it and Throw lets it go.
  EXPECT_FALSE(bomb->visible->IsActiveSelf());
  ASSERT_TRUE(throws->MaybeAct(*thrower->brain));
  thrower->StartThrow();
  EXPECT_TRUE(bomb->visible->IsActiveSelf());
  thrower->Throw();
  EXPECT_EQ(released, 1);
  EXPECT_TRUE(bomb->flying->IsActive());
  for (int i = 0; i < 120 && !bomb->dying->IsActive(); ++i) RunFrames();
  EXPECT_TRUE(bomb->dying->IsActive());
  EXPECT_FALSE(bomb->visible->IsActiveSelf());
  // The blast may have killed and removed the raider, in which case his health can no longer be
  // read, so the reference is tested first.
  EXPECT_TRUE(!raider || raider->health < 10);
  RunFor(1);
  EXPECT_EQ(completed, 1);
  RunFor(4);
  EXPECT_FALSE(bomb->sceneObject->IsActiveSelf());
  // The handlers refer to counters on this test's stack, so they are cleared before those go out
  // of scope.
  throws->onThrowRelease.Clear();
  throws->onThrowComplete.Clear();
}

// Cut short by a stun or by a blow that floors him, the throw ends before the thrower goes down,
// and its bomb goes off at once at his feet; flung or felled by it, he never lies half way into a
// fall with no place on the mesh.
TEST_F(BombTest, AThrowCutShortBlowsTheBombAtOnceAtTheThrowersFeet) {
  // Ground under the field, for a flung thrower to come down on.
  const Ref<SceneObject> floor = SceneObject::Create("Floor");
  floor->layer = LayerMaster::moduleLayer.Id();
  floor->transform->SetPosition(Vec3(4, -0.5f + NavigationMesh::kAuthoredLift, 2));
  // The top face lies at the lifted height of the mesh, and the box spans x from 0 to 8 and z from
  // 0 to 4.
  floor->AddComponent<BoxCollider>()->SetSize(Vec3(8, 1, 4));
  // The two ways to cut a throw short are kept as functions, so that both run through the same
  // checks with the same thrower.
  const std::pair<std::string, std::function<void()>> interruptions[] = {
      {"stun", [&] { thrower->GetComponent<Stun>()->DoStun(); }},
      {"blow", [&] { thrower->DealDamage(Attack({0, 0, 0, 10}, {1, 0, 0}, {}, {}, {}, "")); }},
  };
  for (const auto& [name, interrupt] : interruptions) {
    SCOPED_TRACE(name);
    const Ref<BombProjectile> bomb = Bomb({5, 0, 2});
    throws->BeginThrowing(bomb, bomb->target.WPos());
    ASSERT_TRUE(throws->MaybeAct(*thrower->brain));
    // He has to survive his own bomb, which goes off at his feet, and then serve for the second
    // round.
    thrower->health = 100;
    // Noted before the interruption, since a flung thrower no longer has a valid place on the mesh
    // to ask for.
    const Vec3 feet = thrower->navPos.WPos();
    interrupt();
    EXPECT_FALSE(throws->throwing->IsActive());
    EXPECT_FALSE(throws->IsPreparingThrow());
    EXPECT_FALSE(bomb->flying->IsActive());
    EXPECT_TRUE(bomb->dying->IsActive());
    EXPECT_NEAR(Length(bomb->transform->Position() - feet), 0, 1e-4f);
    EXPECT_LT(thrower->health, 100);
    // Down or flung, never both, and his brain is off until he is up again.
    const bool flung = !thrower->navPos.Valid();
    // On the ground, the grounded and exclusive states are on; flung, both are off. A mixture
    // would be the half-finished fall that this test guards against.
    EXPECT_EQ(thrower->groundedState->IsActive(), !flung);
    EXPECT_EQ(thrower->IsAliveAndGrounded(), !flung);
    EXPECT_EQ(thrower->exclusives->IsActive(), !flung);
    EXPECT_FALSE(thrower->brain->brainState->IsActive());
    // The wait ends when his brain runs again, so the second round starts with a man who is
    // standing on the mesh.
    for (int i = 0; i < 300 && !thrower->brain->brainState->IsActive(); ++i) RunFrames();
    EXPECT_TRUE(thrower->IsAliveAndGrounded());
    EXPECT_TRUE(thrower->navPos.Valid());
    EXPECT_FALSE(thrower->GetComponent<Stun>()->fall->IsActive());
    EXPECT_THAT(TakeErrors(), testing::IsEmpty());
  }
  Destroy(floor);
}

TEST_F(BombTest, ABombLetGoByAFlungThrowerBlowsWhereHeWasAtTheNextStep) {
  thrower->health = 100;
  // The strong push throws him off the mesh without doing damage, so he is in flight and alive.
  thrower->DealDamage(Attack(0, 0, 20, {1, 0, 0}, {}, {}, {}, ""));
  RunFrames();
  ASSERT_FALSE(thrower->navPos.Valid());
  // Flung off the mesh while holding it: no place on the mesh to blow at.
  const Ref<BombProjectile> bomb = Bomb({5, 0, 2});
  throws->BeginThrowing(bomb, bomb->target.WPos());
  const Vec3 where = thrower->wPos;
  throws->Drop();
  // Without a valid place the bomb cannot go off at once. It is put where he is and blows within
  // the next two frames.
  EXPECT_FALSE(bomb->dying->IsActive());
  EXPECT_NEAR(Length(bomb->transform->Position() - where), 0, 1e-4f);
  RunFrames(2);
  EXPECT_TRUE(bomb->dying->IsActive());
}

// A clip that ends without letting go drops the bomb, and the throw is over once.
TEST_F(BombTest, AThrowWhoseClipNeverLetsGoCompletesOnce) {
  const Ref<BombProjectile> bomb = Bomb({5, 0, 2});
  int completed = 0;
  throws->onThrowComplete.Add(thrower, [&] { ++completed; });
  throws->BeginThrowing(bomb, bomb->target.WPos());
  ASSERT_TRUE(throws->MaybeAct(*thrower->brain));
  thrower->onThrow = {};  // as a clip without its release event
  // Health to spare, as the dropped bomb goes off close to him.
  thrower->health = 100;
  for (int i = 0; i < 200 && throws->throwing->IsActive(); ++i) RunFrames();
  EXPECT_FALSE(throws->throwing->IsActive());
  RunFrames(2);
  EXPECT_TRUE(bomb->dying->IsActive());
  // Dropping the bomb and the end of the state both finish the throw, yet listeners must hear of
  // it a single time.
  EXPECT_EQ(completed, 1);
  throws->onThrowComplete.Clear();
}

TEST_F(BombTest, WithNothingHeldThereIsNoThrow) {
  EXPECT_FALSE(throws->MaybeAct(*thrower->brain));
  EXPECT_FALSE(throws->throwing->IsActive());
}

TEST_F(MeleeTest, AGroundPoundLeapsUnhurtAndBlowsWhereTheHeroLands) {
  const Ref<Agent> hero = One(english, "Infantry", {2, 0, 2});
  const Ref<Agent> raider = Dummy(vikings, {3.5f, 0, 2}, 10);
  RunFrames();
  const Ref<GroundPoundComponent> pound = hero->sceneObject->AddComponent<GroundPoundComponent>();
  pound->AgentComponent::Setup(hero);
  std::vector<std::string> order;
  pound->onComplete.Add(hero, [&] { order.push_back("complete"); });
  const GroundPoundComponent::Settings settings{Assets::Get<ExplosionDef>("HammerExplosion"),
                                                "Sfx/English/Jump", "Sfx/English/Land", &Solver()};
  ASSERT_TRUE(pound->GroundPound(settings, NavPos(*mesh, Vec3(3.3f, 0, 2), false, 1)));
  EXPECT_FALSE(hero->DealDamage(Attack(5, 0, 0, {1, 0, 0}, {}, {}, {}, "")));
  for (int i = 0; i < 120 && !pound->poundAttackState->IsActive(); ++i) RunFrames();
  ASSERT_TRUE(pound->poundAttackState->IsActive());
  // Completion is reported at the landing, when the attack state begins, and not after its clip
  // has run out.
  EXPECT_THAT(order, testing::ElementsAre("complete"));
  EXPECT_LT(raider->health, 10);
  // The hero is still protected while the landing attack plays, and not just during the leap.
  EXPECT_FALSE(hero->DealDamage(Attack(5, 0, 0, {1, 0, 0}, {}, {}, {}, "")));
  RunFor(1.5f);
  EXPECT_FALSE(pound->groundPoundState->IsActive());
  EXPECT_TRUE(hero->brain->brainState->IsActive());
  pound->onComplete.Clear();
}

TEST_F(MeleeTest, AFlungHeroCannotGroundPound) {
  const Ref<Agent> hero = One(english, "Infantry", {2, 0, 2});
  RunFrames();
  const Ref<GroundPoundComponent> pound = hero->sceneObject->AddComponent<GroundPoundComponent>();
  pound->AgentComponent::Setup(hero);
  hero->health = 100;
  hero->DealDamage(Attack(0, 0, 20, {1, 0, 0}, {}, {}, {}, ""));
  RunFrames();
  ASSERT_FALSE(hero->navPos.Valid());
  EXPECT_FALSE(pound->CanGroundPound());
  const GroundPoundComponent::Settings settings{Assets::Get<ExplosionDef>("HammerExplosion"),
                                                "Sfx/English/Jump", "Sfx/English/Land", &Solver()};
  EXPECT_FALSE(pound->GroundPound(settings, NavPos(*mesh, Vec3(3, 0, 2), false, 1)));
  EXPECT_FALSE(pound->groundPoundState->IsActive());
  EXPECT_FALSE(hero->IsAliveAndGrounded());
  // The refused pound must leave the flight alone: he still has his ball and has not been set back
  // on the ground.
  EXPECT_TRUE(hero->ragdoller->ragdoll);
  EXPECT_TRUE(TakeErrors().empty());
}

// A stroke that lands jolts the view, by 0.03 for each point of its damage.
TEST_F(MeleeTest, AStrokeThatLandsShakesTheView) {
  /// What the view's shake was as each blow arrived.
  struct Witness : IAttackResponder {
    // Runs while the blow is being dealt, so the shake it reads must already be there when the
    // blow arrives. Blows without damage are passed over.
    void ModifyAttack(Attack& attack) override {
      if (attack.damage() > 0) {
        damage = attack.damage();
        shake = CameraShaker::Instance()->ShakeIntensity();
      }
    }
    float damage = 0, shake = 0;
  } witness;
  const Ref<CameraShaker> shaker = SceneObject::Create("Rig")->AddComponent<CameraShaker>();
  One(vikings, "Sword", {3, 0, 2});
  const Ref<Agent> victim = Dummy(english, {3.3f, 0, 2}, 100, "Militia");
  // Placed in front of the other responders, so it reads the damage before any of them can change
  // it.
  victim->attackResponders.insert(victim->attackResponders.begin(), &witness);
  for (int i = 0; i < 600 && witness.damage == 0; ++i) RunFrames();
  ASSERT_GT(witness.damage, 0);
  // The shake rises with damage but stays below 1. One point gives 1 - 10^-0.03, about 0.067. A
  // larger value is allowed, since other causes may add to it.
  EXPECT_GE(witness.shake, 1 - std::pow(10.0f, -0.03f * witness.damage) - 1e-4f);
  // The list holds a pointer to a local object, which has to be out of it before the test returns.
  std::erase(victim->attackResponders, &witness);
  Destroy(shaker->sceneObject);
}

// The links between neighbours make one body of a line: each member once, however they loop.
TEST_F(MeleeTest, ALineOfSwordsmenIsOneNetwork) {
  const Ref<Squad> squad = MakeSquad(vikings, "Sword", 4, {4, 0, 2});
  std::vector<Ref<Swordsman>> men;
  for (const Ref<Agent>& agent : squad->agents) men.push_back(agent->brain.As<Swordsman>());
  // The first three men point at one another in a ring, so a walk that did not remember whom it
  // had seen would never end. The fourth has no neighbours and makes a network of his own.
  men[0]->adjecent = {men[1], {}, {}};
  men[1]->adjecent = {men[0], men[2], {}};
  men[2]->adjecent = {men[1], men[0], {}};
  men[3]->adjecent = {};
  EXPECT_THAT(men[0]->Network(), testing::ElementsAre(men[0], men[1], men[2]));
  EXPECT_THAT(men[3]->Network(), testing::ElementsAre(men[3]));
  men[2]->AdjecentHighlight();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(men[i]->adjecentHightlight, 1) << i;
  EXPECT_EQ(men[3]->adjecentHightlight, 0);
}

TEST_F(MeleeTest, TheFallenStayOnTheGroundUntilTheIslandIsWiped) {
  const Ref<CorpseManager> corpses = mesh->sceneObject->AddComponent<CorpseManager>();
  // Set before the first frame, so that it is in place when the corpse objects are prepared.
  corpses->corpseCount = 2;
  const Ref<Squad> squad = MakeSquad(vikings, "Sword", 3, {4, 0, 2});
  RunFrames();
  // One object for the kind, made before anyone falls.
  ASSERT_EQ(corpses->corpseObjects.size(), 1u);
  const Ref<CorpseObject> bodies = corpses->corpseObjects.begin()->second;
  EXPECT_FALSE(bodies->corpseMesh);
  // Loops over a copy of the list, because the squad's own list changes as its members die.
  for (const Ref<Agent>& raider : std::vector(squad->agents))
    raider->DealDamage(Attack(5, 0, 0, {1, 0, 0}, {}, {}, {}, ""));
  RunFor(2);
  EXPECT_TRUE(squad->agents.empty());
  ASSERT_TRUE(bodies->corpseMesh);
  // Two slots, three bodies: the third took the first one's place.
  EXPECT_EQ(bodies->corpseMesh->index, 1);
  const Vec3 lying = bodies->corpseMesh->mVerts.front();
  EXPECT_GT(lying.x, 3);
  EXPECT_LT(lying.x, 5.5f);
  EXPECT_NE(bodies->corpseMesh->mUv.front(), Vec2(0));

  // The wipe is a routine, and Finish runs it to the end without waiting for frames.
  corpses->OnIslandWipe({}).Finish();
  // Bodies are removed by moving all their vertices to zero. The corpse object itself stays for
  // the next use.
  for (const Vec3& v : bodies->corpseMesh->mVerts) EXPECT_EQ(v, Vec3(0));
  EXPECT_TRUE(corpses->precachedCorpseObjects.empty());
  EXPECT_EQ(corpses->corpseObjects.size(), 1u);
}

TEST_F(MeleeTest, AUnitCountedOutLeavesNoBodyForALateDeathEvent) {
  const Ref<CorpseManager> corpses = mesh->sceneObject->AddComponent<CorpseManager>();
  const Ref<Agent> raider = One(vikings, "Sword", {4, 0, 2});
  RunFrames();
  const Ref<CorpseObject> bodies = corpses->corpseObjects.begin()->second;
  raider->DealDamage(Attack(5, 0, 0, {1, 0, 0}, {}, {}, {}, ""));
  // The linger ran out, or the sea took it, and then its clip's event comes in the same frame.
  raider->FinalDeath();
  raider->GetComponent<Death>()->Die();
  RunFrames();
  EXPECT_FALSE(raider);
  EXPECT_FALSE(bodies->corpseMesh);
  corpses->OnIslandWipe({}).Finish();
}

TEST_F(MeleeTest, ABracedShieldTurnsAPikeAndARaisedOneThrowsALeapBack) {
  const Ref<Agent> pikeman = One(english, "Pike", {2, 0, 2});
  const Ref<Agent> bearer = Dummy(vikings, {3, 0, 2}, 10, "SwordShield");
  RunFrames();
  bearer->SetDirection({-1, 0, 0});
  const Ref<Shield> shield = bearer->GetComponent<Shield>();
  shield->spearShield->SetActive(true);
  Attack thrust(1, 0, 0, {1, 0, 0}, {}, Ref<Component>(pikeman->brain), {}, "Sfx/English/Spear");
  bearer->DealDamage(thrust);
  // The braced shield lets through a fifth of the thrust: 0.2 of 1.
  EXPECT_NEAR(bearer->health, 10 - 0.2f, 1e-4f);
  // From behind, the braced shield does nothing.
  bearer->SetDirection({1, 0, 0});
  bearer->DealDamage(thrust);
  // The second thrust costs the full 1, which makes 1.2 in all. The same Attack object is used
  // again, so the shield's cut on the first blow did not stay in it.
  EXPECT_NEAR(bearer->health, 10 - 1.2f, 1e-4f);

  const Ref<Agent> beserker = Dummy(vikings, {5, 0, 2}, 10, "Beserker");
  const Ref<Agent> infantry = Dummy(english, {4, 0, 2}, 10);
  RunFrames();
  infantry->SetDirection({1, 0, 0});
  const Ref<Shield> raised = infantry->GetComponent<Shield>();
  raised->rangeShield->SetActive(true);
  const Ref<JumpAttack> leap = beserker->GetComponent<JumpAttack>();
  const Vec3 before = beserker->velocity;
  infantry->DealDamage(
      Attack(AttackSettings{3, 2.5f, 0, 2.5f}, {-1, 0, 0}, {}, Ref<Component>(leap), {}, ""));
  EXPECT_EQ(infantry->health, 10);
  EXPECT_TRUE(leap->hitShield);
  // The leap came from greater x, so a gain in x velocity means that the attacker is pushed back
  // the way he came.
  EXPECT_GT(beserker->velocity.x, before.x);
}

}  // namespace
}  // namespace skerwind::test
