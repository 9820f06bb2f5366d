/*
 * Checks what a blast, a flight through the air and a parry do to units. ExplosionTest prepares a
 * small field and a blast definition with knockback on but launch and stun off, and the ragdoll
 * and shield fixtures inherit both. A test places units, sets off a blast or deals an Attack by
 * hand, steps frames, then reads health, velocity, states and effect counters. References to units
 * read as false once the unit is destroyed, which several loops and expectations rely on. Pools
 * and effect copies come from PrefabManager, so play counts are compared with a starting value and
 * borrowed objects are given back.
 */
#include <gmock/gmock.h>

#include "engine/core/asset.h"
#include "engine/core/lifetime.h"
#include "engine/physics/collider.h"
#include "game/foundation/pools/prefab_manager.h"
#include "game/foundation/scene/layer_master.h"
#include "game/render/effects/reusable_effect.h"
#include "game/units/agent_enumerators.h"
#include "game/units/body.h"
#include "game/units/brain.h"
#include "game/units/explosion.h"
#include "game/units/ragdoller.h"
#include "game/units/shield.h"
#include "game/units/swordsman.h"
#include "unit_fixtures.h"

namespace skerwind::test {
namespace {

class ExplosionTest : public UnitTest {
 protected:
  void SetUp() override {
    MakeField(12, 6);
    def = CreateAsset<ExplosionDef>("TestBlast");
    def->damage = 0.1f;  // Marks who was hurt without killing.
    def->damageRadius = 3;
    def->knockbackRadius = 2;
    def->maxKnockback = 4;
    def->maxLaunch = 0;  // Nobody flies unless a test asks.
    def->maxStun = 0;
  }

  // Makes a squad of one and returns its unit, so two calls for the same side give units of
  // different squads. The friendly fire checks need that difference.
  Ref<Agent> At(const Ref<Faction>& side, Vec3 at) {
    return MakeSquad(side, side == english ? "Militia" : "Sword", 1, at)->agents.front();
  }

