#include <gmock/gmock.h>

#include "engine/core/lifetime.h"
#include "game/units/body.h"
#include "game/units/melee/tank_brain.h"
#include "game/units/stun.h"
#include "unit_fixtures.h"

namespace skerwind::test {
namespace {

class MeleeTest : public UnitTest {
 protected:
  void SetUp() override { MakeField(); }

  Ref<Agent> One(const Ref<Faction>& side, const std::string& kind, Vec3 at) {
    return MakeSquad(side, kind, 1, at)->agents.front();
  }
};

TEST_F(MeleeTest, ATankSpendsItsBreathOverFourStrokesThenStandsOff) {
  const Ref<Agent> tank = One(vikings, "Tank", {4, 0, 2});
  const Ref<Agent> victim = One(english, "Militia", {4.3f, 0, 2});
  victim->maxHealth = victim->health = 1000;
  victim->GetComponent<Stun>()->canFall = false;
  victim->GetComponent<Stun>()->canSlide = false;
  const Ref<TankBrain> brain = tank->brain.As<TankBrain>();
  ASSERT_TRUE(brain);

  // Count completed strokes by the stamina they leave: 0.7, 0.4, 0.1, then below zero.
  std::vector<float> after;
  brain->attack->OnDeactivate.Add(brain, [&] { after.push_back(brain->stamina); });
  for (int frame = 0; frame < 600 && !brain->recover->IsActive(); ++frame) {
    // Pin the victim in reach so the strokes keep coming.
    victim->navPos = NavPos(*mesh, Vec3(4.3f, 0, 2), false, 1);
    RunFrames();
  }
  ASSERT_TRUE(brain->recover->IsActive());
  ASSERT_GE(after.size(), 4u);
  EXPECT_LT(after[3], 0);
  // Idling and pursuing between strokes win back a little breath, never more than a stroke's cost.
  for (size_t i = 1; i < 4; ++i) EXPECT_LT(after[i], after[i - 1]);
  EXPECT_LT(victim->health, victim->maxHealth);

  // It stands off for a second, then comes back fresh.
  RunFor(0.5f);
  EXPECT_TRUE(brain->recover->IsActive());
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
  RunFrames();
  brain->Hit();
  EXPECT_FALSE(brain->target);
  EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(MeleeTest, TanksNeedMoreThanOneMilitiaSquad) {
  MakeSquad(english, "Militia", 6, {2, 0, 2});
  MakeSquad(vikings, "Tank", 2, {6, 0, 2});
  FightUntilOneSideFalls(90);
  EXPECT_EQ(Living(english), 0);
  EXPECT_GT(Living(vikings), 0);
}

}  // namespace
}  // namespace skerwind::test