  Ref<ExplosionDef> def;
};

TEST_F(ExplosionTest, TheNearestTakeDamageAndKnockbackFallsOffWithDistance) {
  const Vec3 blast(2, 0, 3);
  std::vector<Ref<Agent>> raiders;
  for (const float dx : {0.3f, 0.6f, 0.9f, 1.2f, 1.5f, 2.4f})
    raiders.push_back(At(vikings, blast + Vec3(dx, 0, 0)));
  // Measuring from the first raider's chest lifts the blast to chest height, so the distances used
  // below are horizontal ones and no height has to be added to them.
  const Vec3 at = raiders.front()->ChestPos() - Vec3(0.3f, 0, 0);
  ExplosionHelpers::CreateExplosion(at, kUp, kForward, def, {}, Ref<Agent>());

  for (size_t i = 0; i < raiders.size(); ++i) {
    const Ref<Agent>& raider = raiders[i];
    SCOPED_TRACE(i);
    // Four of the five in reach take the damage, nearest first.
    EXPECT_EQ(raider->health < raider->maxHealth, i < 4);
    // The first five stand 0.3 apart; the sixth is at 0.3 * 6 + 0.6 = 2.4, beyond the knockback
    // radius of 2. The block below is skipped for it, so only its health is checked.
    const float distance = 0.3f * static_cast<float>(i + 1) + (i == 5 ? 0.6f : 0);
    if (distance < def->knockbackRadius || i < 5) {
      // Without an instigator everything in the query is reached; the curve runs from 1 to 0.2.
      const float t = distance / def->knockbackRadius;
      // The first raider has t = 0.3 / 2 = 0.15 and the fifth t = 1.5 / 2 = 0.75, so different
      // parts of the curve are tested. The tolerance is 4 percent of the speed plus a small
      // constant, which keeps it usable for slow units too.
      const float expected = def->maxKnockback * def->normalizedKnockbackFalloff.Evaluate(t);
      EXPECT_NEAR(raider->velocity.x, expected, expected * 0.04f + 1e-3f);
      EXPECT_NEAR(raider->velocity.z, 0, 1e-3f);
    }
  }
  EXPECT_GT(raiders[0]->velocity.x, raiders[3]->velocity.x);
}

TEST_F(ExplosionTest, FriendsAreSparedAsTheRulesSayAndOnlyWithinReach) {
  // The thrower stands at x = 3 with a friend 0.4 to one side and an enemy 0.4 to the other, so
  // the sign of the x velocity tells whether each was pushed outwards. The far enemy is 3.5 away:
  // outside the damage radius of 1, inside the knockback radius of 5.
  const Ref<Agent> thrower = At(english, {3, 0, 3});
  const Ref<Agent> friendNear = At(english, {3.4f, 0, 3});
  const Ref<Agent> enemyNear = At(vikings, {2.6f, 0, 3});
  const Ref<Agent> enemyFar = At(vikings, {6.5f, 0, 3});
  def->friendlyDamage = ExplosionDef::FriendlyFire::None;
  def->friendlyKnockback = ExplosionDef::FriendlyFire::All;
  def->damageRadius = 1;
  // With room for a single damaged unit, a spared friend who was counted would leave the near
  // enemy unhurt.
  def->maxDamagedAgents = 1;
  def->knockbackRadius = 5;
  ExplosionHelpers::CreateExplosion(thrower->ChestPos(), kUp, kForward, def, {}, thrower);

  // The friend is shoved but not hurt, and does not use up the one damaged unit.
  EXPECT_EQ(friendNear->health, friendNear->maxHealth);
  EXPECT_GT(friendNear->velocity.x, 0);
  EXPECT_LT(enemyNear->health, enemyNear->maxHealth);
  EXPECT_LT(enemyNear->velocity.x, 0);
  // Out of the damage reach: shoved only.
  EXPECT_EQ(enemyFar->health, enemyFar->maxHealth);
  EXPECT_GT(enemyFar->velocity.x, 0);

  using FF = ExplosionDef::FriendlyFire;
  // Each row gives the answer for the thrower himself and for a man of his own squad. A friend
  // from another squad is affected under every rule but None, so OwnSquad adds the thrower's squad
  // to the friendly squads instead of replacing them.
  const struct {
    FF rule;
    bool self, ownSquad;
  } rules[] = {{FF::None, false, false},
               {FF::FriendlySquads, false, false},
               {FF::OwnSquad, false, true},
               {FF::All, true, true}};
  // Created after the blast above, so it cannot have changed the results already checked.
  const Ref<Agent> squadmate = thrower->squad->CreateAgent(Assets::Template<Agent>("Militia"),
                                                           NavPos(*mesh, {3, 0, 3.3f}, false, 1));
  for (const auto& rule : rules) {
    EXPECT_EQ(ExplosionHelpers::CanAffectAgent(1, 0.5f, thrower, thrower, rule.rule), rule.self);
    EXPECT_EQ(ExplosionHelpers::CanAffectAgent(1, 0.5f, squadmate, thrower, rule.rule),
              rule.ownSquad);
    EXPECT_EQ(ExplosionHelpers::CanAffectAgent(1, 0.5f, friendNear, thrower, rule.rule),
              rule.rule != FF::None);
  }
  // The reach is strict; without an instigator there is no reach at all.
  EXPECT_FALSE(ExplosionHelpers::CanAffectAgent(1, 1, enemyNear, thrower, FF::All));
  // A distance of 9 against a reach of 1 still passes here, and so does the rule None, because
  // there is no instigator to measure friendship or reach by.
  EXPECT_TRUE(ExplosionHelpers::CanAffectAgent(1, 9, enemyNear, {}, FF::None));
}

/// Asks for other units in the middle of a blow, as a bomb knocked from a thrower's hand does.
struct QueriesWhenHit : IAttackResponder {
  // The place is far outside the 12 by 6 field and the radius tiny, so this query finds nobody. If
  // a blast were walking the list that such a query refills, it would end after the first victim.
  void ModifyAttack(Attack&) override {
    AgentEnumerators::GetStaticListRadiusSorted(Vec3(100, 0, 100), 0.1f, {});
  }
};

TEST_F(ExplosionTest, ABlowThatQueriesAgainDoesNotCutTheBlastShort) {
  std::vector<Ref<Agent>> raiders;
  for (const float dx : {0.2f, 0.5f, 0.8f}) raiders.push_back(At(vikings, {2 + dx, 0, 3}));
  QueriesWhenHit responder;
  // The responder sits on the nearest raider, so the extra query happens while the other two are
  // still waiting for their damage. The list holds a plain pointer to a local object, which is why
  // it is taken out again before the test ends.
  raiders.front()->attackResponders.push_back(&responder);
  ExplosionHelpers::CreateExplosion(Vec3(2, 0.23f, 3), kUp, kForward, def, {}, Ref<Agent>());
  for (const Ref<Agent>& raider : raiders) EXPECT_LT(raider->health, raider->maxHealth);
  raiders.front()->attackResponders.pop_back();
}

class RagdollTest : public ExplosionTest {
 protected:
  /// A floor under the field that the balls land on, as an island's ground is.
  void Floor() {
    const Ref<SceneObject> floor = SceneObject::Create("Floor");
    floor->layer = LayerMaster::moduleLayer.Id();
    // The box is 1 high and centred half a unit below the lift, so its top face lies exactly at
    // kAuthoredLift. Centred on (6, 3) with a size of 12 by 6, it covers the whole field made in
    // SetUp.
    floor->transform->SetPosition(Vec3(6, -0.5f + NavigationMesh::kAuthoredLift, 3));
    floor->AddComponent<BoxCollider>()->SetSize(Vec3(12, 1, 6));
  }
};

TEST_F(RagdollTest, AThrownUnitLandsGetsUpAndFightsOn) {
  Floor();
  const Ref<Agent> raider = At(vikings, {6, 0, 3});
  const Ref<Ragdoller> ragdoller = raider->GetComponent<Ragdoller>();
  ASSERT_TRUE(ragdoller);
  // Below the least lift nothing flies.
  raider->DealDamage(Attack(0, 0, 0.89f, {1, 0, 0}, {}, {}, {}, ""));
  EXPECT_FALSE(ragdoller->Flying());
  raider->DealDamage(Attack(0, 0.5f, 3, {1, 0, 0}, {}, {}, {}, ""));
  ASSERT_TRUE(ragdoller->Flying());
  EXPECT_FALSE(raider->IsAliveAndGrounded());
  EXPECT_FALSE(raider->navPos.Valid());
  EXPECT_FALSE(ragdoller->MaybeRagdoll(10));  // One ball at a time.

  bool landed = false;
  // Being grounded is not enough to stop: the unit must also have finished rising. The limit of
  // 300 frames turns a unit that never gets up into a failure instead of an endless loop.
  for (int frame = 0; frame < 300 && !landed; ++frame) {
    RunFrames();
    ASSERT_TRUE(raider);
    ASSERT_FALSE(std::isnan(raider->wPos.x));
    landed = raider->IsAliveAndGrounded() && !ragdoller->riseState->IsActive();
  }
  ASSERT_TRUE(landed);
  EXPECT_FALSE(ragdoller->Flying());
  EXPECT_TRUE(raider->navPos.Valid());
  EXPECT_FALSE(ragdoller->ragdollState->IsActive());
  // Either state will do, since the brain may already have started an action in the frame in which
  // the unit became ready.
  EXPECT_TRUE(raider->brain->brainState->IsActive() || raider->brain->actingState->IsActive());
  EXPECT_EQ(raider->squad->livingAgents.size(), 1u);
}

TEST_F(RagdollTest, AUnitThatSinksIsCountedDeadOnceAndRemoved) {
  const Ref<Squad> squad = MakeSquad(vikings, "Sword", 1, {6, 0, 3});
  const Ref<Agent> raider = squad->agents.front();
  int allDead = 0, finalDeaths = 0;
  squad->onAllDead.Add([&allDead] { ++allDead; });
  raider->onFinalDeath.Add([&finalDeaths] { ++finalDeaths; });
  const Ref<ReusableParticle> splash = PrefabManager::Instance()->splash;
  ASSERT_TRUE(splash);
  // The template has no instance until the effect has been played, so a missing one counts as zero
  // plays.
  const int splashes = splash->instance ? splash->instance->plays : 0;
  // No floor: the ball falls into the sea.
  raider->GetComponent<Ragdoller>()->Launch(Vec3(0, 1, 0));
  // The loop ends as soon as the raider is destroyed. The counters are locals captured by the
  // callbacks, so they can still be read when the unit is gone.
  for (int frame = 0; frame < 200 && raider; ++frame) RunFrames();
  EXPECT_FALSE(raider);
  EXPECT_EQ(finalDeaths, 1);
  EXPECT_EQ(allDead, 1);
  EXPECT_THAT(vikings->livingSquads, testing::IsEmpty());
  ASSERT_TRUE(splash->instance);
  EXPECT_EQ(splash->instance->plays, splashes + 1);
  EXPECT_NEAR(splash->instance->transform->Position().y, Ragdoller::kSeaHeight, 1e-4f);
}

TEST_F(RagdollTest, AHardLandingKillsOnceAndADeadBodySmashesOnItsFirstTouch) {
  Floor();
  // Both ways to a smash run on the same floor. The first round's raider is gone before the second
  // begins, and each round makes its own squad and counters.
  for (const bool deadFirst : {false, true}) {
    SCOPED_TRACE(deadFirst);
    const Ref<Squad> squad = MakeSquad(vikings, "Sword", 1, {6, 0, 3});
    const Ref<Agent> raider = squad->agents.front();
    int allDead = 0, finalDeaths = 0;
    squad->onAllDead.Add([&allDead] { ++allDead; });
    raider->onFinalDeath.Add([&finalDeaths] { ++finalDeaths; });
    if (deadFirst) {
      // This blow kills and throws at once, so the body is already dead when it first touches the
      // floor.
      raider->DealDamage(Attack(5, 0, 3, {1, 0, 0}, {}, {}, {}, ""));
      ASSERT_TRUE(raider->IsDead());
    } else {
      // Launched upwards for three frames, the living raider gains some height before the second
      // launch drives him down hard. That way it is the landing that kills him, not a blow.
      raider->GetComponent<Ragdoller>()->Launch(Vec3(0, 6, 0));
      RunFrames(3);
      raider->GetComponent<Ragdoller>()->Launch(Vec3(0, -20, 0));
    }
    const Ref<ReusableParticle> splat = PrefabManager::Instance()->bloodSplat;
    const int splats = splat->instance ? splat->instance->plays : 0;
    for (int frame = 0; frame < 60 && raider; ++frame) RunFrames();
    EXPECT_FALSE(raider);
    EXPECT_EQ(finalDeaths, 1);
    EXPECT_EQ(allDead, 1);
    // The smash shows, once; the stain the body leaves may be the same drops.
    ASSERT_TRUE(splat->instance);
    // If stain and splat are the same template, both play on one shared instance and the counter
    // rises by 2, otherwise by 1.
    const int stains = PrefabManager::Instance()->bloodStain == splat ? 1 : 0;
    EXPECT_EQ(splat->instance->plays, splats + 1 + stains);
  }
}

TEST_F(RagdollTest, AnExhaustedPoolThrowsNobody) {
  const Ref<Ragdoll> source = PrefabManager::Instance()->ragdoll;
  ASSERT_TRUE(source);
  const bool couldGrow = source->canGrow;
  // With growth off, GetInstance returns an empty reference once the pool is used up, and that
  // ends the loop below. The balls are kept in a list so that they can be returned.
  source->canGrow = false;
  std::vector<Ref<Ragdoll>> taken;
  while (const Ref<Ragdoll> ball = source->GetInstance<Ragdoll>()) taken.push_back(ball);
  const Ref<Agent> raider = At(vikings, {6, 0, 3});
  raider->velocity = Vec3(3, 0, 0);
  EXPECT_FALSE(raider->GetComponent<Ragdoller>()->MaybeRagdoll(5));
  EXPECT_TRUE(raider->IsAliveAndGrounded());
  EXPECT_TRUE(raider->navPos.Valid());
  for (const Ref<Ragdoll>& ball : taken) ball->ReturnToPool();
  // The pool belongs to PrefabManager and not to this test, so its setting is put back for whoever
  // uses it next.
  source->canGrow = couldGrow;
}

class ShieldTest : public ExplosionTest {};

TEST_F(ShieldTest, AParryTurnsAsideOnlyAStrokeFromTheFront) {
  const Ref<Agent> bearer = MakeSquad(vikings, "SwordShield", 1, {4, 0, 3})->agents.front();
  const Ref<Agent> striker = At(english, {4.4f, 0, 3});
  const Ref<Shield> shield = bearer->GetComponent<Shield>();
  ASSERT_TRUE(shield);
  EXPECT_TRUE(bearer->shield);
  bearer->SetDirection({1, 0, 0});
  const Ref<Component> sword = striker->brain;
  // The bearer faces +x, so the x part of a unit direction is its cosine with his facing: 0.6 for
  // the slanting stroke, which is still blocked, and -1 for the one from behind. The last row has
  // no component as its source and passes although he is parrying.
  const struct {
    bool parrying;
    Vec3 from;  ///< Where the stroke comes from, seen from the bearer.
    Ref<Component> by;
    bool blocked;
  } cases[] = {
      {true, {1, 0, 0}, sword, true},        // In front, mid-parry.
      {true, {0.6f, 0, 0.8f}, sword, true},  // Half to the side still meets it.
      {true, {-1, 0, 0}, sword, false},      // From behind.
      {false, {1, 0, 0}, sword, false},      // Outside the parry's window.
      {true, {1, 0, 0}, {}, false},          // Not a melee stroke.
  };
  for (const auto& c : cases) {
    shield->parryAnim = c.parrying;
    // An attack's direction is the way it travels, so a stroke that comes from the front, +x, must
    // point to -x.
    Attack stroke(0.5f, 0, 0, -c.from, {}, c.by, {}, "Sfx/Viking/Sword");
    shield->ModifyAttack(stroke);
    EXPECT_EQ(stroke.damage() == 0, c.blocked);
    EXPECT_EQ(stroke.soundSuffix == "Shield", c.blocked);
  }
  shield->parryAnim = false;

  // A parry starts only from the guard or a charge.
  const Ref<Swordsman> brain = bearer->brain.As<Swordsman>();
  ASSERT_TRUE(brain);
  // The same call is made from two states, so the refusal in idle and the start in ready can be
  // put down to the state alone.
  brain->idle->SetActive(true);
  shield->MaybeParry(striker->brain);
  EXPECT_FALSE(shield->parry->IsActive());
  brain->ready->SetActive(true);
  shield->MaybeParry(striker->brain);
  EXPECT_TRUE(shield->parry->IsActive());
  EXPECT_FALSE(shield->shieldCheck->IsActive());
  // The clip ends the parry by itself, without leaving the brain stuck in it.
  RunFor(1);
  EXPECT_FALSE(shield->parry->IsActive());
  EXPECT_FALSE(shield->parryAnim);
}

}  // namespace
}  // namespace skerwind::test
